#include "app/FramePlacement.h"

#include <algorithm>

Rect MainFramePlacement(const Rect& screenArea, const Rect& saved) {
  const Rect onScreen = IntersectRects(screenArea, saved);
  if (onScreen.IsEmpty()) return kDefaultMainFrame;
  return onScreen;
}

Point SelectionFramePosition(Point saved, int32_t screenWidth, int32_t screenHeight) {
  Point p{std::max(saved.x, 0), std::max(saved.y, 0)};
  if (p.x >= screenWidth) p.x = screenWidth;
  if (p.y >= screenHeight) p.y = screenHeight;
  return p;
}
