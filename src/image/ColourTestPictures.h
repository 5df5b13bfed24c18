#pragma once
// Test-only: 24-bit pictures written as colours, and their pixels read back as colours.

#include <array>
#include <cstdint>
#include <vector>

#include "image/DibTestPictures.h"

using Colour = std::array<int, 3>;  // red, green, blue

// A 24-bit picture from its lines of colours, top line first; bottom-up unless topDown.
inline PackedDib Picture24(const std::vector<std::vector<Colour>>& lines, bool topDown = false) {
  const int32_t width = int32_t(lines[0].size());
  const int32_t height = int32_t(lines.size());
  const size_t rowBytes = size_t(DibRowBytes(width, 24));
  std::vector<uint8_t> rows(rowBytes * lines.size(), 0);
  for (size_t y = 0; y < lines.size(); ++y) {
    const size_t memoryRow = topDown ? y : lines.size() - 1 - y;
    for (size_t x = 0; x < lines[y].size(); ++x) {
      uint8_t* p = &rows[memoryRow * rowBytes + 3 * x];
      p[0] = uint8_t(lines[y][x][2]);
      p[1] = uint8_t(lines[y][x][1]);
      p[2] = uint8_t(lines[y][x][0]);
    }
  }
  return MakeTestDib(width, topDown ? -height : height, 24, kBiRgb, rows);
}

// Pixel (x, y), y from the top, of a 24-bit picture.
inline Colour Pixel24(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return {-1, -1, -1};
  const uint8_t* p = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes + 3 * x;
  return {p[2], p[1], p[0]};
}
