#include "geometry/OrientationMapping.h"

#include <algorithm>

#include "geometry/Truncation.h"

namespace {

// a * b + c * d + e with 32-bit operands: each product fits 63 bits, and the sum of two of
// them plus a 32-bit term fits 64, so only the narrowing needs care.
int32_t LinearTerm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const int64_t sum = int64_t{a} * b + int64_t{c} * d + e;
  return ClampToInt32(sum);
}

}  // namespace

OrientationMapping ComposeOrientation(const OrientationMapping& m, const OrientationMapping& s) {
  OrientationMapping r;
  r.m11 = LinearTerm(s.m11, m.m11, s.m12, m.m21, 0);
  r.m12 = LinearTerm(s.m11, m.m12, s.m12, m.m22, 0);
  r.m21 = LinearTerm(s.m21, m.m11, s.m22, m.m21, 0);
  r.m22 = LinearTerm(s.m21, m.m12, s.m22, m.m22, 0);
  r.dx = LinearTerm(s.m11, m.dx, s.m12, m.dy, s.dx);
  r.dy = LinearTerm(s.m21, m.dx, s.m22, m.dy, s.dy);
  return r;
}

Point MapPointFromCapture(const OrientationMapping& m, Point p) {
  return Point{LinearTerm(m.m11, p.x, m.m12, p.y, m.dx), LinearTerm(m.m21, p.x, m.m22, p.y, m.dy)};
}

Rect MapRectFromCapture(const OrientationMapping& m, const Rect& capture) {
  const Point a = MapPointFromCapture(m, {capture.left, capture.top});
  const Point b = MapPointFromCapture(m, {capture.right, capture.bottom});
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool MapPointToCapture(const OrientationMapping& m, Point& point) {
  const int64_t det = int64_t{m.m11} * m.m22 - int64_t{m.m21} * m.m12;
  if (det == 0) return false;
  // |X - dx| < 2^32 and |coefficient| <= 2^31, so each product fits 64 bits; their
  // difference may not, and such a point has no 32-bit preimage worth reporting.
  const int64_t rx = int64_t{point.x} - m.dx;
  const int64_t ry = int64_t{point.y} - m.dy;
  int64_t nx = 0;
  int64_t ny = 0;
  if (__builtin_sub_overflow(m.m22 * rx, m.m12 * ry, &nx)) return false;
  if (__builtin_sub_overflow(m.m11 * ry, m.m21 * rx, &ny)) return false;
  // INT64_MIN / -1 is the one quotient that does not fit.
  if ((nx == INT64_MIN || ny == INT64_MIN) && det == -1) return false;
  const int64_t x = nx / det;
  const int64_t y = ny / det;
  if (x != ClampToInt32(x) || y != ClampToInt32(y)) return false;
  point = Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return true;
}

bool MapRectToCapture(const OrientationMapping& m, Rect& rect) {
  Point a{rect.left, rect.top};
  Point b{rect.right, rect.bottom};
  if (!MapPointToCapture(m, a) || !MapPointToCapture(m, b)) return false;
  rect = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return true;
}

OrientationMapping OrientationStepFor(OrientationStepKind kind, int32_t width, int32_t height) {
  switch (kind) {
    case OrientationStepKind::kMirror: return {-1, 0, 0, 1, width, 0};
    case OrientationStepKind::kFlip: return {1, 0, 0, -1, 0, height};
    case OrientationStepKind::kRotateClockwise: return {0, -1, 1, 0, height, 0};
    case OrientationStepKind::kRotateCounterClockwise: return {0, 1, -1, 0, 0, width};
    case OrientationStepKind::kRotate180: return {-1, 0, 0, -1, width, height};
  }
  return kIdentityOrientation;
}
