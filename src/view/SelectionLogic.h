#pragma once
// The selection rules of the picture view: which pixel a press hits, the range a drag
// covers, edge nudges, the shown area of a control, the corner colours for the magnifier,
// and what the arrow keys and a drag past the client edge ask of the scroll bars.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "geometry/Rect.h"
#include "geometry/ScreenGeometry.h"
#include "view/ViewGeometry.h"

enum ViewMode { VM_IDLE = 0, VM_DRAGGING = 1, VM_STAMPING = 2 };

// COLORREF values with a meaning of their own.
inline constexpr uint32_t kInvalidColor = 0xFFFFFFFF;  // a read that failed (CLR_INVALID)
inline constexpr uint32_t kNoColor = 0x80000000;       // the pointer is off the shown area

// The picture pixel under a client point, when it lies inside the shown area (left and
// top inclusive, right and bottom exclusive). A press elsewhere starts nothing, and the
// colour read-out reports no colour.
std::optional<Point> ShownPixelAt(const ViewGeometry& g, Point client);

// The range while dragging from the `anchor` pixel to the client point `pointer`, kept
// inside the shown area. Dragging right and down leaves the pixel under the pointer outside
// the range; dragging left or up puts it inside and the anchor outside.
Rect DragRange(const ViewGeometry& g, Point anchor, Point pointer);

// The eight arrow buttons of the selection-frame window: which edge moves, and where to.
enum class Nudge {
  kTopUp,
  kTopDown,
  kBottomUp,
  kBottomDown,
  kLeftLeft,
  kLeftRight,
  kRightRight,
  kRightLeft
};

// Moves one edge of `range` by a pixel. Nothing when the result would be empty or unchanged,
// so an empty range cannot be nudged and an edge on the shown area's border does not move out.
std::optional<Rect> NudgeRange(const Rect& range, const Rect& shown, Nudge nudge);

// The shown area for a control rectangle (current picture coordinates), cut at the edges
// of the whole current picture `full`; null shows the whole picture.
Rect ShownAreaFor(const Rect* control, const Rect& full);

// The empty range a new shown area starts with, at its top-left corner.
inline Rect EmptyRangeAt(const Rect& shown) {
  return Rect{shown.left, shown.top, shown.left, shown.top};
}

// A range handed in from outside (the previous range, one carried across a transform):
// only its part inside the shown area.
inline Rect RangeWithin(const Rect& range, const Rect& shown) {
  return IntersectRects(range, shown);
}

// What the size read-outs measure: the range, else the shown area, else the whole picture.
Rect SizeRect(const Rect& range, const Rect& shown, const Rect& picture);

// The magnifier's 64 colours: for the corners top-left, top-right, bottom-left and
// bottom-right of `range`, the 4 x 4 pixels from two left of and above the corner point,
// row by row. Pixels outside `shown`, or whose read fails, take `background`; `readPixel` is
// asked only for pixels inside `shown`.
using MagnifierColors = std::array<uint32_t, 64>;
MagnifierColors GatherMagnifierColors(const Rect& range, const Rect& shown, uint32_t background,
                                      const std::function<uint32_t(Point)>& readPixel);

enum class ScrollAxis { kHorizontal, kVertical };

struct ScrollRequest {
  ScrollAxis axis = ScrollAxis::kHorizontal;
  int code = kScrollLineBack;  // kScrollLineBack or kScrollLineForward
  friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
};

// While dragging with the pointer outside the client area, one line per axis per mouse
// move toward the pointer, as far as the bars allow.
struct DragAutoScroll {
  std::optional<ScrollRequest> horizontal;
  std::optional<ScrollRequest> vertical;
};
DragAutoScroll AutoScrollForDrag(Point pointer, const Rect& client,
                                 const ScrollBarState& horizontal, const ScrollBarState& vertical);

// Virtual-key codes of the arrow keys.
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;

// The view's window rectangle without the scroll bars that are there: a bar is there when
// its range is not empty.
Rect VisibleClientArea(const Rect& window, const ScrollBarState& horizontal,
                       const ScrollBarState& vertical, int32_t verticalBarWidth,
                       int32_t horizontalBarHeight);

// What an arrow key does during a drag: the pointer moves by one picture pixel's worth of
// screen pixels (nothing below 1:1) while it stays in the visible area; otherwise the
// picture scrolls a line where it can, and the unmoved pointer is reported again so that
// the range follows the scrolled picture.
struct ArrowKeyAction {
  std::optional<Point> movePointerTo;  // screen coordinates
  std::optional<ScrollRequest> scroll;
  bool repeatPointer = false;  // send a mouse move at the unmoved pointer
};
std::optional<ArrowKeyAction> PlanArrowKey(int virtualKey, Point pointer, const Rect& visible,
                                           double zoomX, double zoomY,
                                           const ScrollBarState& horizontal,
                                           const ScrollBarState& vertical);

// Where the selection-frame window of `width` x `height` opens: the saved top-left corner,
// moved just enough that the window lies inside the work area of the monitor that shows most
// of the picture view (`view`, screen coordinates), so it is never off every monitor. Without
// any monitor the saved corner stays.
Point SelectionFramePosition(Point saved, int32_t width, int32_t height, const Rect& view,
                             std::span<const MonitorAreas> monitors);
