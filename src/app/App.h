#pragma once
// The application object: start-up, the message loop and shut-down.

#include <windows.h>

#include <memory>

#include "app/Settings.h"
#include "app/SettingsKey.h"

class CMainFrame;

class CZEPHICApp {
 public:
  // `settingsKey` is where the settings are read at start and written at exit.
  explicit CZEPHICApp(SettingsKey settingsKey = ProgramSettingsKey());
  ~CZEPHICApp();
  CZEPHICApp(const CZEPHICApp&) = delete;
  CZEPHICApp& operator=(const CZEPHICApp&) = delete;

  // The application object alive in this process, or null before and after it.
  static CZEPHICApp* Current();

  // Reads the settings, then creates and shows the main frame. FALSE when the frame cannot be
  // made; the program then ends.
  BOOL InitInstance();
  // Runs the message loop until the main frame is closed; returns the exit code.
  int Run();
  // Destroys the main frame, then writes the settings back. Returns the process exit code.
  int ExitInstance(int exitCode);

  // The settings between start and exit: m_rcMainWnd, m_ptSelDlg, m_nSplitterPos and
  // m_dwDispBits live here; the options and the background colour live in g_dwOptions and
  // g_crBkColor (app/Globals.h), which the record's two fields only carry to and from the
  // registry.
  Settings& settings() { return settings_; }
  // The registry into the record and the globals, and back.
  void ReadSettings();
  void WriteSettings();
  // The resource language the settings ask for, the user's interface language deciding when
  // they leave it automatic. The program applies it before anything is shown.
  LANGID ChosenLanguageId() const;

  // Command 57664: the about box, modally.
  void OnAppAbout();

  CMainFrame* MainFrame() const { return frame_.get(); }

 private:
  SettingsKey settingsKey_;
  Settings settings_;
  std::unique_ptr<CMainFrame> frame_;
};
