#pragma once
// Small hand-made pictures for the tests of the image routines.

#include <cstdint>
#include <vector>

#include "image/PackedDib.h"

// A block of the given format whose pixel rows hold `rows` (memory order, each row already
// padded) and whose colour table or masks are `table` (DibColorCount entries of 4 bytes, or
// empty for zeros).
inline PackedDib MakeTestDib(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                             const std::vector<uint8_t>& rows,
                             const std::vector<uint8_t>& table = {}) {
  DibHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = bits;
  h.compression = compression;
  h.xPelsPerMeter = 3780;
  h.yPelsPerMeter = 3780;
  PackedDib dib;
  DibLayout layout;
  if (!DibAllocate(h, table.empty() ? nullptr : table.data(), dib, layout, true)) return dib;
  for (size_t i = 0; i < rows.size() && i < layout.imageBytes; ++i) {
    dib.data()[layout.pixelOffset + i] = rows[i];
  }
  return dib;
}

inline std::vector<uint8_t> DibPixelBytes(const PackedDib& dib) {
  DibLayout layout;
  if (!DibLayoutOf(dib, layout)) return {};
  return {dib.data() + layout.pixelOffset, dib.data() + layout.totalBytes};
}
