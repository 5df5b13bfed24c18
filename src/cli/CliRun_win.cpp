#include "cli/CliRun.h"

#include <windows.h>

#include <shellapi.h>

#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cli/CliCapture.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "cli/Listing.h"
#include "text/MarkupText.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"

namespace {

void WriteMessage(CliOutput& output, const CliMessage& message) {
  output.Err(
      Utf8FromUtf16(FillMessage(LoadResourceText(message.id), message.argument, message.value)) +
      "\n");
}

int RunList(const CliOptions& options, CliOutput& output) {
  const std::vector<WindowFacts> windows = ListCaptureWindows();
  output.Out(options.json ? WindowListJson(windows) : WindowListText(windows));
  return kCliDone;
}

int RunTree(const CliOptions& options, CliOutput& output) {
  HWND target = nullptr;
  if (const int code = FindCaptureWindowWaiting(options, output, target); code != kCliDone) {
    return code;
  }
  LiveWindowSource windows;
  const ControlSnapshot snapshot =
      RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  if (!IsWindow(target)) {
    WriteMessage(output, CliMessage{IDS_CLI_WINDOW_GONE});
    return kCliCaptureFailed;
  }
  output.Out(options.json ? ControlTreeJson(snapshot) : ControlTreeText(snapshot));
  return kCliDone;
}

std::string VersionLine(std::u16string_view version) {
  return Utf8FromUtf16(FillMessage(LoadResourceText(IDS_CLI_VERSION), version)) + "\n";
}

}  // namespace

std::u16string LoadResourceText(int id) {
  // In the language the program speaks (ui/ResourceLanguage.h); texts of any length (the
  // usage) come whole.
  const std::wstring text = LoadResString(static_cast<UINT>(id));
  return std::u16string(text.begin(), text.end());
}

bool RunsWithoutWindow(const CliParse& parsed) {
  return parsed.error.has_value() || (parsed.options.command != CliCommand::kWindow &&
                                      parsed.options.command != CliCommand::kOpenFile);
}

int RunCommandLine(std::span<const std::u16string> args, CliOutput& output,
                   std::u16string_view version) {
  const CliParse parsed = ParseCommandLine(args);
  if (parsed.error) {
    WriteMessage(output, *parsed.error);
    output.Err(Utf8FromUtf16(UsageText()));
    return kCliUsage;
  }
  const CliOptions& options = parsed.options;
  switch (options.command) {
    case CliCommand::kHelp:
      output.Out(Utf8FromUtf16(UsageText()));
      return kCliDone;
    case CliCommand::kVersion: output.Out(VersionLine(version)); return kCliDone;
    case CliCommand::kList: return RunList(options, output);
    case CliCommand::kTree: return RunTree(options, output);
    case CliCommand::kCapture: return RunCapture(options, output);
    case CliCommand::kDo: return RunDo(options, output);
    case CliCommand::kWindow:
    case CliCommand::kOpenFile: break;
  }
  output.Err(Utf8FromUtf16(UsageText()));
  return kCliUsage;
}

std::vector<std::u16string> ProcessArguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> args;
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  }
  LocalFree(argv);
  return args;
}
