#pragma once
// Where the main frame opens, from the saved position and the screen area, so that a frame
// saved off the screen comes back onto it.

#include <cstdint>

#include "geometry/Rect.h"

inline constexpr Rect kDefaultMainFrame{0, 0, 640, 480};

// The saved frame rectangle cut to the screen area; kDefaultMainFrame when nothing of it is
// on the screen area.
Rect MainFramePlacement(const Rect& screenArea, const Rect& saved);

