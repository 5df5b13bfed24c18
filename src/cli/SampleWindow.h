#pragma once
// A window with a dozen kinds of controls at known places, for the tests of the command line:
// nested controls (a list view's header, a button inside a tab control), siblings with equal
// texts, and a status bar. The test suite makes it in its own process; the sample program
// (SampleWindowMain_win.cpp) shows it as another process would.

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

// Client size of the sample window; it has a one-pixel border and no caption, so activation
// never changes its pixels.
inline constexpr int kSampleWidth = 480;
inline constexpr int kSampleHeight = 420;

// The states a manual shows, for the tests of the steps before a shot: with `kSampleStates` the
// window gains a menu bar (File: Options..., Exit; Help: About), items in its combo box, and a
// button "Options..." that opens the modal dialog "Sample options" (an edit, OK and Cancel),
// as does File > Options....
inline constexpr unsigned kSampleStates = 1;
inline constexpr wchar_t kSampleDialogTitle[] = L"Sample options";
inline constexpr int kSampleOptionsCommand = 1001;
inline constexpr int kSampleDialogEditId = 1002;

class SampleWindow {
 public:
  SampleWindow(const wchar_t* title, int x, int y, unsigned extras = 0) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZephicSampleWindow";
    RegisterClassExW(&wc);  // fails harmlessly when the class is already there
    const bool states = (extras & kSampleStates) != 0;
    HMENU menu = states ? StatesMenu() : nullptr;
    RECT frame{0, 0, kSampleWidth, kSampleHeight};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, menu != nullptr, 0);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, title, WS_POPUP | WS_BORDER, x, y,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, menu,
                            wc.hInstance, nullptr);
    if (hwnd_ == nullptr) {
      if (menu != nullptr) DestroyMenu(menu);
      return;
    }
    Add(L"Button", L"OK", BS_PUSHBUTTON, 10, 10, 80, 25);
    Add(L"Button", L"Cancel", BS_PUSHBUTTON, 100, 10, 80, 25);
    Add(L"Button", L"Check me", BS_AUTOCHECKBOX, 10, 45, 120, 20);
    Add(L"Button", L"Option A", BS_AUTORADIOBUTTON, 20, 90, 120, 20);
    Add(L"Button", L"Option B", BS_AUTORADIOBUTTON, 20, 115, 120, 20);
    Add(L"Button", L"Group", BS_GROUPBOX, 10, 70, 200, 90);
    Add(L"Static", L"Name:", 0, 230, 10, 60, 20);
    Add(L"Edit", L"", WS_BORDER, 300, 10, 150, 22);
    Add(L"Edit", L"", WS_BORDER, 300, 40, 150, 22);
    HWND list = Add(L"ListBox", L"", WS_BORDER | LBS_NOINTEGRALHEIGHT, 230, 70, 110, 90);
    for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    HWND combo = Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 350, 70, 110, 200);
    if (states) {
      for (const wchar_t* item : {L"Red", L"Green", L"Blue"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      SendMessageW(combo, CB_SETCURSEL, 0, 0);
      WithFont(CreateWindowExW(0, L"Button", L"Options...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                               370, 320, 90, 25, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSampleOptionsCommand)),
                               GetModuleHandleW(nullptr), nullptr));
    }
    HWND tree = Add(WC_TREEVIEWW, L"", WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                    10, 170, 200, 100);
    HWND listView = Add(WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT, 230, 170, 230, 100);
    HWND progress = Add(PROGRESS_CLASSW, L"", 0, 10, 280, 200, 18);
    HWND trackbar = Add(TRACKBAR_CLASSW, L"", 0, 230, 280, 230, 30);
    HWND tab = Add(WC_TABCONTROLW, L"", 0, 10, 320, 200, 60);
    WithFont(CreateWindowExW(0, L"Button", L"Inside tab", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10,
                             25, 100, 25, tab, nullptr, nullptr, nullptr));
    Add(UPDOWN_CLASSW, L"", 0, 230, 320, 20, 30);
    Add(HOTKEY_CLASSW, L"", 0, 260, 320, 100, 22);
    Add(STATUSCLASSNAMEW, L"Ready", 0, 0, 0, 0, 0);
    // A list view column makes its header show. Items, rows and positions are drawn inside
    // their controls and add no windows, so the control tree stays as it is.
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<wchar_t*>(L"Column")};
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (const wchar_t* item : {L"First row", L"Second row", L"Third row"}) {
      LVITEMW line{LVIF_TEXT, row++};
      line.pszText = const_cast<wchar_t*>(item);
      SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&line));
    }
    HTREEITEM parent = TVI_ROOT;
    for (const wchar_t* item : {L"Chapter", L"Section", L"Figure"}) {
      TVINSERTSTRUCTW insert{parent, TVI_LAST};
      insert.item.mask = TVIF_TEXT;
      insert.item.pszText = const_cast<wchar_t*>(item);
      const HTREEITEM made = reinterpret_cast<HTREEITEM>(
          SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
      if (parent != TVI_ROOT)
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
      parent = made;
    }
    int page = 0;
    for (const wchar_t* label : {L"General", L"Details"}) {
      TCITEMW tabItem{TCIF_TEXT};
      tabItem.pszText = const_cast<wchar_t*>(label);
      SendMessageW(tab, TCM_INSERTITEMW, WPARAM(page++), reinterpret_cast<LPARAM>(&tabItem));
    }
    SendMessageW(progress, PBM_SETPOS, 60, 0);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, 30);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
  }
  ~SampleWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  SampleWindow(const SampleWindow&) = delete;
  SampleWindow& operator=(const SampleWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // The same window after a change of its program, as a documentation build meets it: the OK
  // button moved 20 pixels right, Cancel renamed Close.
  void ApplyChanges() {
    HWND ok = FindWindowExW(hwnd_, nullptr, L"Button", L"OK");
    RECT r{};
    GetWindowRect(ok, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(ok, nullptr, r.left + 20, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowTextW(FindWindowExW(hwnd_, nullptr, L"Button", L"Cancel"), L"Close");
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }

 private:
  // Labels, group boxes, check boxes and radio buttons ask their parent for their background;
  // the default answer under some platforms is black.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kSampleOptionsCommand) {
      ShowOptionsDialog(window);
      return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
      DestroyWindow(window);
      return 0;
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The window's menu; the window destroys it with itself.
  static HMENU StatesMenu() {
    HMENU bar = CreateMenu();        // owned-by: the window it is given to
    HMENU file = CreatePopupMenu();  // owned-by: the menu bar
    HMENU help = CreatePopupMenu();  // owned-by: the menu bar
    AppendMenuW(file, MF_STRING, kSampleOptionsCommand, L"&Options...");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, IDCANCEL, L"E&xit");
    AppendMenuW(help, MF_STRING, 0, L"&About");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return bar;
  }

  // A dialog template written in memory: the sample needs no resources of its own.
  static void ShowOptionsDialog(HWND owner) {
    std::vector<uint16_t> t;
    auto add32 = [&t](uint32_t v) {
      t.push_back(static_cast<uint16_t>(v & 0xFFFF));
      t.push_back(static_cast<uint16_t>(v >> 16));
    };
    auto addText = [&t](const wchar_t* text) {
      for (; *text != 0; ++text) t.push_back(static_cast<uint16_t>(*text));
      t.push_back(0);
    };
    auto align = [&t]() {
      if (t.size() % 2 != 0) t.push_back(0);
    };
    add32(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    add32(0);
    t.push_back(3);  // items
    for (int v : {20, 20, 180, 70}) t.push_back(static_cast<uint16_t>(v));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    addText(kSampleDialogTitle);
    t.push_back(8);
    addText(L"MS Shell Dlg");
    struct Item {
      uint32_t style;
      uint16_t x, y, cx, cy, id, atom;
      const wchar_t* text;
    };
    const Item items[] = {
        {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 160, 14,
         kSampleDialogEditId, 0x0081, L""},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 45, 60, 16, IDOK, 0x0080,
         L"OK"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 110, 45, 60, 16, IDCANCEL, 0x0080,
         L"Cancel"},
    };
    for (const Item& item : items) {
      align();
      add32(item.style);
      add32(0);
      for (uint16_t v : {item.x, item.y, item.cx, item.cy, item.id}) t.push_back(v);
      t.push_back(0xFFFF);
      t.push_back(item.atom);
      addText(item.text);
      t.push_back(0);  // no creation data
    }
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(t.data()), owner, DialogProcedure,
                            0);
  }

  static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  }

  static HWND WithFont(HWND control) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return control;
  }

  // Each control gets an identifier of its own, in the order added, as a dialog's controls have.
  HWND Add(const wchar_t* className, const wchar_t* caption, DWORD style, int x, int y, int w,
           int h) {
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++));
    return WithFont(CreateWindowExW(0, className, caption, WS_CHILD | WS_VISIBLE | style, x, y, w,
                                    h, hwnd_, id, GetModuleHandleW(nullptr), nullptr));
  }

  HWND hwnd_ = nullptr;
  int nextId_ = 1001;
};
