// Drives a running ZEPHIC window for the user guide's pictures: it opens the program's windows
// through their menu commands, as a user would, and prints a selector for each window it opened
// (hwnd=0x...), which `zephic capture --window` takes. Used by scripts/make_guide_pictures.sh
// only. Besides, it shows the example dialog that the pictures capture.
//
//   zephic_guide_driver sample ja|en X Y       show the example dialog at (X, Y) until it is
//                                              closed; its selector is printed at once
//   zephic_guide_driver frame                  wait for the main window
//   zephic_guide_driver open COMMAND           run a menu command; wait for the window it opens
//                                              (capture, options, cursor, selection-frame)
//   zephic_guide_driver choose DIALOG WINDOW   in the capture dialog, pick WINDOW
//   zephic_guide_driver press DIALOG BUTTON    press a button (ok, cancel); wait until it closes
//
// DIALOG and WINDOW are selectors as printed (hwnd=0x...) or window titles.
//   zephic_guide_driver point                  rest the pointer on the main window's tree, so
//                                              the program has a pointer of its own to show
//   zephic_guide_driver capture DIALOG WINDOW  press OK in the capture dialog; once the main
//                                              window has given way, bring WINDOW to the front;
//                                              wait until the capture has filled the tree
//   zephic_guide_driver front WINDOW           make WINDOW the active window
//   zephic_guide_driver drag X1 Y1 X2 Y2       drag a range in the picture view (client pixels)
//   zephic_guide_driver quit                   close the main window; wait until the program ends
//
// Exit code 0 when done, 1 on wrong arguments, 2 when a window did not come or go in time.
#include <windows.h>
// The common controls' header needs the types of the one above.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "GuideSample.h"
#include "app/MainFrame.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"
#include "view/PicWnd.h"

namespace {

constexpr DWORD kPatienceMs = 20000;
constexpr DWORD kPollMs = 50;

struct NamedCommand {
  const wchar_t* name;
  UINT id;
};
constexpr NamedCommand kCommands[] = {
    {L"capture", ID_CAPTURE},
    {L"options", ID_OPTIONS},
    {L"cursor", ID_CURSOR_PASTE},
    {L"selection-frame", ID_RECTSEL_WINDOW},
};
constexpr NamedCommand kButtons[] = {{L"ok", IDOK}, {L"cancel", IDCANCEL}};

std::optional<UINT> Lookup(const NamedCommand* table, size_t count, const wchar_t* name) {
  for (size_t i = 0; i < count; ++i) {
    if (wcscmp(table[i].name, name) == 0) return table[i].id;
  }
  return std::nullopt;
}

// Polls `ready` until it answers true or the patience runs out.
template <class Ready>
bool WaitFor(Ready ready) {
  const DWORD start = GetTickCount();
  while (!ready()) {
    if (GetTickCount() - start > kPatienceMs) return false;
    Sleep(kPollMs);
  }
  return true;
}

// Waits until the window's thread has handled everything sent and posted to it so far and
// has painted: a sent message is handled only after the posted ones before it, and the
// update is then forced through.
void Settle(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kPatienceMs, &ignored);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kPatienceMs, &ignored);
  // Painting across processes finishes on the other side after the update returns here.
  Sleep(300);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kPatienceMs, &ignored);
}

HWND MainFrame() {
  return FindWindowW(CMainFrame::kClassName, nullptr);
}

// A selector as printed here (hwnd=0x...), or a window title.
HWND WindowOf(const wchar_t* text) {
  if (wcsncmp(text, L"hwnd=", 5) != 0) return FindWindowW(nullptr, text);
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoull(text + 5, nullptr, 16)));
}

void PrintSelector(HWND window) {
  std::printf("hwnd=0x%llx\n",
              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
}

// The visible top-level windows of the thread that runs `frame`, the frame itself left out.
std::vector<HWND> VisibleWindowsOfThread(HWND frame) {
  struct Search {
    DWORD thread;
    HWND frame;
    std::vector<HWND> found;
  } search{GetWindowThreadProcessId(frame, nullptr), frame, {}};
  EnumThreadWindows(
      search.thread,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (window != s->frame && IsWindowVisible(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The pointer rests in the screen's corner, away from every window, so no button is lit
// and no read-out follows it.
void ParkPointer() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

INT_PTR CALLBACK SampleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetDlgItemTextW(dialog, IDC_SAMPLE_FILE, LoadResString(IDS_SAMPLE_FILE).c_str());
      CheckRadioButton(dialog, IDC_SAMPLE_PDF, IDC_SAMPLE_TEXT, IDC_SAMPLE_PDF);
      HWND pages = GetDlgItem(dialog, IDC_SAMPLE_PAGES);
      for (UINT id : {IDS_SAMPLE_ALL_PAGES, IDS_SAMPLE_CURRENT_PAGE}) {
        SendMessageW(pages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResString(id).c_str()));
      }
      SendMessageW(pages, CB_SETCURSEL, 0, 0);
      CheckDlgButton(dialog, IDC_SAMPLE_INDEX, BST_CHECKED);
      HWND quality = GetDlgItem(dialog, IDC_SAMPLE_QUALITY);
      SendMessageW(quality, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
      SendMessageW(quality, TBM_SETPOS, TRUE, 8);
      CheckDlgButton(dialog, IDC_SAMPLE_OPEN, BST_CHECKED);
      // The focus on a button, never in the text box: a blinking caret would make every
      // picture of the dialog a little different.
      SetFocus(GetDlgItem(dialog, IDOK));
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: return FALSE;
  }
}

int Sample(const std::wstring& language, int x, int y) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  SetResourceLanguage(language == L"ja" ? kJapaneseLanguageId : kEnglishLanguageId);
  const DLGTEMPLATE* form = FindDialogTemplate(IDD_GUIDE_SAMPLE);
  HWND dialog = form != nullptr ? CreateDialogIndirectParamW(GetModuleHandleW(nullptr), form,
                                                             nullptr, SampleProc, 0)
                                : nullptr;
  if (dialog == nullptr) return 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  PrintSelector(dialog);
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int Frame() {
  HWND frame = nullptr;
  if (!WaitFor([&] { return (frame = MainFrame()) != nullptr && IsWindowVisible(frame); })) {
    return 2;
  }
  ParkPointer();
  Settle(frame);
  PrintSelector(frame);
  return 0;
}

int Open(UINT command) {
  HWND frame = MainFrame();
  if (frame == nullptr) return 2;
  const std::vector<HWND> before = VisibleWindowsOfThread(frame);
  PostMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  HWND opened = nullptr;
  const bool came = WaitFor([&] {
    for (HWND window : VisibleWindowsOfThread(frame)) {
      bool known = false;
      for (HWND old : before) known = known || old == window;
      if (!known) {
        opened = window;
        return true;
      }
    }
    return false;
  });
  if (!came) return 2;
  ParkPointer();
  Settle(opened);
  PrintSelector(opened);
  return 0;
}

int Choose(HWND dialog, HWND target) {
  HWND list = GetDlgItem(dialog, IDC_WINDOW_LIST);
  if (target == nullptr || list == nullptr) return 2;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
        reinterpret_cast<LRESULT>(target)) {
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      // The focus goes where a user's click would have put it.
      PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
      Settle(dialog);
      return 0;
    }
  }
  return 2;
}

int Press(HWND dialog, UINT button) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, static_cast<int>(button))));
  return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) ? 0 : 2;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    HWND found;
  } search{className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (_wcsicmp(name, s->className) != 0) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int PointAtTree() {
  HWND frame = MainFrame();
  HWND tree = frame != nullptr ? ChildOfClass(frame, WC_TREEVIEWW) : nullptr;
  if (tree == nullptr) return 2;
  RECT area;
  GetWindowRect(tree, &area);
  SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  Settle(frame);
  return 0;
}

int Front(HWND window) {
  if (!IsWindow(window)) return 2;
  SetForegroundWindow(window);
  ParkPointer();
  Settle(window);
  return 0;
}

// The window captured is brought to the front while the main window is minimised: its title
// bar is then drawn active in the capture, as it would be after the user's last click. The
// capture comes a second after OK, so pressing OK and bringing the window to the front happen
// here together, without a program start between them.
int Capture(HWND dialog, HWND target) {
  HWND frame = MainFrame();
  if (frame == nullptr || !IsWindow(target)) return 2;
  if (Press(dialog, IDOK) != 0) return 2;
  if (!WaitFor([&] { return IsIconic(frame) != FALSE; })) return 2;
  SetForegroundWindow(target);
  const bool filled = WaitFor([&] {
    HWND tree = ChildOfClass(frame, WC_TREEVIEWW);
    return IsWindowVisible(frame) && !IsIconic(frame) && tree != nullptr &&
           SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0;
  });
  if (!filled) return 2;
  ParkPointer();
  Settle(frame);
  return 0;
}

int Drag(int x1, int y1, int x2, int y2) {
  HWND frame = MainFrame();
  HWND view = frame != nullptr ? ChildOfClass(frame, CPicWnd::kClassName) : nullptr;
  if (view == nullptr) return 2;
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
  PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
  PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
  Settle(frame);
  return 0;
}

int Quit() {
  HWND frame = MainFrame();
  if (frame == nullptr) return 0;
  DWORD process = 0;
  GetWindowThreadProcessId(frame, &process);
  FileHandle running(OpenProcess(SYNCHRONIZE, FALSE, process));
  PostMessageW(frame, WM_CLOSE, 0, 0);
  if (!running) return WaitFor([] { return MainFrame() == nullptr; }) ? 0 : 2;
  return WaitForSingleObject(running.get(), kPatienceMs) == WAIT_OBJECT_0 ? 0 : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring verb = argc > 1 ? argv[1] : L"";
  if (verb == L"sample" && argc == 5) return Sample(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
  if (verb == L"frame" && argc == 2) return Frame();
  if (verb == L"open" && argc == 3) {
    const std::optional<UINT> id = Lookup(kCommands, std::size(kCommands), argv[2]);
    return id ? Open(*id) : 1;
  }
  if (verb == L"choose" && argc == 4) return Choose(WindowOf(argv[2]), WindowOf(argv[3]));
  if (verb == L"press" && argc == 4) {
    const std::optional<UINT> id = Lookup(kButtons, std::size(kButtons), argv[3]);
    return id ? Press(WindowOf(argv[2]), *id) : 1;
  }
  if (verb == L"point" && argc == 2) return PointAtTree();
  if (verb == L"capture" && argc == 4) return Capture(WindowOf(argv[2]), WindowOf(argv[3]));
  if (verb == L"front" && argc == 3) return Front(WindowOf(argv[2]));
  if (verb == L"drag" && argc == 6) {
    return Drag(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]));
  }
  if (verb == L"quit" && argc == 2) return Quit();
  std::fputs("usage: see the comment at the top of GuideDriver_win.cpp\n", stderr);
  return 1;
}
