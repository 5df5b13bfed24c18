/*
 * Runs the steps of `zephic do` and turns what the window lookup, the steps and a shot report into
 * exit codes and messages on `output`. RunDo first obtains a window through
 * FindCaptureWindowWaiting and runs no step unless that returned kCliDone. The wait itself is
 * silent: it only polls, and the one lookup after it decides the result and writes the message.
 * ControlsAreThere keeps that wait going until the controls the shots name can be resolved too.
 */
#include "cli/CliSteps.h"

#include "automation/TargetWindows.h"
#include "automation/UiStepRunner.h"
#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "capture/TargetWindow.h"
#include "cli/CliRun.h"
#include "cli/CliWindows.h"
#include "resource.h"
#include "text/MarkupText.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

constexpr DWORD kPollMilliseconds = 100;

// Whether every --control of the shots names exactly one control of `target` now.
bool ControlsAreThere(const CliOptions& options, HWND target) {
  // Recording the controls is needed only when a shot names one; without this early yes, every
  // poll would record the window for nothing.
  bool any = false;
  for (const CliShot& shot : options.shots) any = any || !shot.scope.controls.empty();
  if (!any) return true;
  LiveWindowSource windows;
  const ControlSnapshot snapshot =
      RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  for (const CliShot& shot : options.shots) {
    for (const std::u16string& path : shot.scope.controls) {
      if (ResolveControlPath(snapshot, path).size() != 1) return false;
    }
  }
  return true;
}

}  // namespace

std::u16string UsageText() {
  return ToU16(LoadResString(IDS_CLI_USAGE)) + ToU16(LoadResString(IDS_CLI_USAGE_STEPS));
}

int FindCaptureWindowWaiting(const CliOptions& options, CliOutput& output, HWND& target) {
  if (options.waitMilliseconds > 0) {
    const DWORD deadline = GetTickCount() + options.waitMilliseconds;
    if (const std::optional<WindowSelector> parsed = ParseWindowSelector(options.window)) {
      while (RemainingUntil(deadline) > 0) {
        const std::vector<HWND> found = FindWindowsBySelector(*parsed);
        // Several matching windows keep the wait going just as none does, since all but one may
        // still close.
        if (found.size() == 1 && ControlsAreThere(options, found.front())) break;
        // Near the end the pause shrinks to what is left plus one: with 30 ms to go it is 31 ms,
        // not 100. The added one also keeps it from being zero.
        Sleep(std::min<DWORD>(kPollMilliseconds, RemainingUntil(deadline) + 1));
      }
    }
  }
  // Reached on success, on timeout and for a selector that did not parse, so the usage error and
  // the not-found message come from this one place.
  return FindCaptureWindow(options.window, output, target);
}

ShotRules ShotRulesOf(const CliOptions& options) {
  ShotRules rules;
  rules.popups = options.popups;
  rules.hideCaret = !options.showCaret;
  rules.activation = options.inactive ? ShotActivation::kInactive : ShotActivation::kActive;
  return rules;
}

int ReportShotProblem(const ShotOutcome& outcome, CliOutput& output) {
  const auto report = [&](int id, std::u16string_view argument) {
    output.Err(Utf8FromUtf16(FillMessage(ToU16(LoadResString(id)), argument)) + "\n");
    return kCliCaptureFailed;
  };
  switch (outcome.problem) {
    case ShotProblem::kCovered: return report(IDS_CAPTURE_COVERED, outcome.covering);
    case ShotProblem::kNotStable: {
      // Written as X,Y,W,H, the form --range takes: left 10, top 20, right 110, bottom 70 reads
      // `10,20,100,50`.
      const Rect& r = outcome.changing;
      const std::string area = std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                               std::to_string(r.Width()) + "," + std::to_string(r.Height());
      return report(IDS_CAPTURE_NOT_STABLE, Utf16FromUtf8(area));
    }
    case ShotProblem::kNotIdle: return report(IDS_CAPTURE_NOT_IDLE, {});
    case ShotProblem::kNone:
    case ShotProblem::kGrabFailed: break;
  }
  return kCliDone;
}

int RunUiStepsForCli(const std::vector<UiStep>& steps, HWND target, uint32_t timeoutMilliseconds,
                     CliOutput& output) {
  const UiRunResult result = RunUiSteps(steps, target, timeoutMilliseconds);
  if (result.status == UiRunStatus::kDone) return kCliDone;
  output.Err(Utf8FromUtf16(result.message) + "\n");
  return result.status == UiRunStatus::kNotFound ? kCliNotFound : kCliCaptureFailed;
}

int RunDo(const CliOptions& options, CliOutput& output) {
  HWND target = nullptr;
  if (const int code = FindCaptureWindowWaiting(options, output, target); code != kCliDone) {
    return code;
  }
  return RunUiStepsForCli(options.uiSteps, target, options.stepTimeoutMilliseconds, output);
}
