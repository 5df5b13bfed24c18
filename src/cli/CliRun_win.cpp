/*
 * Runs a parsed command line that needs no window of its own and turns the outcome into an exit
 * code. ProcessArguments supplies the raw arguments, RunsWithoutWindow tells whether a parse
 * result belongs here, and RunCommandLine carries it out. Listing and tree printing are done in
 * place, while the larger commands go to their own runners. Results go to the output's Out and
 * refusals to its Err, so a script can keep them apart.
 */
#include "cli/CliRun.h"

#include <shellapi.h>
#include <windows.h>

#include "capture/ControlSnapshot.h"
#include "capture/LiveElementSource.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cli/CliCapture.h"
#include "cli/CliDiff.h"
#include "cli/CliShoot.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "cli/Listing.h"
#include "resource.h"
#include "text/MarkupText.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

// Finding no windows is not a failure: the empty list is printed and the code is still kCliDone.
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
  if (const int code = CheckWindowShown(target, output); code != kCliDone) return code;
  LiveWindowSource windows;
  LiveElementSource elements;
  // The walk is given the screen area in both cases; the accessible option picks the overload that
  // also takes the element source.
  const ControlSnapshot snapshot =
      options.accessible
          ? RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()), elements)
          : RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  // Queries on a closed window fail and the walk skips what it cannot read, so without this check
  // a cut-short tree could be printed as if it were whole.
  if (!IsWindow(target)) {
    output.Err(Utf8FromUtf16(ToU16(LoadResString(IDS_CLI_WINDOW_GONE))) + "\n");
    return kCliCaptureFailed;
  }
  output.Out(options.json ? ControlTreeJson(snapshot) : ControlTreeText(snapshot));
  return kCliDone;
}

std::string VersionLine(std::u16string_view version) {
  return Utf8FromUtf16(FillMessage(ToU16(LoadResString(IDS_CLI_VERSION)), version)) + "\n";
}

}  // namespace

bool RunsWithoutWindow(const CliParse& parsed) {
  // An error counts whatever command the options hold, so a refused command line is reported on
  // the console and does not open the window.
  return parsed.error.has_value() || (parsed.options.command != CliCommand::kWindow &&
                                      parsed.options.command != CliCommand::kOpenFile);
}

void WriteUsageError(CliOutput& output, const CliMessage& message) {
  // One line a script's log can show, and where the whole usage is; the usage itself would bury
  // the line that says what was wrong.
  std::u16string line =
      FillMessage(ToU16(LoadResString(message.id)), message.argument, message.value);
  // The hint joins the same line, keeping the refusal and its suggestion together in a log.
  if (!message.suggestion.empty()) {
    line += u' ';
    line += FillMessage(ToU16(LoadResString(IDS_CLI_DID_YOU_MEAN)), message.suggestion);
  }
  output.Err(Utf8FromUtf16(line) + "\n" + Utf8FromUtf16(ToU16(LoadResString(IDS_CLI_SEE_HELP))) +
             "\n");
}

bool FileExists(std::u16string_view path) {
  // Copied because a string_view need not end in a null, which the system call requires. Copying
  // unit by unit works since both character types are 16 bits wide on Windows.
  const std::wstring wide(path.begin(), path.end());
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A failed query answers INVALID_FILE_ATTRIBUTES, which counts as no file; a folder is turned
  // down by its directory bit.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int RunCommandLine(const CliParse& parsed, CliOutput& output, std::u16string_view version) {
  // Tested before the options are used, since a refused parse must not run a command.
  if (parsed.error) {
    WriteUsageError(output, *parsed.error);
    return kCliUsage;
  }
  const CliOptions& options = parsed.options;
  switch (options.command) {
    case CliCommand::kHelp: output.Out(Utf8FromUtf16(UsageText())); return kCliDone;
    case CliCommand::kVersion: output.Out(VersionLine(version)); return kCliDone;
    case CliCommand::kList: return RunList(options, output);
    case CliCommand::kTree: return RunTree(options, output);
    case CliCommand::kCapture: return RunCapture(options, output);
    case CliCommand::kDo: return RunDo(options, output);
    case CliCommand::kShoot: return RunShoot(options, output);
    case CliCommand::kDiff: return RunDiff(options, output);
    // These two belong to the window and are normally kept away by RunsWithoutWindow. If one
    // arrives anyway, it leaves the switch and is refused as an unknown command.
    case CliCommand::kWindow:
    case CliCommand::kOpenFile: break;
  }
  WriteUsageError(output, CliMessage{IDS_CLI_UNKNOWN_COMMAND});
  return kCliUsage;
}

std::vector<std::u16string> ProcessArguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> args;
  // A failed split gives an empty list, the same as a start without arguments.
  if (argv == nullptr) return args;
  // Starts at 1 to leave out the program's name: "zephic list --json" yields "list" and "--json".
  for (int i = 1; i < count; ++i) {
    args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  }
  // The array and its strings are one block that the caller must free, which is why the loop
  // copies each string first.
  LocalFree(argv);
  return args;
}
