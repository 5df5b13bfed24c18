#include "automation/TargetWindows.h"
#include "automation/UiStepRunner.h"
#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "capture/TargetWindow.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "resource.h"
#include "text/MarkupText.h"

namespace {

constexpr DWORD kPollMilliseconds = 100;

// Whether every --control of the shots names exactly one control of `target` now.
bool ControlsAreThere(const CliOptions& options, HWND target) {
  bool any = false;
  for (const CliShot& shot : options.shots) any = any || shot.control.has_value();
  if (!any) return true;
  LiveWindowSource windows;
  const ControlSnapshot snapshot =
      RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  for (const CliShot& shot : options.shots) {
    if (shot.control && ResolveControlPath(snapshot, *shot.control).size() != 1) return false;
  }
  return true;
}

}  // namespace

std::u16string UsageText() {
  return LoadResourceText(IDS_CLI_USAGE) + LoadResourceText(IDS_CLI_USAGE_STEPS);
}

int FindCaptureWindowWaiting(const CliOptions& options, CliOutput& output, HWND& target) {
  if (options.waitMilliseconds > 0) {
    const DWORD deadline = GetTickCount() + options.waitMilliseconds;
    if (const std::optional<WindowSelector> parsed = ParseWindowSelector(options.window)) {
      while (RemainingUntil(deadline) > 0) {
        const std::vector<HWND> found = FindWindowsBySelector(*parsed);
        if (found.size() == 1 && ControlsAreThere(options, found.front())) break;
        Sleep(std::min<DWORD>(kPollMilliseconds, RemainingUntil(deadline) + 1));
      }
    }
  }
  return FindCaptureWindow(options.window, output, target);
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
