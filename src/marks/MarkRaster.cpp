/*
 * Works out pixel coverage for rounded bars with integers only: StadiumInBox gives the shape, and
 * StadiumCoverage measures a pixel's distance from it with IntegerSqrt.
 */
#include "marks/MarkRaster.h"

#include <algorithm>

uint32_t IntegerSqrt(uint64_t v) {
  // Digit by digit, two bits at a time: exact for every 64-bit value.
  uint64_t root = 0;
  // The highest power of four in 64 bits. For 0 it shifts down to 0 and the root stays 0.
  uint64_t bit = uint64_t{1} << 62;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<uint32_t>(root);
}

Stadium StadiumInBox(const Rect& box, int64_t inset) {
  Stadium s;
  const int64_t height = box.Height() * kFixedOne;
  // The inset shortens only the radius; the segment stays, so all sides shrink alike.
  s.radius = std::max<int64_t>(0, height / 2 - inset);
  s.y = box.top * kFixedOne + height / 2;
  s.x0 = box.left * kFixedOne + height / 2;
  // A box narrower than high would put x1 before x0; it becomes a disc instead.
  s.x1 = std::max(s.x0, box.right * kFixedOne - height / 2);
  return s;
}

int32_t StadiumCoverage(const Stadium& s, int32_t x, int32_t y) {
  const int64_t cx = int64_t{x} * kFixedOne + kFixedOne / 2;
  const int64_t cy = int64_t{y} * kFixedOne + kFixedOne / 2;
  const int64_t dx = cx < s.x0 ? s.x0 - cx : (cx > s.x1 ? cx - s.x1 : 0);
  const int64_t dy = cy < s.y ? s.y - cy : cy - s.y;
  // Far away pixels would overflow the squares; they are not covered anyway.
  if (dx > s.radius + kFixedOne || dy > s.radius + kFixedOne) return 0;
  const int64_t distance = IntegerSqrt(uint64_t(dx * dx + dy * dy));
  // A centre exactly on the edge gives 128, half coverage.
  return static_cast<int32_t>(
      std::clamp<int64_t>(s.radius - distance + kFixedOne / 2, 0, kFullCoverage));
}
