#include "capture/ControlSnapshot.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "capture/ControlElements.h"
#include "capture/ControlItemText.h"
#include "geometry/ScreenGeometry.h"

namespace {

// What is needed to record one window below the root.
struct RecordableWindow {
  Rect visiblePart;  // screen coordinates, inside the screen area
  std::u16string caption;
  std::u16string className;
  uint32_t style = 0;
  int32_t controlId = 0;
};

// WS_CHILD: only child windows carry a control identifier (a top-level window keeps its menu
// handle there).
constexpr uint32_t kChildStyle = 0x40000000;

// The window's facts, or nullopt when it is not recorded: off screen, hidden, minimised, or
// gone before all its facts could be read.
std::optional<RecordableWindow> ReadRecordableWindow(const WindowSource& windows, WindowId window,
                                                     bool desktopCapture, const Rect& clip) {
  const std::optional<Rect> bounds =
      desktopCapture ? windows.FrameBounds(window) : windows.WindowRect(window);
  if (!bounds) return std::nullopt;
  RecordableWindow recordable;
  recordable.visiblePart = IntersectRects(clip, *bounds);
  if (recordable.visiblePart.IsEmpty()) return std::nullopt;
  if (windows.VisibleFlag(window) != 1) return std::nullopt;
  const std::optional<bool> minimized = windows.IsMinimized(window);
  if (!minimized || *minimized) return std::nullopt;
  std::optional<std::u16string> caption = windows.Caption(window);
  std::optional<std::u16string> className = windows.ClassName(window);
  const std::optional<uint32_t> style = windows.Style(window);
  if (!caption || !className || !style) return std::nullopt;
  recordable.caption = std::move(*caption);
  recordable.className = std::move(*className);
  recordable.style = *style;
  if (*style & kChildStyle) {
    const std::optional<int32_t> id = windows.ControlId(window);
    if (!id) return std::nullopt;
    recordable.controlId = *id;
  }
  return recordable;
}

// A sibling chain still being walked: the next window to look at and the item it goes under.
struct PendingChain {
  WindowId next = kNoWindow;
  WindowId previous = kNoWindow;
  int32_t parentItem = 0;
};

ControlSnapshot WalkControls(const WindowSource& windows, WindowId target, const Rect& screenArea,
                             ElementRecorder* elements) {
  // Monitors left of or above the primary one give the screen area negative coordinates. The
  // clip keeps the capture offset and every moved edge inside 32 bits whatever the caller
  // passes.
  const Rect clip = GrabClip(screenArea);
  const bool desktopCapture = target == windows.DesktopWindow();

  ControlSnapshot snapshot;
  // The root is recorded even when it has just closed: the picture was grabbed all the same
  // and everything downstream expects entry 0. A root that cannot be measured any more gets
  // the empty rectangle, as one lying wholly off screen does.
  const std::u16string rootCaption = windows.Caption(target).value_or(std::u16string());
  const std::u16string rootClass = windows.ClassName(target).value_or(std::u16string());
  const Rect bounds = desktopCapture ? clip : windows.FrameBounds(target).value_or(Rect{});
  const Rect grabbed = IntersectRects(clip, bounds);
  snapshot.captureOffset = Point{-grabbed.left, -grabbed.top};
  snapshot.controlRects.push_back(ScreenToPicture(grabbed, grabbed));
  snapshot.items.push_back(ControlItem{-1, ControlItemText(rootCaption, rootClass),
                                       ControlKindOf(rootClass, 0, true), 0});
  if (elements != nullptr && !desktopCapture)
    elements->Record(snapshot, target, 0, grabbed, grabbed);

  // A live hierarchy can be reordered while it is walked, and a sibling chain can then lead
  // back to a window already met. No window is looked at twice, so such a chain ends there
  // instead of repeating forever.
  std::unordered_set<WindowId> seen{target};
  std::vector<PendingChain> chains;
  // The captured window's children are all looked at, even when the topmost one is hidden.
  chains.push_back(PendingChain{windows.FirstChild(target), kNoWindow, 0});
  while (!chains.empty()) {
    PendingChain& chain = chains.back();
    const WindowId window = chain.next;
    if (window == kNoWindow || !seen.insert(window).second) {
      chains.pop_back();
      continue;
    }
    // The successor is read before anything else: should this window close while it or its
    // descendants are looked at, the rest of its chain is still reached.
    chain.next = NextSiblingAfter(windows, window, chain.previous);
    chain.previous = window;
    const int32_t parentItem = chain.parentItem;

    const std::optional<RecordableWindow> recordable =
        ReadRecordableWindow(windows, window, desktopCapture, clip);
    if (!recordable) continue;

    const uint32_t entry = static_cast<uint32_t>(snapshot.items.size());
    snapshot.controlRects.push_back(ScreenToPicture(recordable->visiblePart, grabbed));
    snapshot.items.push_back(
        ControlItem{parentItem, ControlItemText(recordable->caption, recordable->className),
                    ControlKindOf(recordable->className, recordable->style, false), entry,
                    recordable->controlId});
    if (elements != nullptr) {
      elements->Record(snapshot, window, static_cast<int32_t>(entry), recordable->visiblePart,
                       grabbed);
    }

    // Below the root, a hidden topmost child hides all its siblings too.
    const WindowId firstChild = windows.FirstChild(window);
    if (firstChild != kNoWindow && windows.VisibleFlag(firstChild) == 1) {
      chains.push_back(PendingChain{firstChild, kNoWindow, static_cast<int32_t>(entry)});
    }
  }
  return snapshot;
}

}  // namespace

ControlSnapshot RecordControls(const WindowSource& windows, WindowId target,
                               const Rect& screenArea) {
  return WalkControls(windows, target, screenArea, nullptr);
}

ControlSnapshot RecordControls(const WindowSource& windows, WindowId target, const Rect& screenArea,
                               ElementSource& elements, const ElementLimits& limits) {
  ElementRecorder recorder(elements, limits);
  return WalkControls(windows, target, screenArea, &recorder);
}

Rect LookupControlRect(const ControlSnapshot& snapshot, uint32_t index) {
  if (index >= snapshot.controlRects.size()) return Rect{};
  return snapshot.controlRects[index];
}

bool AdoptPictureSnapshot(ControlSnapshot& snapshot, int32_t width, int32_t height,
                          PictureOrigin origin) {
  if (width < 0 || height < 0) return false;
  const bool fromClipboard = origin == PictureOrigin::kClipboard;
  snapshot.controlRects.assign(1, Rect{0, 0, width, height});
  snapshot.items.assign(1, ControlItem{-1, fromClipboard ? u"Clipboard" : u"File",
                                       fromClipboard ? CTLKIND_CLIPBOARD : CTLKIND_FILE, 0});
  return true;
}
