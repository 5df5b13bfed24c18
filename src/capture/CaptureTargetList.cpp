#include "capture/CaptureTargetList.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "capture/ControlItemText.h"

namespace {

// The entry for one top-level window, or nullopt when it is not offered.
std::optional<CaptureTarget> ReadCandidate(const WindowSource& windows, WindowId window,
                                           const Rect& screenArea, WindowId ownMainWindow,
                                           std::span<const WindowId> excluded,
                                           std::u16string_view untitledText, TargetFilter filter) {
  const bool unshownToo = filter == TargetFilter::kAlsoUnshown;
  const std::optional<Rect> bounds = windows.FrameBounds(window);
  if (!bounds || (!unshownToo && IntersectRects(screenArea, *bounds).IsEmpty())) {
    return std::nullopt;
  }
  if (windows.VisibleFlag(window) != 1) return std::nullopt;
  if (window == ownMainWindow) return std::nullopt;
  if (std::find(excluded.begin(), excluded.end(), window) != excluded.end()) return std::nullopt;
  const std::optional<bool> minimized = windows.IsMinimized(window);
  if (!minimized || (*minimized && !unshownToo)) return std::nullopt;
  const std::optional<std::u16string> caption = windows.Caption(window);
  if (!caption) return std::nullopt;
  CaptureTarget target{window, std::u16string(CutText(*caption, kTargetTextUnits))};
  if (target.text.empty()) target.text = untitledText;
  return target;
}

}  // namespace

std::vector<CaptureTarget> ListCaptureTargets(const WindowSource& windows, const Rect& screenArea,
                                              WindowId ownMainWindow,
                                              std::span<const WindowId> excluded,
                                              const CaptureListTexts& texts, TargetFilter filter) {
  const WindowId desktop = windows.DesktopWindow();
  std::vector<CaptureTarget> targets;
  targets.push_back(CaptureTarget{desktop, std::u16string(texts.wholeDesktop)});

  // The z-order can change while the list is read; a chain that leads back to a window
  // already met ends there instead of repeating forever.
  std::unordered_set<WindowId> seen{desktop};
  WindowId previous = kNoWindow;
  for (WindowId window = windows.FirstChild(desktop);
       window != kNoWindow && seen.insert(window).second;) {
    // The successor first, so that a window closing now does not cut the list short.
    const WindowId next = NextSiblingAfter(windows, window, previous);
    if (std::optional<CaptureTarget> target = ReadCandidate(
            windows, window, screenArea, ownMainWindow, excluded, texts.untitled, filter)) {
      targets.push_back(std::move(*target));
    }
    previous = window;
    window = next;
  }
  return targets;
}
