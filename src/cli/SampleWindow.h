#pragma once
// A window with a dozen kinds of controls at known places, for the tests of the command line:
// nested controls (a list view's header, a button inside a tab control), siblings with equal
// texts, and a status bar. The test suite makes it in its own process; the sample program
// (SampleWindowMain_win.cpp) shows it as another process would.

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

// Client size of the sample window; it has a one-pixel border and no caption, so activation
// never changes its pixels.
inline constexpr int kSampleWidth = 480;
inline constexpr int kSampleHeight = 420;

class SampleWindow {
 public:
  SampleWindow(const wchar_t* title, int x, int y) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZephicSampleWindow";
    RegisterClassExW(&wc);  // fails harmlessly when the class is already there
    RECT frame{0, 0, kSampleWidth, kSampleHeight};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, title, WS_POPUP | WS_BORDER, x, y,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            wc.hInstance, nullptr);
    if (hwnd_ == nullptr) return;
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
    Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 350, 70, 110, 200);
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
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, message, wParam, lParam);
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
