/*
 * Finds the windows a selector picks by reading facts about the windows the capture dialog lists,
 * then matching against those facts. OfferedWindows takes a new listing at each call, so a caller
 * that polls sees windows come and go.
 */
#include "automation/TargetWindows.h"

#include "capture/CaptureTargetList.h"
#include "capture/ControlItemText.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"

namespace {

// What a listing shows of each window the capture dialog offers.
std::vector<WindowFacts> OfferedWindows() {
  const LiveWindowSource windows;
  const Rect screen = RectOf(GetScreenArea());
  // The list's own entry texts are not printed; the listing shows titles and classes.
  const std::vector<CaptureTarget> targets =
      ListCaptureTargets(windows, screen, kNoWindow, {}, CaptureListTexts{u"", u""});
  std::vector<WindowFacts> facts;
  for (const CaptureTarget& target : targets) {
    WindowFacts f;
    f.window = target.window;
    // The desktop gets the screen area as its bounds and an empty caption instead of having them
    // read from the window.
    f.desktop = target.window == windows.DesktopWindow();
    const std::optional<std::u16string> className = windows.ClassName(target.window);
    const std::optional<Rect> bounds =
        f.desktop ? std::optional<Rect>(screen) : windows.FrameBounds(target.window);
    std::optional<std::u16string> caption =
        f.desktop ? std::u16string() : windows.Caption(target.window);
    DWORD processId = 0;
    const DWORD thread = GetWindowThreadProcessId(HwndOf(target.window), &processId);
    // A window can close between the listing and these reads; one missing fact drops it. A zero
    // thread id is accepted for the desktop alone.
    if (!className || !bounds || !caption || (thread == 0 && !f.desktop)) continue;
    f.className = *className;
    f.title = std::u16string(CutText(*caption, kTargetTextUnits));
    f.processId = processId;
    f.rect = *bounds;
    facts.push_back(std::move(f));
  }
  return facts;
}

}  // namespace

std::vector<HWND> FindWindowsBySelector(const WindowSelector& selector) {
  const std::vector<WindowFacts> windows = OfferedWindows();
  std::vector<HWND> found;
  // MatchWindows gives indices into the facts, so the list must stay unchanged until the handles
  // are taken.
  for (size_t i : MatchWindows(selector, windows)) found.push_back(HwndOf(windows[i].window));
  return found;
}
