#include "cli/CliShoot.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "capture/ControlMapLabels.h"
#include "capture/ControlPath.h"
#include "capture/LiveElementSource.h"
#include "capture/LiveWindowSource.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "cli/ShotFiles.h"
#include "cli/ShotList.h"
#include "document/PictureDocument.h"
#include "report/ChangeReport.h"
#include "report/ReportLabels.h"
#include "report/ReportWriter.h"
#include "resource.h"
#include "shot/ShotRender.h"
#include "text/ArgumentQuoting.h"
#include "text/MarkupText.h"
#include "transfer/FileReplace.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

// Collects what a step says on standard error, so a failed shot's line can give its reason.
class Collected final : public CliOutput {
 public:
  void Out(std::string_view text) override { out.append(text); }
  void Err(std::string_view text) override { err.append(text); }
  std::string out;
  std::string err;
};

std::string Text(int id, std::u16string_view first = {}, std::u16string_view second = {}) {
  return Utf8FromUtf16(FillMessage(ToU16(LoadResString(id)), first, second));
}

// The first line of `text`, for a one-line reason.
std::string FirstLine(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

bool IsAbsolute(const std::u16string& path) {
  return (!path.empty() && (path.front() == u'\\' || path.front() == u'/')) ||
         (path.size() >= 2 && path[1] == u':');
}

// The window of a list, captured once and reused by every later shot of it.
struct CapturedWindow {
  HWND hwnd = nullptr;
  std::unique_ptr<PictureDocument> document;
  std::vector<PictureStep> applied;
};

const char* StatusWord(ShotStatus status) {
  // Fixed words, the same in every language: scripts read them.
  switch (status) {
    case ShotStatus::kUnchanged: return "unchanged";
    case ShotStatus::kChanged: return "changed";
    case ShotStatus::kNew: return "new";
    case ShotStatus::kFailed: return "failed";
  }
  return "failed";
}

class Shooter {
 public:
  Shooter(const CliOptions& options, CliOutput& output, std::u16string folder, RunReport* report)
      : options_(options), output_(output), folder_(std::move(folder)), report_(report) {}

  // Takes one shot; its line goes to the output. Returns its exit code.
  int Take(const ListedShot& shot) {
    Collected said;
    std::vector<std::u16string> written;
    ShotStatus status = ShotStatus::kFailed;
    int code = Shoot(shot, said, status, written);
    if (const int after = After(shot, said); after != kCliDone && code == kCliDone) {
      code = after;
      status = ShotStatus::kFailed;
    }
    std::string line = Utf8FromUtf16(shot.name) + "  " + StatusWord(status);
    if (code != kCliDone) {
      line += ": " + FirstLine(said.err);
      output_.Err(said.err);
      if (report_ != nullptr) {
        ShotReport failed;
        failed.name = shot.name;
        failed.status = ShotStatus::kFailed;
        failed.reason = Utf16FromUtf8(FirstLine(said.err));
        failed.files = {shot.out};
        report_->shots.push_back(std::move(failed));
      }
    }
    for (const std::u16string& file : written) line += "  " + Utf8FromUtf16(file);
    output_.Out(line + "\n");
    ++counts_[status];
    return code;
  }

  std::string Summary(size_t total) const {
    const auto count = [this](ShotStatus s) {
      const auto it = counts_.find(s);
      return it == counts_.end() ? 0 : it->second;
    };
    return std::to_string(total) + " shots: " + std::to_string(count(ShotStatus::kUnchanged)) +
           " unchanged, " + std::to_string(count(ShotStatus::kChanged)) + " changed, " +
           std::to_string(count(ShotStatus::kNew)) + " new, " +
           std::to_string(count(ShotStatus::kFailed)) + " failed\n";
  }

  bool AnyChange() const {
    return counts_.count(ShotStatus::kChanged) > 0 || counts_.count(ShotStatus::kNew) > 0;
  }

 private:
  std::u16string Resolve(const std::u16string& path) const {
    return IsAbsolute(path) ? path : folder_ + u"\\" + path;
  }

  // A capture is shared by the shots that see the window alike: the same window, taken by the
  // same rules.
  static std::u16string CaptureKey(const ListedShot& shot) {
    return shot.window + (shot.popups ? u"|popups" : u"") + (shot.showCaret ? u"|caret" : u"") +
           (shot.active ? u"" : u"|inactive");
  }

  static ShotRules RulesOf(const ListedShot& shot) {
    ShotRules rules;
    rules.popups = shot.popups;
    rules.hideCaret = !shot.showCaret;
    rules.activation = shot.active ? ShotActivation::kActive : ShotActivation::kInactive;
    return rules;
  }

  // The window the shot names, captured now or earlier in the run; waits for it as the shot
  // allows. Steps before the shot change the window, so it is captured afresh after them.
  int Window(const ListedShot& shot, CliOutput& said, CapturedWindow*& window) {
    CapturedWindow& held = windows_[CaptureKey(shot)];
    if (!shot.before.empty()) {
      // The shot's window may be the one the steps open (a dialog reached by a click); steps
      // that name their own window need none.
      Collected quiet;
      HWND before = nullptr;
      if (FindCaptureWindow(shot.window, quiet, before) != kCliDone) before = nullptr;
      if (const int code = RunUiStepsForCli(shot.before, before, StepTimeout(shot), said);
          code != kCliDone) {
        return code;
      }
      held = CapturedWindow{};
    }
    HWND hwnd = nullptr;
    if (const int code = FindCaptureWindow(shot.window, said, hwnd, shot.waitMilliseconds);
        code != kCliDone) {
      return code;
    }
    if (held.hwnd != hwnd || !held.document) {
      if (const int code = Capture(hwnd, shot, said, held); code != kCliDone) return code;
    }
    window = &held;
    return kCliDone;
  }

  static uint32_t StepTimeout(const ListedShot& shot) {
    return std::max(shot.waitMilliseconds, kDefaultUiStepTimeoutMilliseconds);
  }

  // The steps after a shot put the program back for the next one; what was captured of it no
  // longer holds.
  int After(const ListedShot& shot, CliOutput& said) {
    if (shot.after.empty()) return kCliDone;
    for (auto& [key, held] : windows_) held = CapturedWindow{};
    Collected quiet;
    HWND hwnd = nullptr;
    if (FindCaptureWindow(shot.window, quiet, hwnd) != kCliDone) hwnd = nullptr;
    return RunUiStepsForCli(shot.after, hwnd, StepTimeout(shot), said);
  }

  int Capture(HWND hwnd, const ListedShot& shot, CliOutput& said, CapturedWindow& held) {
    if (const int code = CheckWindowShown(hwnd, said); code != kCliDone) return code;
    output_.Err(Text(IDS_SHOOT_CAPTURING, shot.window) + "\n");
    auto document = std::make_unique<PictureDocument>();
    const LiveWindowSource windows;
    LiveElementSource elements;
    ShotOutcome outcome;
    const bool grabbed = document->Capture(
        hwnd, false, windows, options_.accessible ? &elements : nullptr, RulesOf(shot), outcome);
    if (const int code = ReportShotProblem(outcome, said); code != kCliDone) {
      held = CapturedWindow{};
      return code;
    }
    if (!grabbed || !IsWindow(hwnd) || !document->HasPicture()) {
      said.Err(Text(IsWindow(hwnd) ? IDS_CLI_GRAB_FAILED : IDS_CLI_WINDOW_GONE) + "\n");
      held = CapturedWindow{};
      return kCliCaptureFailed;
    }
    held = CapturedWindow{hwnd, std::move(document), {}};
    return kCliDone;
  }

  int Steps(const ListedShot& shot, CliOutput& said, CapturedWindow& window) {
    if (window.applied == shot.steps) return kCliDone;
    window.document->Undo();
    window.applied.clear();
    for (const PictureStep& step : shot.steps) {
      if (!window.document->Apply(step, nullptr)) {
        said.Err(Text(IDS_CLI_STEP_FAILED) + "\n");
        return kCliCaptureFailed;
      }
    }
    window.applied = shot.steps;
    return kCliDone;
  }

  // The scope in the window's picture; a control that is not there yet is waited for, as the
  // shot allows, by capturing the window again.
  int Scope(const ListedShot& shot, CliOutput& said, CapturedWindow*& window,
            ResolvedScope& resolved) {
    const ULONGLONG deadline = GetTickCount64() + shot.waitMilliseconds;
    for (;;) {
      if (const int code = Steps(shot, said, *window); code != kCliDone) return code;
      const PictureDocument& document = *window->document;
      resolved = ResolveShotScope(shot.scope, document.Snapshot(), document.Orientation(),
                                  document.Current().Bounds());
      const bool missing = resolved.problem == ScopeProblem::kNoControl;
      if (!missing || GetTickCount64() >= deadline) break;
      Sleep(200);
      if (const int code = Capture(window->hwnd, shot, said, *window); code != kCliDone) {
        return code;
      }
    }
    return ReportScope(resolved, shot.scope, window->document->Snapshot(), said);
  }

  int Shoot(const ListedShot& shot, CliOutput& said, ShotStatus& status,
            std::vector<std::u16string>& written) {
    std::vector<OutputFile> files{OutputFile{Resolve(shot.out)}};
    std::vector<CliMapFile> maps = shot.maps;
    for (CliMapFile& map : maps) map.path = Resolve(map.path);
    for (const CliMapFile& map : maps) files.push_back(OutputFile{map.path});
    if (!shot.legend.empty()) files.push_back(OutputFile{Resolve(shot.legend)});
    for (const OutputFile& file : files) {
      if (!CheckOutputName(file.path, said)) return kCliWriteFailed;
    }
    CapturedWindow* window = nullptr;
    if (const int code = Window(shot, said, window); code != kCliDone) return code;
    ResolvedScope resolved;
    if (const int code = Scope(shot, said, window, resolved); code != kCliDone) return code;

    std::vector<OutputFile> rendered;
    const ShotOutputs outputs{files[0].path, shot.outType, maps,
                              shot.legend.empty() ? std::u16string() : Resolve(shot.legend)};
    if (const int code = RenderDocumentShot(*window->document, resolved, shot.marks,
                                            shot.numberStart, outputs, rendered, said);
        code != kCliDone) {
      return code;
    }
    files = std::move(rendered);

    // Only files whose bytes change are written: an unchanged one keeps its time.
    std::vector<OutputFile> changed;
    std::vector<std::optional<std::vector<uint8_t>>> olds(files.size());
    bool anyExisted = false;
    for (size_t i = 0; i < files.size(); ++i) {
      std::vector<uint8_t> old;
      DWORD error = 0;
      const ExistingFile existing =
          ReadExistingFile(ToWide(files[i].path), kLargestCompared, old, error);
      anyExisted |= existing != ExistingFile::kMissing;
      if (existing == ExistingFile::kRead) olds[i] = std::move(old);
      if (olds[i] && *olds[i] == files[i].bytes) continue;
      changed.push_back(files[i]);
      written.push_back(i == 0                  ? shot.out
                        : i <= shot.maps.size() ? shot.maps[i - 1].path
                                                : shot.legend);
    }
    status = changed.empty() ? ShotStatus::kUnchanged
             : anyExisted    ? ShotStatus::kChanged
                             : ShotStatus::kNew;
    if (!shot.ignore.empty() || report_ != nullptr) {
      ShotReport compared;
      Compare(shot, *window->document, resolved, files, olds, compared);
      // A picture that differs only where the shot ignores keeps its files as they are.
      if (!shot.ignore.empty() && status == ShotStatus::kChanged &&
          compared.status == ShotStatus::kUnchanged) {
        status = ShotStatus::kUnchanged;
        changed.clear();
        written.clear();
      }
      compared.status = status;
      if (report_ != nullptr) report_->shots.push_back(std::move(compared));
    }
    if (options_.check || changed.empty()) return kCliDone;
    // The list's folders for pictures are made as a build makes its output folders.
    for (const OutputFile& file : changed) MakeFoldersFor(file.path);
    if (const int code = WriteAllOrNothing(changed, said); code != kCliDone) {
      status = ShotStatus::kFailed;
      written.clear();
      return code;
    }
    return kCliDone;
  }

  // The old files (by the order of `files`: picture, maps, legend) against the new ones, with
  // the shot's ignored areas in the new picture's pixels.
  void Compare(const ListedShot& shot, const PictureDocument& document,
               const ResolvedScope& resolved, const std::vector<OutputFile>& files,
               const std::vector<std::optional<std::vector<uint8_t>>>& olds, ShotReport& compared) {
    std::vector<Rect> ignore;
    const ControlSnapshot& snapshot = document.Snapshot();
    for (const IgnoredArea& area : shot.ignore) {
      Rect capture;
      if (area.range) {
        capture = *area.range;
      } else {
        const std::vector<uint32_t> named = ResolveControlPath(snapshot, area.control);
        if (named.size() != 1) continue;
        capture = LookupControlRect(snapshot, snapshot.items[named[0]].entry);
      }
      const Rect inside =
          IntersectRects(MapRectFromCapture(document.Orientation(), capture), resolved.rect);
      if (inside.IsEmpty()) continue;
      ignore.push_back(OffsetRectBy(inside, -resolved.rect.left, -resolved.rect.top));
    }
    ShotSide before{std::nullopt, shot.outType, std::nullopt};
    ShotSide after{std::span<const uint8_t>(files[0].bytes), shot.outType, std::nullopt};
    if (olds[0]) before.picture = std::span<const uint8_t>(*olds[0]);
    for (size_t m = 0; m < shot.maps.size(); ++m) {
      if (shot.maps[m].type != MapFileType::kJson) continue;
      const std::vector<uint8_t>& now = files[m + 1].bytes;
      after.map = std::string_view(reinterpret_cast<const char*>(now.data()), now.size());
      if (olds[m + 1]) {
        before.map = std::string_view(reinterpret_cast<const char*>(olds[m + 1]->data()),
                                      olds[m + 1]->size());
      }
      break;
    }
    CompareShot(before, after, ignore, compared);
    compared.name = shot.name;
    compared.files = {shot.out};
    for (const CliMapFile& map : shot.maps) compared.files.push_back(map.path);
  }

  // The largest old file read back for comparison; a picture the program holds fits well inside.
  static constexpr size_t kLargestCompared = size_t(1) << 31;

  const CliOptions& options_;
  CliOutput& output_;
  std::u16string folder_;
  RunReport* report_;
  std::map<std::u16string, CapturedWindow> windows_;
  std::map<ShotStatus, size_t> counts_;
};

// The programs a list starts, closed again when the list ends when it asks, whatever happened.
class StartedPrograms {
 public:
  StartedPrograms() = default;
  StartedPrograms(const StartedPrograms&) = delete;
  StartedPrograms& operator=(const StartedPrograms&) = delete;
  ~StartedPrograms() {
    for (Running& running : running_) {
      if (running.close) Close(running);
    }
  }

  // Starts `program` and waits for its window. kCliDone, or the failure code with the reason on
  // `output`.
  int Start(const StartedProgram& program, CliOutput& output) {
    std::wstring line = ToWide(BuildCommandLine(program.program, program.args));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The program is run itself, never through a shell: its arguments reach it as written.
    if (!CreateProcessW(ToWide(program.program).c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &info)) {
      output.Err(Text(IDS_SHOOT_START_FAILED, program.program, SystemErrorText(GetLastError())) +
                 "\n");
      return kCliCaptureFailed;
    }
    running_.push_back(Running{KernelHandle(info.hProcess), info.dwProcessId, program.close});
    KernelHandle thread(info.hThread);
    WaitForInputIdle(info.hProcess, program.waitMilliseconds);
    HWND window = nullptr;
    return FindCaptureWindow(program.window, output, window, program.waitMilliseconds);
  }

 private:
  struct Running {
    KernelHandle process;
    DWORD id = 0;
    bool close = false;
  };

  // Asks the program's windows to close as a user would, and ends it when it will not.
  static void Close(Running& running) {
    struct Search {
      DWORD id;
    } search{running.id};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == reinterpret_cast<Search*>(data)->id && IsWindowVisible(window)) {
            PostMessageW(window, WM_CLOSE, 0, 0);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (WaitForSingleObject(running.process.get(), 5000) != WAIT_OBJECT_0) {
      TerminateProcess(running.process.get(), 1);
    }
  }

  std::vector<Running> running_;
};

void WriteRefusal(CliOutput& output, const std::u16string& file, const ShotListRefusal& refusal) {
  const std::u16string place = file + u":" + Utf16FromUtf8(std::to_string(refusal.line)) + u":" +
                               Utf16FromUtf8(std::to_string(refusal.column));
  CliMessage message = refusal.message;
  message.argument = place;
  WriteUsageError(output, message);
}

}  // namespace

int RunShoot(const CliOptions& options, CliOutput& output) {
  const std::u16string& file = options.files.front();
  std::vector<uint8_t> bytes;
  DWORD error = 0;
  const ExistingFile read = ReadExistingFile(ToWide(file), kMaxShotListBytes, bytes, error);
  if (read != ExistingFile::kRead) {
    output.Err(Text(IDS_SHOOT_LIST_UNREADABLE, file, SystemErrorText(error)) + "\n");
    return kCliUsage;
  }
  const ShotListParse parsed =
      ParseShotList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    options.allowOutside);
  if (parsed.refusal) {
    WriteRefusal(output, file, *parsed.refusal);
    return kCliUsage;
  }
  std::vector<const ListedShot*> shots;
  for (const std::u16string& name : options.only) {
    const bool known = std::any_of(parsed.list.shots.begin(), parsed.list.shots.end(),
                                   [&](const ListedShot& s) { return s.name == name; });
    if (!known) {
      WriteUsageError(output, CliMessage{IDS_SHOOT_NO_SUCH_SHOT, name, file});
      return kCliUsage;
    }
  }
  for (const ListedShot& shot : parsed.list.shots) {
    if (options.only.empty() ||
        std::find(options.only.begin(), options.only.end(), shot.name) != options.only.end()) {
      shots.push_back(&shot);
    }
  }

  StartedPrograms started;
  for (const StartedProgram& program : parsed.list.start) {
    if (const int code = started.Start(program, output); code != kCliDone) return code;
  }

  const std::u16string full = FullPath(file);
  const size_t slash = full.find_last_of(u"\\/");
  RunReport report;
  report.title = file;
  Shooter shooter(options, output, slash == std::u16string::npos ? u"." : full.substr(0, slash),
                  options.reportFolder.empty() ? nullptr : &report);
  int code = kCliDone;
  // A shot that fails does not stop the others; the run ends with the highest failure code.
  for (const ListedShot* shot : shots) code = std::max(code, shooter.Take(*shot));
  output.Out(shooter.Summary(shots.size()));
  if (!options.reportFolder.empty()) {
    code = std::max(code, WriteReportFolder(report, options.reportFolder, output));
  }
  if (code != kCliDone) return code;
  return options.check && shooter.AnyChange() ? kCliChanged : kCliDone;
}
