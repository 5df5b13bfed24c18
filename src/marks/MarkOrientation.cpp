/*
 * Works on a copy of the marks, maps each target rectangle through the orientation and then shifts
 * it to the scope's corner.
 */
#include "marks/MarkOrientation.h"

#include <algorithm>
#include <limits>

namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::vector<Mark> MarksInPicture(const std::vector<Mark>& marks,
                                 const OrientationMapping& orientation, const Rect& scope) {
  std::vector<Mark> out = marks;
  for (Mark& mark : out) {
    for (MarkTarget& target : mark.targets) {
      // Normalizing first makes a rectangle given right to left map like its ordinary twin.
      const Rect mapped = MapRectFromCapture(orientation, NormalizeRect(target.rect));
      // The difference is taken in 64 bits and then clamped, as INT32_MIN - 100 does not fit in
      // 32.
      target.rect = Rect{Saturate(int64_t{mapped.left} - scope.left),
                         Saturate(int64_t{mapped.top} - scope.top),
                         Saturate(int64_t{mapped.right} - scope.left),
                         Saturate(int64_t{mapped.bottom} - scope.top)};
    }
  }
  return out;
}
