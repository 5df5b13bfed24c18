#pragma once
// Ties the capture coordinates (where the control rectangles and the previous range were
// recorded) to the current picture after any quarter turns and mirror images:
//
//   x' = m11 * x + m12 * y + dx
//   y' = m21 * x + m22 * y + dy
//
// The transforms only ever produce coefficients -1, 0 and 1, but nothing here relies on it:
// arithmetic runs in 64 bits, results that cannot be represented saturate (forward maps) or
// fail (inverse maps).

#include <cstdint>

#include "geometry/Rect.h"

struct OrientationMapping {
  int32_t m11 = 1;
  int32_t m12 = 0;
  int32_t m21 = 0;
  int32_t m22 = 1;
  int32_t dx = 0;
  int32_t dy = 0;
  friend bool operator==(const OrientationMapping&, const OrientationMapping&) = default;
};

inline constexpr OrientationMapping kIdentityOrientation{};

// Applies `step` after `present`: a point first goes through `present`, then through `step`.
OrientationMapping ComposeOrientation(const OrientationMapping& present,
                                      const OrientationMapping& step);

// Forward map of both corners; the result is ordered (min, min, max, max). Because right and
// bottom are exclusive, a mirrored rectangle covers exactly the mirrored pixels.
Rect MapRectFromCapture(const OrientationMapping& m, const Rect& capture);

Point MapPointFromCapture(const OrientationMapping& m, Point capture);

// Inverse map with integer division truncating toward zero. False, with `point` untouched,
// when the mapping is not invertible or the result does not fit 32 bits.
bool MapPointToCapture(const OrientationMapping& m, Point& point);

// Inverse map of both corners; false, with `rect` untouched, when either corner fails.
bool MapRectToCapture(const OrientationMapping& m, Rect& rect);

// The geometric transforms of the picture.
enum class OrientationStepKind {
  kMirror,                  // left to right
  kFlip,                    // top to bottom
  kRotateClockwise,         // a quarter turn clockwise (angle -90)
  kRotateCounterClockwise,  // a quarter turn counter-clockwise (angle 90)
  kRotate180,
};

// The step that moves a point of a picture `width` x `height` (before the transform) to its
// place after it.
OrientationMapping OrientationStepFor(OrientationStepKind kind, int32_t width, int32_t height);
