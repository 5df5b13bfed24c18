#pragma once
// A memory DC with a bitmap compatible with a window's DC, kept between paints: a window that
// stretches its picture off-screen first would otherwise create (and first-touch the pages of)
// a bitmap the size of its client area on every paint.

#include <windows.h>

#include "ui/Handles.h"

class OffscreenSurface {
 public:
  OffscreenSurface() = default;
  ~OffscreenSurface() { Release(); }
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  // A DC to draw `width` x `height` pixels into at its origin, holding a bitmap compatible
  // with `target`; null when none can be made. The bitmap only grows, so paints of parts of
  // a window reuse the one made for the whole; it is made anew when the target's pixel
  // format changes (a display mode change).
  HDC Prepare(HDC target, int width, int height);
  // Frees the bitmap and the DC (the window was resized or goes away).
  void Release();

 private:
  GdiBitmap bitmap_;
  MemoryDc dc_;
  HGDIOBJ originalBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  int planes_ = 0;
};
