#pragma once
// The geometric transforms as one rule: where each pixel of the result comes from. The source
// pixel is an affine function of the result pixel, both counted from the top-left corner of
// their picture, so one copy routine serves mirror, flip and every turn.

#include <cstdint>

#include "geometry/Rect.h"

struct PixelMapping {
  int32_t width = 0;  // of the result
  int32_t height = 0;
  // source x = xFromX * X + xFromY * Y + xOffset, source y = yFromX * X + yFromY * Y + yOffset
  int32_t xFromX = 1, xFromY = 0, xOffset = 0;
  int32_t yFromX = 0, yFromY = 1, yOffset = 0;

  Point SourceOf(int32_t x, int32_t y) const {
    return {static_cast<int32_t>(int64_t{xFromX} * x + int64_t{xFromY} * y + xOffset),
            static_cast<int32_t>(int64_t{yFromX} * x + int64_t{yFromY} * y + yOffset)};
  }
};

// For a source of width x height pixels (both positive or zero):
// left to right: (X, Y) <- (width - 1 - X, Y)
PixelMapping MirrorMapping(int32_t width, int32_t height);
// top to bottom: (X, Y) <- (X, height - 1 - Y)
PixelMapping FlipMapping(int32_t width, int32_t height);
// angle -90 (clockwise): (X, Y) <- (Y, height - 1 - X), the result height wide and width high;
// angle 90 (counter-clockwise): (X, Y) <- (width - 1 - Y, X), likewise;
// angle 180: (X, Y) <- (width - 1 - X, height - 1 - Y).
// False for any other angle.
bool RotationMapping(int32_t width, int32_t height, int angle, PixelMapping& mapping);
