#include <windows.h>

#include <string>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ProgramVersion.h"
#include "app/UiLanguage.h"
#include "cli/CliRun.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"

namespace {

std::u16string VersionText() {
  DWORD ms = 0;
  DWORD ls = 0;
  if (!ReadProgramFileVersion(ms, ls)) return u"?";
  const std::string text = std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
                           std::to_string(HIWORD(ls)) + "." + std::to_string(LOWORD(ls));
  return std::u16string(text.begin(), text.end());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A sub-command runs without a window and without touching the settings (opening their
  // registry key would create it): it speaks the user's interface language.
  const std::vector<std::u16string> args = ProcessArguments();
  const CliParse parsed = ParseCommandLine(args, FileExists);
  if (RunsWithoutWindow(parsed)) {
    SetResourceLanguage(ResolveUiLanguage(kUiLanguageAutomatic, GetUserDefaultUILanguage()) ==
                                UiLanguage::Japanese
                            ? kJapaneseLanguageId
                            : kEnglishLanguageId);
    ConsoleOutput output;
    return RunCommandLine(parsed, output, VersionText());
  }

  CZEPHICApp app;
  // The language is fixed for the run before the first window or text is made.
  app.ReadSettings();
  SetResourceLanguage(app.ChosenLanguageId());
  if (!app.InitInstance()) return app.ExitInstance(0);
  // "Open with" and a drop on the program's icon hand over one file; a file that cannot be
  // read is named in a message box by the frame, and the window stays.
  if (parsed.options.command == CliCommand::kOpenFile) {
    const std::wstring path(parsed.options.file.begin(), parsed.options.file.end());
    if (CMainFrame* frame = app.MainFrame()) frame->LoadPictureFile(path);
  }
  return app.ExitInstance(app.Run());
}
