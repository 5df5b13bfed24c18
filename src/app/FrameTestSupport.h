#pragma once
// A main frame for the Win32 tests, made as the program makes it, with settings at their
// defaults unless a test gives others.

#include <windows.h>

#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/MainFrame.h"
#include "app/Settings.h"
#include "ui/WinTestSupport.h"

class DefaultProfile : public ProfileStore {
 public:
  int32_t GetInt(const char*, const char*, int32_t defaultValue) override { return defaultValue; }
  bool SetInt(const char*, const char*, int32_t) override { return true; }
};

struct TestFrame {
  Settings settings;
  std::unique_ptr<CMainFrame> frame;

  explicit TestFrame(const Settings* given = nullptr) {
    DefaultProfile defaults;
    settings = given != nullptr ? *given : LoadSettings(defaults);
    // No selection-frame window unless a test asks for it.
    if (given == nullptr) settings.m_dwDispBits = 0;
    g_dwOptions = settings.m_dwOptions;
    g_crBkColor = settings.m_crBkColor;
    frame = std::make_unique<CMainFrame>(settings);
    if (frame->LoadFrame()) {
      ShowWindow(frame->hwnd(), SW_SHOW);
      UpdateWindow(frame->hwnd());
    }
    PumpMessages(100);
  }
  ~TestFrame() {
    if (frame && frame->HasWindow()) DestroyWindow(frame->hwnd());
    // The frame posts WM_QUIT when it goes; take it off the queue for the next test.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  std::wstring Pane(UINT id) { return frame->StatusBarPanes().PaneText(id); }
};
