#pragma once
// Where the main frame and the selection-frame window open, from the saved positions and the
// screen area, so that a window saved off the screen comes back onto it.

#include <cstdint>

#include "geometry/Rect.h"

inline constexpr Rect kDefaultMainFrame{0, 0, 640, 480};

// The saved frame rectangle cut to the screen area; kDefaultMainFrame when nothing of it is
// on the screen area.
Rect MainFramePlacement(const Rect& screenArea, const Rect& saved);

// The saved top-left corner of the selection-frame window pulled onto the primary screen:
// not left of or above 0, and not beyond its width or height.
Point SelectionFramePosition(Point saved, int32_t screenWidth, int32_t screenHeight);
