#pragma once
// The texts of the status-bar read-outs: size and corners of the range or control, the
// colour under the pointer, and the size a BMP file of the selection would have.

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/Rect.h"

// "100x50"; empty for an empty rectangle.
std::string DimensionsText(const Rect& r);

// "(10,20)-(110,70)"; empty for an empty rectangle.
std::string CoordinatesText(const Rect& r);

// "RGB(255,0,0)" from a COLORREF (red in the low byte); empty for a negative value, which
// stands for no colour.
std::string PixelColorText(int32_t color);

// What the platform says of the current bitmap.
struct BitmapDescription {
  int32_t width = 0;       // pixels
  int32_t widthBytes = 0;  // bytes per row
  int bitsPerPixel = 0;
};

// Bytes of a BMP file of `sizeRect` cut from the bitmap: the rows scaled from the bitmap's
// own row length, the two headers and the colour table. Empty for a bitmap without width.
std::optional<int64_t> BmpFileSizeOf(const BitmapDescription& bitmap, const Rect& sizeRect);

// "301KB"; empty without a bitmap.
std::string FileSizeText(const std::optional<BitmapDescription>& bitmap, const Rect& sizeRect);
