#pragma once
// Turning what the screen shows of a window into a bitmap the program owns.

#include <windows.h>

#include "geometry/Rect.h"
#include "ui/Handles.h"

// Copies the on-screen pixels of `target` (a top-level window, or the desktop window for the
// whole virtual screen, every monitor included) into a new display-compatible bitmap, with the
// system palette on a palette display, and draws the current cursor into it when `drawCursor`
// is 1. Whatever `bitmap` and `palette` held before is deleted first. Returns whether the pixel
// copy worked.
//
// The bitmap has the size of the target's bounds; the part of them on the virtual screen lands
// in its top-left corner. Pixels, cursor and control rectangles share one origin: the top-left
// corner of what was grabbed, so a desktop picture starts at the virtual screen's corner and a
// window across two monitors is grabbed whole.
bool GrabWindow(HWND target, GdiBitmap& bitmap, GdiPalette& palette, int drawCursor);

// Copies the screen rectangle `area` (screen coordinates, inside the virtual screen) as the
// screen shows it, every window in it included, into a new display-compatible bitmap of the
// rectangle's size, with the palette and cursor as GrabWindow. For a window together with its
// pop-ups, which are windows of their own.
bool GrabScreenRect(const Rect& area, GdiBitmap& bitmap, GdiPalette& palette, int drawCursor);
