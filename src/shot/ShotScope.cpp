#include "shot/ShotScope.h"

#include <algorithm>

#include "capture/ControlPath.h"

namespace {

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

int32_t Clamp64(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

Rect Grow(const Rect& r, const ShotMargins& m) {
  return Rect{Clamp64(int64_t{r.left} - m.left), Clamp64(int64_t{r.top} - m.top),
              Clamp64(int64_t{r.right} + m.right), Clamp64(int64_t{r.bottom} + m.bottom)};
}

}  // namespace

ResolvedScope ResolveShotScope(const ShotScope& scope, const ControlSnapshot& snapshot,
                               const OrientationMapping& orientation, const Rect& picture) {
  ResolvedScope resolved;
  Rect wanted = picture;
  if (!scope.controls.empty()) {
    wanted = Rect{};
    for (const std::u16string& path : scope.controls) {
      const std::vector<uint32_t> named = ResolveControlPath(snapshot, path);
      if (named.size() != 1) {
        resolved.problem =
            named.empty() ? ScopeProblem::kNoControl : ScopeProblem::kSeveralControls;
        resolved.path = path;
        resolved.candidates = named;
        return resolved;
      }
      const Rect control = MapRectFromCapture(
          orientation, LookupControlRect(snapshot, snapshot.items[named[0]].entry));
      wanted = Union(wanted, control);
      if (scope.controls.size() == 1) resolved.control = static_cast<int32_t>(named[0]);
    }
  } else if (scope.range) {
    wanted = scope.rangeInCapture ? MapRectFromCapture(orientation, *scope.range) : *scope.range;
  }
  resolved.wanted = Grow(wanted, scope.margin);
  resolved.rect = IntersectRects(resolved.wanted, picture);
  if (resolved.rect.IsEmpty() || IntersectRects(wanted, picture).IsEmpty()) {
    resolved.problem = ScopeProblem::kOutside;
    resolved.rect = Rect{};
    return resolved;
  }
  resolved.rangeCut = scope.range.has_value() && IntersectRects(wanted, picture) != wanted;
  return resolved;
}
