// Keeping the off-screen bitmap between paints.
#include "ui/OffscreenSurface.h"

#include <algorithm>

// Hands out the cached DC while the request fits and the pixel format matches, and otherwise
// builds a new pair. Members are set only once everything has succeeded, so a failure leaves the
// surface empty and the next call tries again.
HDC OffscreenSurface::Prepare(HDC target, int width, int height) {
  if (target == nullptr || width <= 0 || height <= 0) return nullptr;
  const int bitsPerPixel = GetDeviceCaps(target, BITSPIXEL);
  const int planes = GetDeviceCaps(target, PLANES);
  if (dc_ && (bitsPerPixel != bitsPerPixel_ || planes != planes_)) Release();
  if (dc_ && width <= width_ && height <= height_) return dc_.get();

  // Each side grows separately: 800 x 200 held and 300 x 600 wanted gives 800 x 600.
  const int newWidth = std::max(width, width_);
  const int newHeight = std::max(height, height_);
  Release();
  MemoryDc dc(CreateCompatibleDC(target));
  GdiBitmap bitmap(CreateCompatibleBitmap(target, newWidth, newHeight));
  if (!dc || !bitmap) return nullptr;
  const HGDIOBJ original = SelectObject(dc.get(), bitmap.get());
  if (original == nullptr || original == HGDI_ERROR) return nullptr;
  bitmap_ = std::move(bitmap);
  dc_ = std::move(dc);
  originalBitmap_ = original;
  width_ = newWidth;
  height_ = newHeight;
  bitsPerPixel_ = bitsPerPixel;
  planes_ = planes;
  return dc_.get();
}

void OffscreenSurface::Release() {
  // A bitmap cannot be deleted while it is selected into a DC.
  if (dc_ && originalBitmap_ != nullptr) SelectObject(dc_.get(), originalBitmap_);
  originalBitmap_ = nullptr;
  dc_.reset();
  bitmap_.reset();
  width_ = height_ = bitsPerPixel_ = planes_ = 0;
}
