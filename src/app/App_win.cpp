#include "app/App.h"

#include <commctrl.h>

#include "app/AboutDlg.h"
#include "app/Globals.h"
#include "app/MainFrame.h"
#include "app/UiLanguage.h"
#include "ui/HandlerFailures.h"
#include "ui/ResourceLanguage.h"

namespace {
CZEPHICApp* g_currentApp = nullptr;
}  // namespace

CZEPHICApp::CZEPHICApp(SettingsKey settingsKey) : settingsKey_(std::move(settingsKey)) {
  g_currentApp = this;
}

CZEPHICApp::~CZEPHICApp() {
  if (g_currentApp == this) g_currentApp = nullptr;
}

CZEPHICApp* CZEPHICApp::Current() { return g_currentApp; }

void CZEPHICApp::ReadSettings() {
  settings_ = ReadSettingsFrom(settingsKey_);
  g_dwOptions = settings_.m_dwOptions;
  g_crBkColor = settings_.m_crBkColor;
  g_nLanguage = settings_.m_nLanguage;
  g_bAccessible = settings_.m_bAccessible;
}

void CZEPHICApp::WriteSettings() {
  settings_.m_dwOptions = g_dwOptions;
  settings_.m_crBkColor = g_crBkColor;
  settings_.m_nLanguage = g_nLanguage;
  settings_.m_bAccessible = g_bAccessible;
  WriteSettingsTo(settings_, settingsKey_);
}

LANGID CZEPHICApp::ChosenLanguageId() const {
  return ResolveUiLanguage(settings_.m_nLanguage, GetUserDefaultUILanguage()) ==
                 UiLanguage::Japanese
             ? kJapaneseLanguageId
             : kEnglishLanguageId;
}

void CZEPHICApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal(frame_ ? frame_->hwnd() : nullptr);
}

BOOL CZEPHICApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The manifest already asks for per-monitor awareness; this only matters where it is
  // ignored. Failure (Wine answers error 87) changes nothing.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

  // A handler that fails is told to the user of the window program (never on the command line,
  // where nobody may be there to answer a box).
  SetHandlerFailureNotices(true);

  // The frame places itself, sizes its splitter and colours its view from the settings.
  ReadSettings();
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
  // The frame's destruction copies its last placement into the settings: write after it.
  frame_.reset();
  WriteSettings();
  return exitCode;
}
