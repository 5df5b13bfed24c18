#pragma once
// Where the program grabs, records and places windows.

#include <windows.h>

// (0, 0, W, H): the virtual screen's size on NT 5 and later, else the primary screen's. It
// always starts at (0, 0), whatever the virtual screen's real origin, so monitors left of or
// above the primary one fall outside it.
RECT GetScreenArea();

// The window's extended frame bounds as the desktop window manager reports them (without the
// invisible resizing borders). Where the window manager cannot tell (no composition, or Wine),
// the window rectangle stands in for them, so callers never see an undefined rectangle.
RECT GetFrameBounds(HWND window);
