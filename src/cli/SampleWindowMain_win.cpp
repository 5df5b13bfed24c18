// The sample window as a program of its own, for the command-line tests that capture another
// process's window from a shell:
//
//   zephic_sample_window TITLE X Y LIFETIME_MS [OFFSCREEN_AFTER_MS [changed]]
//
// It shows the window at (X, Y), moves it wholly off the screen after OFFSCREEN_AFTER_MS when
// given (0: never), and closes after LIFETIME_MS; "changed" shows the window as a later version
// of its program would (SampleWindow::ApplyChanges).
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "cli/SampleWindow.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 1;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  SampleWindow window(argv[1], _wtoi(argv[2]), _wtoi(argv[3]));
  if (window.hwnd() == nullptr) return 2;
  const DWORD lifetime = static_cast<DWORD>(_wtoi(argv[4]));
  const DWORD offscreenAfter =
      argc > 5 && _wtoi(argv[5]) > 0 ? static_cast<DWORD>(_wtoi(argv[5])) : MAXDWORD;
  if (argc > 6 && std::wstring(argv[6]) == L"changed") window.ApplyChanges();
  const DWORD start = GetTickCount();
  bool moved = false;
  while (GetTickCount() - start < lifetime) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!moved && GetTickCount() - start >= offscreenAfter) {
      SetWindowPos(window.hwnd(), nullptr, -5000, -5000, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      moved = true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return 0;
}
