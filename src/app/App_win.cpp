#include "app/App.h"

#include <commctrl.h>

#include "app/MainFrame.h"

CZEPHICApp::CZEPHICApp() = default;
CZEPHICApp::~CZEPHICApp() = default;

BOOL CZEPHICApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The manifest already asks for per-monitor awareness; this only matters where it is
  // ignored. Failure (Wine answers error 87) changes nothing.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

  frame_ = std::make_unique<CMainFrame>(settings_);
  if (!frame_->LoadFrame()) return FALSE;
  ShowWindow(frame_->hwnd(), SW_SHOW);
  UpdateWindow(frame_->hwnd());
  return TRUE;
}

int CZEPHICApp::Run() {
  MSG msg;
  for (;;) {
    // Like the framework's idle time: when the queue runs empty, the toolbar catches up.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && frame_) frame_->OnIdle();
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    if (frame_ && frame_->PreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

int CZEPHICApp::ExitInstance(int exitCode) {
  frame_.reset();
  return exitCode;
}
