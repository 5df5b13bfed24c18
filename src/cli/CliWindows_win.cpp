/*
 * Reads the live windows into plain facts and picks one of them by selector. ListCaptureWindows
 * takes the snapshot; FindCaptureWindow matches a parsed selector against it and, given time,
 * takes fresh ones until exactly one window matches. CheckWindowShown works apart from both, on a
 * handle the caller already has, because a window may be found that cannot be captured.
 */
#include "cli/CliWindows.h"

#include "capture/CaptureTargetList.h"
#include "capture/ControlItemText.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cli/CliRun.h"
#include "cli/CommandLine.h"
#include "cli/Listing.h"
#include "text/MarkupText.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

std::vector<WindowFacts> ListCaptureWindows(TargetFilter filter) {
  const LiveWindowSource windows;
  const Rect screen = RectOf(GetScreenArea());
  // The list's own entry texts are not printed; the listing shows titles and classes.
  const std::vector<CaptureTarget> targets =
      ListCaptureTargets(windows, screen, kNoWindow, {}, CaptureListTexts{u"", u""}, filter);
  std::vector<WindowFacts> facts;
  for (const CaptureTarget& target : targets) {
    WindowFacts f;
    f.window = target.window;
    f.desktop = target.window == windows.DesktopWindow();
    const std::optional<std::u16string> className = windows.ClassName(target.window);
    const std::optional<Rect> bounds =
        f.desktop ? std::optional<Rect>(screen) : windows.FrameBounds(target.window);
    std::optional<std::u16string> caption =
        f.desktop ? std::u16string() : windows.Caption(target.window);
    DWORD processId = 0;
    const DWORD thread = GetWindowThreadProcessId(HwndOf(target.window), &processId);
    // A fact that cannot be read drops the window from the list. The desktop has its bounds and
    // caption filled in above and is exempt from the thread check, so only a missing class name
    // can drop it.
    if (!className || !bounds || !caption || (thread == 0 && !f.desktop)) continue;
    f.className = *className;
    f.title = std::u16string(CutText(*caption, kTargetTextUnits));
    f.processId = processId;
    f.rect = *bounds;
    facts.push_back(std::move(f));
  }
  return facts;
}

int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target,
                      uint32_t waitMilliseconds) {
  const std::optional<WindowSelector> parsed = ParseWindowSelector(selector);
  if (!parsed) {
    WriteUsageError(output, CliMessage{IDS_CLI_BAD_VALUE, u"--window", selector});
    return kCliUsage;
  }
  // The windows that can be captured come first, so a minimised twin of a shown window never
  // makes a selector ambiguous; only a selector that matches none of them looks further.
  const ULONGLONG deadline = GetTickCount64() + waitMilliseconds;
  std::vector<WindowFacts> windows;
  std::vector<size_t> matches;
  for (;;) {
    // `matches` holds indices into `windows`, so the two are refilled together here and in the
    // fallback below; the index used after the loop would otherwise point into another list.
    windows = ListCaptureWindows();
    matches = MatchWindows(*parsed, windows);
    if (matches.empty()) {
      windows = ListCaptureWindows(TargetFilter::kAlsoUnshown);
      matches = MatchWindows(*parsed, windows);
    }
    // Without a wait the deadline has already come, so the loop makes exactly one pass. Several
    // matches are retried like none.
    if (matches.size() == 1 || GetTickCount64() >= deadline) break;
    Sleep(100);
  }
  if (matches.size() == 1) {
    target = HwndOf(windows[matches.front()].window);
    return kCliDone;
  }
  const int id = matches.empty() ? IDS_CLI_NO_WINDOW : IDS_CLI_SEVERAL_WINDOWS;
  output.Err(Utf8FromUtf16(FillMessage(ToU16(LoadResString(id)), selector)) + "\n");
  std::vector<WindowFacts> listed;
  for (size_t i : matches) listed.push_back(windows[i]);
  output.Err(WindowListText(listed));
  return kCliNotFound;
}

int CheckWindowShown(HWND target, CliOutput& output) {
  const auto fail = [&output](int id) {
    output.Err(Utf8FromUtf16(ToU16(LoadResString(id))) + "\n");
    return kCliCaptureFailed;
  };
  if (!IsWindow(target)) return fail(IDS_CLI_WINDOW_GONE);
  if (target == GetDesktopWindow()) return kCliDone;
  // Tested before the bounds, because Windows parks a minimised window far outside the screen and
  // it would otherwise be reported as off screen.
  if (IsIconic(target)) return fail(IDS_CLI_MINIMISED);
  if (IntersectRects(RectOf(GetScreenArea()), RectOf(GetFrameBounds(target))).IsEmpty()) {
    return fail(IDS_CLI_OFF_SCREEN);
  }
  return kCliDone;
}
