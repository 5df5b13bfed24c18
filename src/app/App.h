#pragma once
// The application object: start-up, the message loop and shut-down.

#include <windows.h>

#include <memory>

#include "app/Settings.h"

class CMainFrame;

class CZEPHICApp {
 public:
  CZEPHICApp();
  ~CZEPHICApp();
  CZEPHICApp(const CZEPHICApp&) = delete;
  CZEPHICApp& operator=(const CZEPHICApp&) = delete;

  // Creates and shows the main frame. FALSE when it cannot be made; the program then ends.
  BOOL InitInstance();
  // Runs the message loop until the main frame is closed; returns the exit code.
  int Run();
  // Returns the process exit code.
  int ExitInstance(int exitCode);

  CMainFrame* MainFrame() const { return frame_.get(); }

 private:
  Settings settings_;
  std::unique_ptr<CMainFrame> frame_;
};
