/*
 * Finds the smallest control at a point by one pass over the items, keeping the best area so far.
 */
#include "capture/ControlPicking.h"

namespace {

bool ContainsInclusive(const Rect& r, int32_t x, int32_t y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// Wraps like the 32-bit product it stands for instead of overflowing a signed type.
uint32_t Area32(const Rect& r) {
  // Converting before subtracting keeps negative coordinates right: from -10 to 20 still gives 30.
  const uint32_t width = static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left);
  const uint32_t height = static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top);
  return height * width;
}

}  // namespace

std::optional<size_t> SmallestControlAt(const ControlSnapshot& snapshot, int32_t x, int32_t y) {
  std::optional<size_t> best;
  uint32_t bestArea = UINT32_MAX;
  for (size_t i = 0; i < snapshot.items.size(); ++i) {
    const Rect r = LookupControlRect(snapshot, snapshot.items[i].entry);
    if (!ContainsInclusive(r, x, y)) continue;
    const uint32_t area = Area32(r);
    // Strictly less, so a later control of equal area does not replace the earlier one.
    if (area < bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}
