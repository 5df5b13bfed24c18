#include "cursor/StripLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kBorder = 3;
constexpr int kBandLeft = 2;

}  // namespace

Rect FitStripRect(const Rect& place, const StripMetrics& metrics) {
  // A place narrower than the border would give a negative slot count and a strip whose right
  // edge lies left of its left edge.
  const int slots = std::max(0, (place.right - place.left - kBorder) / metrics.SlotWidth());
  return Rect{place.left, place.top, place.left + kBorder + slots * metrics.SlotWidth(),
              place.top + metrics.BandHeight() + metrics.scrollBarHeight + kBorder};
}

int VisibleSlots(int clientWidth, const StripMetrics& metrics) {
  return std::max(0, (clientWidth - kBorder) / metrics.SlotWidth());
}

std::optional<int> ClickedImage(int x, int y, int scrollPosition, int visible, int count,
                                const StripMetrics& metrics) {
  if (y >= metrics.BandHeight()) return std::nullopt;
  // Releases on the left border count for the first slot; truncation toward zero does that.
  const int slot = std::max(0, (x - kBandLeft) / metrics.SlotWidth());
  // The border right of the last slot shows no image: picking the one beyond it would select
  // an image the user cannot see.
  if (slot >= visible) return std::nullopt;
  const int index = scrollPosition + slot;
  if (index < 0 || index >= count) return std::nullopt;
  return index;
}

int ScrollPositionShowing(int index, int scrollPosition, int visible) {
  // A strip without room for a slot shows nothing; the selection then leads.
  if (visible <= 0 || index < scrollPosition) return index;
  if (index >= scrollPosition + visible) return index - visible + 1;
  return scrollPosition;
}

std::optional<int> ScrollRequestPosition(StripScrollRequest request, int current, int thumb,
                                         int visible, int minimum, int maximum) {
  int wanted = current;
  switch (request) {
    case StripScrollRequest::LineLeft: wanted = current - 1; break;
    case StripScrollRequest::LineRight: wanted = current + 1; break;
    case StripScrollRequest::PageLeft: wanted = current - visible / 2; break;
    case StripScrollRequest::PageRight: wanted = current + visible / 2; break;
    case StripScrollRequest::Thumb: wanted = thumb; break;
    case StripScrollRequest::Other: return std::nullopt;
  }
  return std::clamp(wanted, minimum, std::max(minimum, maximum));
}

int NextImageAfterStamp(int current, int count) {
  const int next = current + 1;
  return next >= count ? 0 : next;
}

int RoomBelowStrip(int stripBottom, int topMargin, int firstControlBelowTop) {
  const int64_t needed = int64_t{stripBottom} + topMargin - firstControlBelowTop;
  return needed > 0 ? static_cast<int>(std::min<int64_t>(needed, INT32_MAX)) : 0;
}
