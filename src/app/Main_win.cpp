#include <windows.h>

#include <string>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ProgramVersion.h"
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
  // A sub-command runs without a window and without touching the settings.
  const std::vector<std::u16string> args = ProcessArguments();
  const CliParse parsed = ParseCommandLine(args);
  if (RunsWithoutWindow(parsed)) {
    ConsoleOutput output;
    return RunCommandLine(args, output, VersionText());
  }

  CZEPHICApp app;
  // The language is fixed for the run before the first window or text is made.
  app.ReadSettings();
  SetResourceLanguage(app.ChosenLanguageId());
  if (!app.InitInstance()) return app.ExitInstance(0);
  // "Open with" and a drop on the program's icon hand over one file.
  if (parsed.options.command == CliCommand::kOpenFile) {
    const std::wstring path(parsed.options.file.begin(), parsed.options.file.end());
    CMainFrame* frame = app.MainFrame();
    if (frame != nullptr && !frame->LoadPictureFile(path)) {
      const std::u16string message =
          FillMessage(LoadResourceText(IDS_CLI_OPEN_FAILED), parsed.options.file);
      const std::u16string title = LoadResourceText(IDS_APP_TITLE);
      MessageBoxW(frame->hwnd(), reinterpret_cast<const wchar_t*>(message.c_str()),
                  reinterpret_cast<const wchar_t*>(title.c_str()), MB_OK | MB_ICONEXCLAMATION);
    }
  }
  return app.ExitInstance(app.Run());
}
