#pragma once
// Test-only: pictures to draw marks on, and reading their colours back.

#include <cstdint>
#include <random>
#include <vector>

#include "image/DibTestPictures.h"
#include "image/PackedDib.h"
#include "image/RandomPictures.h"
#include "marks/Marks.h"

// A 24- or 32-bit picture (8-8-8) of one colour, or of seeded random colours when `rng` is
// given.
inline PackedDib MarkTestPicture(int32_t width, int32_t height, int bits, bool topDown,
                                 MarkColor color, std::mt19937* rng = nullptr) {
  const size_t rowBytes = size_t(DibRowBytes(width, bits));
  std::vector<uint8_t> rows(rowBytes * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = rows.data() + size_t(y) * rowBytes + size_t(x) * size_t(bits / 8);
      if (rng != nullptr)
        color = MarkColor{uint8_t((*rng)()), uint8_t((*rng)()), uint8_t((*rng)())};
      p[0] = color.blue;
      p[1] = color.green;
      p[2] = color.red;
    }
  }
  return MakeTestDib(width, topDown ? -height : height, uint16_t(bits), kBiRgb, rows);
}

inline PackedDib CopyOf(const PackedDib& dib) {
  PackedDib copy;
  if (!copy.Assign(dib.data(), dib.size())) copy.Reset();
  return copy;
}

// The colour of pixel (x, y), y from the top, of a 24- or 32-bit 8-8-8 picture.
inline MarkColor ColorAt(const PackedDib& dib, int32_t x, int32_t y) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return {};
  const uint8_t* p = dib.data() + l.pixelOffset + l.MemoryRowOf(uint32_t(y)) * l.rowBytes +
                     size_t(x) * size_t(l.bitCount / 8);
  return MarkColor{p[2], p[1], p[0]};
}

// Every pixel's colour, top line first.
inline std::vector<MarkColor> ColorsOf(const PackedDib& dib) {
  DibLayout l;
  std::vector<MarkColor> out;
  if (!DibLayoutOf(dib, l)) return out;
  for (int32_t y = 0; y < int32_t(l.height); ++y) {
    for (int32_t x = 0; x < l.width; ++x) out.push_back(ColorAt(dib, x, y));
  }
  return out;
}

inline Mark MarkOn(MarkKind kind, std::vector<Rect> rects) {
  Mark mark = DefaultMark(kind);
  for (const Rect& r : rects) mark.targets.push_back(MarkTarget{r, -1});
  return mark;
}
