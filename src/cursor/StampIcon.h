#pragma once
// Stamping an image into a picture bitmap, in place.

#include <windows.h>

// Draws `icon` with its mask into `picture` (a bitmap not selected anywhere else), centred on
// picture pixel (x, y): its top-left corner goes half the platform's icon size up and left,
// (x - 16, y - 16) for 32-pixel icons. Parts outside the bitmap are cut off. No palette is
// selected, so on pictures of 8 bits or fewer the icon's colours become the nearest colours
// of the picture's own colour table. False, with the picture unchanged, when there is no icon
// or bitmap or the drawing fails.
bool StampIcon(HDC refDC, HBITMAP picture, HICON icon, int x, int y);
