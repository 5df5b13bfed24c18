#pragma once
// Integer rectangles and points with the platform's RECT rule: left and top inclusive, right and
// bottom exclusive; a rectangle is empty when its width or height is not greater than zero.
// Portable twins of RECT/POINT so that geometry can be tested without the platform.

#include <algorithm>
#include <cstdint>

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // Width and height in 64 bits: the difference of two 32-bit edges may not fit in 32.
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Like IntersectRect: the common part, or (0, 0, 0, 0) when the two do not meet.
inline Rect IntersectRects(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return Rect{};
  return r;
}

// Swaps edges so that left <= right and top <= bottom.
inline Rect NormalizeRect(Rect r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

inline Rect OffsetRectBy(Rect r, int32_t dx, int32_t dy) {
  return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
