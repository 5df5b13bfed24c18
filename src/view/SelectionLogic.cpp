/*
 * Decides what presses, drags, edge nudges and arrow keys do to a selection. The functions keep no
 * state: they work on their arguments and hand back a result, a range or a scroll request, which
 * the caller has to apply. Mouse points are first converted to picture pixels through the view
 * geometry and then tested against the shown area or cut to it. Rectangles are half-open, and
 * steps that could leave the 32-bit range are taken in 64 bits before the result is narrowed.
 */
#include "view/SelectionLogic.h"

#include <algorithm>

#include "geometry/Truncation.h"
namespace {

// Takes 64-bit coordinates so that a point stepped past the 32-bit range can be tested before it
// is narrowed. An empty rectangle contains no point.
bool Contains(const Rect& r, int64_t x, int64_t y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

std::optional<Point> ShownPixelAt(const ViewGeometry& g, Point client) {
  const Point p = ClientToPicture(g, client);
  if (!Contains(g.shown, p.x, p.y)) return std::nullopt;
  return p;
}

Rect DragRange(const ViewGeometry& g, Point anchor, Point pointer) {
  // The anchor goes to client coordinates so both corners can be ordered in one space, then the
  // rectangle is converted back as a whole. At zoom 4, anchor (2, 3) is client (8, 12); with the
  // pointer at (21, 30) the range is {2, 3, 5, 7}.
  const Point a = PictureToClient(g, anchor);
  const Rect client{std::min(a.x, pointer.x), std::min(a.y, pointer.y), std::max(a.x, pointer.x),
                    std::max(a.y, pointer.y)};
  Rect r = ClientToPictureRect(g, client);
  // Left and top are kept between the shown area's edges. Right and bottom only lose what
  // lies past its far edge: with the anchor inside, they cannot fall short of the near one.
  const Rect& s = g.shown;
  r.left = std::min(std::max(r.left, s.left), s.right);
  r.right = std::min(r.right, s.right);
  r.top = std::min(std::max(r.top, s.top), s.bottom);
  r.bottom = std::min(r.bottom, s.bottom);
  return r;
}

std::optional<Rect> NudgeRange(const Rect& range, const Rect& shown, Nudge nudge) {
  // 64-bit edges: an edge at the end of the 32-bit range must not wrap to the other end.
  int64_t left = range.left;
  int64_t top = range.top;
  int64_t right = range.right;
  int64_t bottom = range.bottom;
  switch (nudge) {
    case Nudge::kTopUp: --top; break;
    case Nudge::kTopDown: ++top; break;
    case Nudge::kBottomUp: --bottom; break;
    case Nudge::kBottomDown: ++bottom; break;
    case Nudge::kLeftLeft: --left; break;
    case Nudge::kLeftRight: ++left; break;
    case Nudge::kRightRight: ++right; break;
    case Nudge::kRightLeft: --right; break;
  }
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // INT32_MIN - 1 comes back as INT32_MIN here, so such a step ends as an unchanged range and is
  // refused below.
  const Rect moved{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right),
                   ClampToInt32(bottom)};
  const Rect r = IntersectRects(moved, shown);
  if (r.IsEmpty() || r == range) return std::nullopt;
  return r;
}

// Right and bottom are limited only by the far edges. A control from -50 to -10 above the picture
// therefore gets top 0 and bottom -10, an inverted rectangle that counts as empty.
Rect ShownAreaFor(const Rect* control, const Rect& full) {
  if (control == nullptr) return full;
  // Every current picture begins at (0, 0), so that is where a control is cut on the left
  // and top.
  return Rect{std::min(std::max(control->left, 0), full.right),
              std::min(std::max(control->top, 0), full.bottom),
              std::min(control->right, full.right), std::min(control->bottom, full.bottom)};
}

Rect SizeRect(const Rect& range, const Rect& shown, const Rect& picture) {
  if (!range.IsEmpty()) return range;
  if (!shown.IsEmpty()) return shown;
  return picture;
}

MagnifierColors GatherMagnifierColors(const Rect& range, const Rect& shown, uint32_t background,
                                      const std::function<uint32_t(Point)>& readPixel) {
  // The corner points lie on the exclusive right and bottom edges, so each 4 x 4 block straddles
  // the range's border, two pixels on either side.
  const int64_t cornerX[4] = {range.left, range.right, range.left, range.right};
  const int64_t cornerY[4] = {range.top, range.top, range.bottom, range.bottom};
  MagnifierColors colors{};
  size_t i = 0;
  for (int corner = 0; corner < 4; ++corner) {
    for (int64_t y = cornerY[corner] - 2; y < cornerY[corner] + 2; ++y) {
      for (int64_t x = cornerX[corner] - 2; x < cornerX[corner] + 2; ++x) {
        uint32_t color = background;
        if (Contains(shown, x, y)) {
          // Narrowing loses nothing, because a point inside `shown` lies between 32-bit edges.
          color = readPixel(Point{static_cast<int32_t>(x), static_cast<int32_t>(y)});
          if (color == kInvalidColor) color = background;
        }
        // The index runs on across the corners: 16 * corner + 4 * row + column.
        colors[i++] = color;
      }
    }
  }
  return colors;
}

DragAutoScroll AutoScrollForDrag(Point pointer, const Rect& client,
                                 const ScrollBarState& horizontal, const ScrollBarState& vertical) {
  DragAutoScroll scroll;
  // The axes are decided separately, so a pointer beyond a corner can yield two requests. The
  // comparisons are strict: a pointer exactly on an edge asks for nothing.
  if (pointer.x < client.left && horizontal.pos > horizontal.min) {
    scroll.horizontal = ScrollRequest{ScrollAxis::kHorizontal, kScrollLineBack};
  } else if (pointer.x > client.right && horizontal.pos < horizontal.max) {
    scroll.horizontal = ScrollRequest{ScrollAxis::kHorizontal, kScrollLineForward};
  }
  if (pointer.y < client.top && vertical.pos > vertical.min) {
    scroll.vertical = ScrollRequest{ScrollAxis::kVertical, kScrollLineBack};
  } else if (pointer.y > client.bottom && vertical.pos < vertical.max) {
    scroll.vertical = ScrollRequest{ScrollAxis::kVertical, kScrollLineForward};
  }
  return scroll;
}

Rect VisibleClientArea(const Rect& window, const ScrollBarState& horizontal,
                       const ScrollBarState& vertical, int32_t verticalBarWidth,
                       int32_t horizontalBarHeight) {
  Rect r = window;
  if (vertical.min != vertical.max) r.right = ClampToInt32(int64_t{r.right} - verticalBarWidth);
  if (horizontal.min != horizontal.max) {
    r.bottom = ClampToInt32(int64_t{r.bottom} - horizontalBarHeight);
  }
  return r;
}

std::optional<ArrowKeyAction> PlanArrowKey(int virtualKey, Point pointer, const Rect& visible,
                                           double zoomX, double zoomY,
                                           const ScrollBarState& horizontal,
                                           const ScrollBarState& vertical) {
  int64_t x = pointer.x;
  int64_t y = pointer.y;
  switch (virtualKey) {
    // The fraction of the zoom is dropped: 3 steps three pixels, 0.5 steps none.
    case kVkLeft: x -= TruncToInt32(zoomX); break;
    case kVkRight: x += TruncToInt32(zoomX); break;
    case kVkUp: y -= TruncToInt32(zoomY); break;
    case kVkDown: y += TruncToInt32(zoomY); break;
    default: return std::nullopt;
  }

  ArrowKeyAction action;
  if (Contains(visible, x, y)) {
    action.movePointerTo = Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return action;
  }
  // At most one request is made, and the pointer's position decides it, not the key. Horizontal
  // comes first, and a bar already at its end lets the next test have its turn.
  if (x <= visible.left && horizontal.pos > horizontal.min) {
    action.scroll = ScrollRequest{ScrollAxis::kHorizontal, kScrollLineBack};
  } else if (x >= visible.right && horizontal.pos < horizontal.max) {
    action.scroll = ScrollRequest{ScrollAxis::kHorizontal, kScrollLineForward};
  } else if (y <= visible.top && vertical.pos > vertical.min) {
    action.scroll = ScrollRequest{ScrollAxis::kVertical, kScrollLineBack};
  } else if (y >= visible.bottom && vertical.pos < vertical.max) {
    action.scroll = ScrollRequest{ScrollAxis::kVertical, kScrollLineForward};
  }
  action.repeatPointer = true;
  return action;
}

Point SelectionFramePosition(Point saved, int32_t width, int32_t height, const Rect& view,
                             std::span<const MonitorAreas> monitors) {
  // The monitor is chosen by the picture view, not by the saved corner, so a corner saved on
  // another monitor is pulled over to the view's.
  const std::optional<size_t> monitor = ChooseMonitor(view, monitors);
  if (!monitor) return saved;
  return KeepInside(saved, width, height, monitors[*monitor].work);
}
