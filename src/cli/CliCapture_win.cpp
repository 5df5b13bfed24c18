/*
 * Takes one window's picture and cuts every requested shot from it. The work runs in stages that
 * each hand back an exit code, and the first one other than kCliDone ends the run. TakePicture
 * fills one document, which all shots then share, so they show the same grab. Scopes are resolved
 * for all shots first, then the files are gathered in one list and written together at the end. A
 * StageClock goes along and is marked as stages finish, so its marks must stay in running order.
 */
#include "cli/CliCapture.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "capture/ControlMap.h"
#include "capture/ControlMapLabels.h"
#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveElementSource.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cli/CaptureClock.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "cli/ShotFiles.h"
#include "document/PictureDocument.h"
#include "geometry/OrientationMapping.h"
#include "image/PackedDib.h"
#include "resource.h"
#include "shot/ShotRender.h"
#include "text/MarkupText.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

void Report(CliOutput& output, int id, std::u16string_view first = {},
            std::u16string_view second = {}) {
  output.Err(Utf8FromUtf16(FillMessage(ToU16(LoadResString(id)), first, second)) + "\n");
}

// The grab and control walk, then the steps in order, through the same document the window
// uses.
int TakePicture(HWND target, const CliOptions& options, CliOutput& output,
                PictureDocument& document, StageClock& clock) {
  if (const int code = CheckWindowShown(target, output); code != kCliDone) return code;
  // Drops the time since the "find" mark, so the user's delay and the check above are not counted
  // as grabbing.
  clock.Restart();
  FirstQueryMark windows;
  LiveElementSource elements;
  ShotOutcome outcome;
  const bool grabbed =
      document.Capture(target, options.cursor, windows, options.accessible ? &elements : nullptr,
                       ShotRulesOf(options), outcome);
  // Must come before the "walk" mark, since each mark starts the next stage. With a first query 30
  // ms after the restart and the walk ending at 50 ms, "grab" gets 30 and "walk" 20. At() is 0
  // when no window was queried, and then all the time goes to "walk".
  if (windows.At() != 0) clock.MarkAt("grab", windows.At());
  clock.Mark("walk");
  if (const int code = ReportShotProblem(outcome, output); code != kCliDone) return code;
  // The window may close during the grab, so it is asked for again here and once more to choose
  // the message.
  if (!grabbed || !IsWindow(target) || !document.HasPicture()) {
    Report(output, IsWindow(target) ? IDS_CLI_GRAB_FAILED : IDS_CLI_WINDOW_GONE);
    return kCliCaptureFailed;
  }
  for (const PictureStep& step : options.steps) {
    if (!document.Apply(step, nullptr)) {
      Report(output, IDS_CLI_STEP_FAILED);
      return kCliCaptureFailed;
    }
  }
  clock.Mark("steps");
  return kCliDone;
}

}  // namespace

int RunCapture(const CliOptions& options, CliOutput& output) {
  StageClock clock;
  clock.AddStartup();
  for (const CliShot& shot : options.shots) {
    // Names are checked before the window is waited for, so a bad one fails without the wait or
    // the delay.
    if (!CheckOutputName(shot.out, output)) return kCliWriteFailed;
    for (const CliMapFile& map : shot.maps) {
      if (!CheckOutputName(map.path, output)) return kCliWriteFailed;
    }
    if (!shot.legend.empty() && !CheckOutputName(shot.legend, output)) return kCliWriteFailed;
  }
  HWND target = nullptr;
  if (const int code = FindCaptureWindowWaiting(options, output, target); code != kCliDone) {
    return code;
  }
  clock.Mark("find");
  if (options.delayMilliseconds > 0) Sleep(options.delayMilliseconds);

  PictureDocument document;
  if (const int code = TakePicture(target, options, output, document, clock); code != kCliDone) {
    return code;
  }
  // Every shot is checked before any is cut, so a wrong path in the last one writes nothing.
  std::vector<ResolvedScope> scopes;
  for (const CliShot& shot : options.shots) {
    // Resolved after the steps, because the orientation and bounds are those of the changed
    // picture. One entry is added per shot in list order, which lets scopes[i] belong to shots[i]
    // below.
    scopes.push_back(ResolveShotScope(shot.scope, document.Snapshot(), document.Orientation(),
                                      document.Current().Bounds()));
    if (const int code = ReportScope(scopes.back(), shot.scope, document.Snapshot(), output);
        code != kCliDone) {
      return code;
    }
  }

  std::vector<OutputFile> files;
  for (size_t i = 0; i < options.shots.size(); ++i) {
    const CliShot& shot = options.shots[i];
    const ShotOutputs outputs{shot.out, shot.outType, shot.maps, shot.legend};
    if (const int code = RenderDocumentShot(document, scopes[i], shot.marks, options.numberStart,
                                            outputs, files, output, &clock);
        code != kCliDone) {
      return code;
    }
  }

  // Every file is complete under a temporary name before any replaces anything.
  if (const int code = WriteAllOrNothing(files, output); code != kCliDone) return code;
  clock.Mark("write");
  // Reached only after a successful write, so a failed run prints no timings.
  if (options.timings) output.Out(clock.Text());
  return kCliDone;
}
