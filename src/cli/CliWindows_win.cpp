/*
 * Builds the list of windows that can be captured and picks one from it by selector. The list
 * command and the selector lookup read the same list, so what a user sees printed is what a
 * selector is matched against. The list is read afresh on each call, and a window can close at any
 * point while that happens.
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

std::vector<WindowFacts> ListCaptureWindows() {
  const LiveWindowSource windows;
  const Rect screen = RectOf(GetScreenArea());
  // The list's own entry texts are not printed; the listing shows titles and classes.
  const std::vector<CaptureTarget> targets =
      ListCaptureTargets(windows, screen, kNoWindow, {}, CaptureListTexts{u"", u""});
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
    // Skips a window when one of its queries failed, since it has probably closed. The desktop is
    // exempt from the thread test and keeps process id 0 if that query gives nothing.
    if (!className || !bounds || !caption || (thread == 0 && !f.desktop)) continue;
    f.className = *className;
    // The title is cut before matching, so an exact title selector is compared with the cut form.
    f.title = std::u16string(CutText(*caption, kTargetTextUnits));
    f.processId = processId;
    f.rect = *bounds;
    facts.push_back(std::move(f));
  }
  return facts;
}

int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target) {
  const std::optional<WindowSelector> parsed = ParseWindowSelector(selector);
  if (!parsed) {
    output.Err(
        Utf8FromUtf16(FillMessage(LoadResourceText(IDS_CLI_BAD_VALUE), u"--window", selector)) +
        "\n");
    output.Err(Utf8FromUtf16(LoadResourceText(IDS_CLI_USAGE)));
    return kCliUsage;
  }
  const std::vector<WindowFacts> windows = ListCaptureWindows();
  // The matches are positions in this very list, so they must not be applied to a newly read one.
  const std::vector<size_t> matches = MatchWindows(*parsed, windows);
  // Two or more matches are refused rather than settled by z-order, and the candidates are listed
  // so that the user can narrow the selector.
  if (matches.size() == 1) {
    target = HwndOf(windows[matches.front()].window);
    return kCliDone;
  }
  const int id = matches.empty() ? IDS_CLI_NO_WINDOW : IDS_CLI_SEVERAL_WINDOWS;
  output.Err(Utf8FromUtf16(FillMessage(LoadResourceText(id), selector)) + "\n");
  std::vector<WindowFacts> listed;
  for (size_t i : matches) listed.push_back(windows[i]);
  output.Err(WindowListText(listed));
  return kCliNotFound;
}
