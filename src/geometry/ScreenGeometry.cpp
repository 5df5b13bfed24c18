#include "geometry/ScreenGeometry.h"

#include <algorithm>
#include <limits>

namespace {

// Half the 32-bit range each way: the distance between any two coordinates in it fits.
constexpr int32_t kClipLimit = int32_t{1} << 30;

// How far apart two ranges on one axis lie; 0 when they meet or overlap.
int64_t Gap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
  if (aHigh <= bLow) return int64_t{bLow} - aHigh;
  if (bHigh <= aLow) return int64_t{aLow} - bHigh;
  return 0;
}

int64_t OverlapArea(const Rect& a, const Rect& b) {
  const Rect common = IntersectRects(a, b);
  return common.Width() * common.Height();
}

// The squared distance between the nearest points of two rectangles, in a type that holds the
// square of any 32-bit distance.
double SquaredDistance(const Rect& a, const Rect& b) {
  const double dx = static_cast<double>(Gap(a.left, a.right, b.left, b.right));
  const double dy = static_cast<double>(Gap(a.top, a.bottom, b.top, b.bottom));
  return dx * dx + dy * dy;
}

int32_t KeepInsideOneAxis(int32_t wanted, int32_t size, int32_t low, int32_t high) {
  const int64_t lastStart = int64_t{high} - size;
  int64_t start = std::min<int64_t>(wanted, lastStart);
  start = std::max<int64_t>(start, low);
  return static_cast<int32_t>(start);
}

}  // namespace

Rect VirtualScreenOf(std::span<const MonitorAreas> monitors) {
  if (monitors.empty()) return Rect{};
  Rect all = monitors.front().monitor;
  for (const MonitorAreas& m : monitors.subspan(1)) {
    all.left = std::min(all.left, m.monitor.left);
    all.top = std::min(all.top, m.monitor.top);
    all.right = std::max(all.right, m.monitor.right);
    all.bottom = std::max(all.bottom, m.monitor.bottom);
  }
  return all;
}

Rect GrabClip(const Rect& screenArea) {
  return IntersectRects(screenArea, Rect{-kClipLimit, -kClipLimit, kClipLimit - 1, kClipLimit - 1});
}

Point ScreenToPicture(Point screen, const Rect& grabbed) {
  return Point{screen.x - grabbed.left, screen.y - grabbed.top};
}

Rect ScreenToPicture(const Rect& screen, const Rect& grabbed) {
  return OffsetRectBy(screen, -grabbed.left, -grabbed.top);
}

std::optional<size_t> ChooseMonitor(const Rect& window, std::span<const MonitorAreas> monitors) {
  std::optional<size_t> best;
  int64_t bestOverlap = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t overlap = OverlapArea(window, monitors[i].monitor);
    if (overlap > bestOverlap) {
      best = i;
      bestOverlap = overlap;
    }
  }
  if (best) return best;
  // An empty window (a point) meets no monitor either: it goes to the nearest as well.
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < monitors.size(); ++i) {
    const double distance = SquaredDistance(NormalizeRect(window), monitors[i].monitor);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

Point KeepInside(Point wanted, int32_t width, int32_t height, const Rect& area) {
  return Point{KeepInsideOneAxis(wanted.x, std::max(width, 0), area.left, area.right),
               KeepInsideOneAxis(wanted.y, std::max(height, 0), area.top, area.bottom)};
}
