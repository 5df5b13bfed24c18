#pragma once
// Where the program grabs, records and places windows.

#include <windows.h>

#include <vector>

#include "geometry/ScreenGeometry.h"

// The virtual screen on NT 5 and later (every monitor, those left of or above the primary one
// at negative coordinates), else the primary screen from (0, 0). A desktop capture grabs it
// whole; windows wholly outside it are neither listed nor recorded.
RECT GetScreenArea();

// Every monitor with its work area, in the order the platform enumerates them; empty only when
// the platform cannot tell.
std::vector<MonitorAreas> ListMonitors();

// The window's extended frame bounds as the desktop window manager reports them (without the
// invisible resizing borders). Where the window manager cannot tell (no composition, or Wine),
// the window rectangle stands in for them, so callers never see an undefined rectangle.
RECT GetFrameBounds(HWND window);
