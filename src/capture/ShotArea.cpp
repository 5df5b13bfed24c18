#include "capture/ShotArea.h"

#include <cstdlib>

namespace {

// Overlapping or sharing an edge; never for an empty rectangle.
bool Touch(const Rect& a, const Rect& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  }
  return sum;
}

uint64_t CaretScore(std::span<const uint32_t> look, int32_t width, int32_t height) {
  uint64_t score = 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = look.data() + size_t(y) * size_t(width);
    for (int32_t x = 1; x + 1 < width; ++x) {
      const int left = Distance(row[x], row[0]);
      const int right = Distance(row[x], row[width - 1]);
      score += uint64_t(left < right ? left : right);
    }
  }
  return score;
}

}  // namespace

std::optional<size_t> FindCoveringWindow(std::span<const StackedWindow> above, const Rect& area) {
  for (size_t i = 0; i < above.size(); ++i) {
    const StackedWindow& w = above[i];
    if (!w.visible || w.minimized || w.own) continue;
    if (!IntersectRects(w.rect, area).IsEmpty()) return i;
  }
  return std::nullopt;
}

std::vector<size_t> TouchingPopups(const Rect& window, std::span<const Rect> candidates) {
  std::vector<bool> taken(candidates.size(), false);
  std::vector<Rect> reached{window};
  // Each round takes every candidate touching something taken before; a chain of n pop-ups
  // needs n rounds at most.
  bool grew = true;
  while (grew) {
    grew = false;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (taken[i]) continue;
      for (const Rect& r : reached) {
        if (Touch(candidates[i], r)) {
          taken[i] = true;
          reached.push_back(candidates[i]);
          grew = true;
          break;
        }
      }
    }
  }
  std::vector<size_t> indices;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (taken[i]) indices.push_back(i);
  }
  return indices;
}

Rect UnionOfRects(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

Rect DifferenceBounds(std::span<const uint32_t> a, std::span<const uint32_t> b, int32_t width,
                      int32_t height) {
  if (width <= 0 || height <= 0) return Rect{};
  const size_t count = size_t(width) * size_t(height);
  if (a.size() < count || b.size() < count) return Rect{0, 0, width, height};
  Rect bounds{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      if (a[row + size_t(x)] == b[row + size_t(x)]) continue;
      bounds.left = std::min(bounds.left, x);
      bounds.right = std::max(bounds.right, x + 1);
      bounds.top = std::min(bounds.top, y);
      bounds.bottom = std::max(bounds.bottom, y + 1);
    }
  }
  return bounds.IsEmpty() ? Rect{} : bounds;
}

bool AgreeOutside(std::span<const uint32_t> a, std::span<const uint32_t> b, int32_t width,
                  int32_t height, std::span<const Rect> covered) {
  if (width <= 0 || height <= 0) return false;
  const size_t count = size_t(width) * size_t(height);
  if (a.size() < count || b.size() < count) return false;
  bool compared = false;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bool hidden = false;
      for (const Rect& r : covered) {
        hidden = hidden || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
      }
      if (hidden) continue;
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      if (a[i] != b[i]) return false;
      compared = true;
    }
  }
  return compared;
}

int CaretFreeLook(std::span<const uint32_t> first, std::span<const uint32_t> second, int32_t width,
                  int32_t height) {
  if (width < 3 || height <= 0) return 0;
  const size_t count = size_t(width) * size_t(height);
  if (first.size() < count || second.size() < count) return 0;
  return CaretScore(second, width, height) < CaretScore(first, width, height) ? 1 : 0;
}
