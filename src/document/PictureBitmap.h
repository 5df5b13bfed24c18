#pragma once
// A picture as GDI holds it: the bitmap (a DIB section or a display-compatible bitmap) and the
// logical palette that goes with its colours on a palette display. The two travel together,
// so a bitmap is never drawn or read with another picture's palette.

#include <windows.h>

#include "geometry/Rect.h"
#include "ui/Handles.h"

struct PictureBitmap {
  GdiBitmap bitmap;
  GdiPalette palette;  // null unless the display uses palettes and the picture has colours

  explicit operator bool() const { return bool(bitmap); }
  void reset() {
    bitmap.reset();
    palette.reset();
  }
  // (0, 0, width, height); empty without a bitmap.
  Rect Bounds() const {
    BITMAP bm{};
    if (!bitmap || GetObjectW(bitmap.get(), sizeof(bm), &bm) == 0) return Rect{};
    return Rect{0, 0, bm.bmWidth, bm.bmHeight};
  }
};
