#pragma once
// Test-only: seeded random pictures of every format of the model, well formed (bits after the
// last pixel of a row and the row padding zero).

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "image/Bytes.h"
#include "image/PackedDib.h"

struct PictureFormat {
  const char* name;
  uint16_t bits;
  uint32_t compression;
  std::array<uint32_t, 3> masks;  // red, green, blue; used with BI_BITFIELDS
};

// Colour values that sit on bucket and cell edges and on the standard colours, so that ties and
// exact matches are common.
inline uint8_t EdgeyChannel(std::mt19937& rng) {
  static constexpr uint8_t kValues[] = {0,   1,   7,   8,   15,  16,  17,  63,  64,  100, 127,
                                        128, 129, 191, 192, 200, 239, 240, 247, 248, 250, 255};
  if (rng() % 3 == 0) return static_cast<uint8_t>(rng());
  return kValues[rng() % std::size(kValues)];
}

// Fills rows with random bytes, then clears what a sound block keeps zero.
inline void FillRandomRows(std::mt19937& rng, PackedDib& dib, bool edgeyColours) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return;
  const size_t usedBits = size_t(l.width) * size_t(l.bitCount);
  for (uint32_t row = 0; row < l.height; ++row) {
    uint8_t* p = dib.data() + l.pixelOffset + row * l.rowBytes;
    for (size_t i = 0; i < l.rowBytes; ++i) {
      const size_t bit = i * 8;
      uint8_t v = edgeyColours ? EdgeyChannel(rng) : static_cast<uint8_t>(rng());
      if (bit >= usedBits)
        v = 0;
      else if (bit + 8 > usedBits)
        v = static_cast<uint8_t>(v & (0xFF00u >> (usedBits - bit)));
      p[i] = v;
    }
  }
}

inline PackedDib MakeRandomPicture(std::mt19937& rng, const PictureFormat& f, int32_t width,
                                   int32_t height, bool edgeyColours = false) {
  DibHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = f.bits;
  h.compression = f.compression;
  h.xPelsPerMeter = 2835;
  h.yPelsPerMeter = 3780;
  std::vector<uint8_t> table(size_t(4 * std::max(0, DibColorCount(h))));
  if (f.compression == kBiBitfields && (f.bits == 16 || f.bits == 32)) {
    for (int i = 0; i < 3; ++i) StoreU32(table.data() + 4 * i, f.masks[size_t(i)]);
  } else {
    for (size_t i = 0; i < table.size(); ++i) {
      table[i] = i % 4 == 3 ? 0 : (edgeyColours ? EdgeyChannel(rng) : uint8_t(rng()));
    }
  }
  PackedDib dib;
  DibLayout layout;
  if (!DibAllocate(h, table.empty() ? nullptr : table.data(), dib, layout, true)) return dib;
  FillRandomRows(rng, dib, edgeyColours);
  return dib;
}

// Every format the kernels take, with the mask layouts worth telling apart.
inline const std::vector<PictureFormat>& AllPictureFormats() {
  static const std::vector<PictureFormat> formats = {
      {"1 bit", 1, kBiRgb, {}},
      {"4 bits", 4, kBiRgb, {}},
      {"8 bits", 8, kBiRgb, {}},
      {"16 bits 5-5-5", 16, kBiRgb, {}},
      {"16 bits 5-6-5 bitfields", 16, kBiBitfields, {0xF800, 0x7E0, 0x1F}},
      {"16 bits 4-4-4 bitfields", 16, kBiBitfields, {0xF00, 0xF0, 0xF}},
      {"16 bits masks with gaps", 16, kBiBitfields, {0xA00A, 0x0550, 0x0005}},
      {"24 bits", 24, kBiRgb, {}},
      {"32 bits 8-8-8", 32, kBiRgb, {}},
      {"32 bits 8-8-8 bitfields", 32, kBiBitfields, {0xFF0000, 0xFF00, 0xFF}},
      {"32 bits 10-10-10 bitfields", 32, kBiBitfields, {0x3FF00000, 0xFFC00, 0x3FF}},
      {"32 bits blue-first bitfields", 32, kBiBitfields, {0xFF, 0xFF00, 0xFF000000}},
      {"32 bits wide mask and no blue", 32, kBiBitfields, {0xFFFFFFFF, 0xFFF000, 0}},
  };
  return formats;
}
