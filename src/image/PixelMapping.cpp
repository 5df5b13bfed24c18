/*
 * Fills in the coefficients for PixelMapping::SourceOf: result size, x row, y row. A reversed axis
 * pairs factor -1 with offset size - 1.
 */
#include "image/PixelMapping.h"

PixelMapping MirrorMapping(int32_t width, int32_t height) {
  return {width, height, -1, 0, width - 1, 0, 1, 0};
}

PixelMapping FlipMapping(int32_t width, int32_t height) {
  return {width, height, 1, 0, 0, 0, -1, height - 1};
}

// A refused angle leaves `mapping` as it was.
bool RotationMapping(int32_t width, int32_t height, int angle, PixelMapping& mapping) {
  switch (angle) {
    case -90: mapping = {height, width, 0, 1, 0, -1, 0, height - 1}; return true;
    case 90: mapping = {height, width, 0, -1, width - 1, 1, 0, 0}; return true;
    case 180: mapping = {width, height, -1, 0, width - 1, 0, -1, height - 1}; return true;
    default: return false;
  }
}
