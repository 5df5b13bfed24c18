/*
 * Maps points and rectangles between picture and client pixels, and builds the paint and scroll
 * arithmetic on that mapping. No function keeps state, so a result depends on the arguments alone.
 * A paint carries the clip box back to picture pixels, cuts it to the shown area and maps it
 * forward again, which puts the destination on picture-pixel boundaries. Scroll positions count
 * picture pixels but shifts count client pixels, so the zoom converts between them.
 */
#include "view/ViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/Truncation.h"

Point PictureToClient(const ViewGeometry& g, Point p) {
  // Subtracted in 64 bits, since corner and scroll together can leave the 32-bit range.
  const int64_t x = int64_t{p.x} - g.shown.left - g.hpos;
  const int64_t y = int64_t{p.y} - g.shown.top - g.vpos;
  return Point{TruncToInt32(static_cast<double>(x) * g.zoomX),
               TruncToInt32(static_cast<double>(y) * g.zoomY)};
}

Point ClientToPicture(const ViewGeometry& g, Point c) {
  // The quotient is truncated before corner and scroll are added, so the rounding does not depend
  // on the scroll position. Client 5 at zoom 0.5 with corner 40 and scroll 7 gives 10 + 40 + 7 =
  // 57.
  const int64_t x = int64_t{TruncToInt32(c.x / g.zoomX)} + g.shown.left + g.hpos;
  const int64_t y = int64_t{TruncToInt32(c.y / g.zoomY)} + g.shown.top + g.vpos;
  return Point{ClampToInt32(x), ClampToInt32(y)};
}

Rect PictureToClientRect(const ViewGeometry& g, const Rect& r) {
  const Point a = PictureToClient(g, {r.left, r.top});
  const Point b = PictureToClient(g, {r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

Rect ClientToPictureRect(const ViewGeometry& g, const Rect& r) {
  const Point a = ClientToPicture(g, {r.left, r.top});
  // The right edge truncates too: at zoom 2, client 41 gives 20, losing a half-covered picture
  // pixel unless the clip box was widened first.
  const Point b = ClientToPicture(g, {r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

namespace {

// Edges move by the signed remainder. Clip boxes in client coordinates are never negative,
// where that would round the other way.
int32_t LowerToMultiple(int32_t value, int32_t step) {
  return value - value % step;
}

int32_t RaiseToMultiple(int32_t value, int32_t step) {
  const int32_t rest = value % step;
  if (rest == 0) return value;
  // Near the top of the range the sum is held at INT32_MAX, which need not be a multiple of the
  // step.
  return ClampToInt32(int64_t{value} + step - rest);
}

}  // namespace

Rect WidenClipToWholePixels(const Rect& clip, double zoomX, double zoomY) {
  // Past this test both truncated factors are at least 1, so the remainders never divide by zero.
  if (!(zoomX > 1.0 && zoomY > 1.0)) return clip;
  const int32_t zx = TruncToInt32(zoomX);
  const int32_t zy = TruncToInt32(zoomY);
  return Rect{LowerToMultiple(clip.left, zx), LowerToMultiple(clip.top, zy),
              RaiseToMultiple(clip.right, zx), RaiseToMultiple(clip.bottom, zy)};
}

namespace {

std::optional<Rect> NonEmptyPart(const Rect& a, const Rect& b) {
  const Rect r = IntersectRects(a, b);
  if (r.IsEmpty()) return std::nullopt;
  return r;
}

}  // namespace

PicturePaintPlan PlanPicturePaint(const ViewGeometry& g, const Rect& client, const Rect& clipBox) {
  PicturePaintPlan plan;
  const Rect widened = WidenClipToWholePixels(clipBox, g.zoomX, g.zoomY);
  const Rect source = IntersectRects(ClientToPictureRect(g, widened), g.shown);
  if (!source.IsEmpty()) {
    plan.drawPicture = true;
    plan.stretch = !(g.zoomX == 1.0 && g.zoomY == 1.0);
    plan.source = source;
    plan.destination = PictureToClientRect(g, source);
    const Rect& d = plan.destination;
    plan.copyWidth =
        ClampToInt32(std::max<int64_t>(0, std::min(d.Width(), int64_t{client.right} - d.left)));
    // At zoom 3 a destination from 390 to 402 in a client ending at 400 copies 10 of its 12 rows.
    plan.copyHeight =
        ClampToInt32(std::max<int64_t>(0, std::min(d.Height(), int64_t{client.bottom} - d.top)));
  }

  // What the zoomed shown area covers from the client origin; the rest is background.
  const int32_t coveredWidth =
      TruncToInt32(static_cast<double>(g.shown.Width() - g.hpos) * g.zoomX);
  const int32_t coveredHeight =
      TruncToInt32(static_cast<double>(g.shown.Height() - g.vpos) * g.zoomY);
  if (coveredWidth < client.Width()) {
    // The right strip spans the full client height and the lower one the full width, so they can
    // overlap in the corner.
    const Rect right{ClampToInt32(int64_t{client.left} + coveredWidth), client.top, client.right,
                     client.bottom};
    plan.fillRight = NonEmptyPart(right, clipBox);
  }
  if (coveredHeight < client.Height()) {
    const Rect below{client.left, ClampToInt32(int64_t{client.top} + coveredHeight), client.right,
                     client.bottom};
    plan.fillBelow = NonEmptyPart(below, clipBox);
  }
  return plan;
}

ScrollAxisLayout LayoutScrollAxis(int64_t shownExtent, double zoom, int64_t clientExtent,
                                  const ScrollBarState& old, bool resetPosition) {
  const double zoomed = static_cast<double>(shownExtent) * zoom;
  const double client = static_cast<double>(clientExtent);
  if (!(zoomed > client)) return ScrollAxisLayout{};

  ScrollAxisLayout layout;
  layout.visible = true;
  // Rounded up so that a partly hidden last pixel can be reached: (2000 - 601) / 2 = 699.5 gives
  // 700.
  layout.max = TruncToInt32(std::ceil((zoomed - client) / zoom));
  if (!resetPosition) {
    // 64-bit: position times range overflows 32 bits for pictures a few ten thousand wide.
    int64_t extent = int64_t{old.max} - old.min;
    if (extent <= 1) extent = 1;
    // Multiplying first keeps the fraction: 200 * 700 / 400 = 350, where 200 / 400 alone would be
    // 0.
    const int64_t scaled = int64_t{old.pos} * layout.max / extent;
    layout.pos = ClampToInt32(std::min<int64_t>(scaled, layout.max));
  }
  return layout;
}

ScrollBarsLayout LayoutScrollBars(const ViewGeometry& g, const Rect& client,
                                  const ScrollBarState& horizontal, const ScrollBarState& vertical,
                                  bool resetPositions) {
  return ScrollBarsLayout{
      LayoutScrollAxis(g.shown.Width(), g.zoomX, client.Width(), horizontal, resetPositions),
      LayoutScrollAxis(g.shown.Height(), g.zoomY, client.Height(), vertical, resetPositions)};
}

ScrollMove ApplyScrollRequest(int code, int32_t thumbPos, const ScrollBarState& bar, double zoom,
                              int64_t clientExtent) {
  const int64_t old = bar.pos;
  const int64_t half = TruncToInt32(static_cast<double>(clientExtent) / zoom * 0.5);
  int64_t target = old;
  switch (code) {
    case kScrollLineBack: target = old - 1; break;
    case kScrollLineForward: target = old + 1; break;
    case kScrollPageBack: target = old - half; break;
    case kScrollPageForward: target = old + half; break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: target = thumbPos; break;
    default: break;
  }
  target = std::max<int64_t>(bar.min, std::min<int64_t>(target, bar.max));
  if (target == old) return ScrollMove{};

  ScrollMove move;
  move.moved = true;
  move.newPos = static_cast<int32_t>(target);
  // Opposite in sign to the move: going forward from 350 to 400 at zoom 1 shifts the picture by
  // -50.
  move.delta = TruncToInt32(static_cast<double>(old - target) * zoom);
  if (move.delta == 0 && zoom < 1.0) {
    // Below 1:1 a line is less than a client pixel: shift by one pixel each time the new
    // position crosses a whole client pixel, so the picture keeps pace with the bar.
    const int32_t linesPerPixel = TruncToInt32(1.0 / zoom);
    if (linesPerPixel > 0 && move.newPos % linesPerPixel == 0) {
      move.delta = target < old ? 1 : -1;
    }
  }
  // Widened before taking the absolute value, because INT32_MIN has no positive 32-bit
  // counterpart.
  move.shiftPixels = std::abs(int64_t{move.delta}) < clientExtent;
  return move;
}
