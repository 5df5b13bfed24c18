/*
 * Intersects the saved rectangle with the screen area, replacing an empty result by
 * kDefaultMainFrame.
 */
#include "app/FramePlacement.h"

#include <algorithm>

Rect MainFramePlacement(const Rect& screenArea, const Rect& saved) {
  const Rect onScreen = IntersectRects(screenArea, saved);
  if (onScreen.IsEmpty()) return kDefaultMainFrame;
  return onScreen;
}
