/*
 * Computes each image operation one pixel at a time, as the expected result for comparison with
 * the real kernels. An operation reads the source's header and layout through Read, then moves
 * pixels as raw values with RawPixel and PutRawPixel, so bit order and byte order are settled in
 * those two places. Conversions and geometric operations write a new block obtained from NewBlock,
 * while the tone operations change the given block itself. Row padding is never written here, so
 * in a new block it stays as the allocation left it.
 */
#include "image/ReferenceKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/Bytes.h"

namespace reference {
namespace {

struct Picture {
  DibHeader header;
  DibLayout layout;
  const uint8_t* block;
};

// The layout check comes first, so the header is read only from a block that passed it. The
// picture borrows dib's memory and is usable only while that block keeps it.
bool Read(const PackedDib& dib, Picture& p) {
  if (!DibLayoutOf(dib, p.layout)) return false;
  p.header = ReadDibHeader(dib.data());
  p.block = dib.data();
  return true;
}

// Counts rows as they lie in memory, whichever way up the picture is; LineOf does the translation
// from picture lines.
const uint8_t* MemoryRow(const uint8_t* block, const DibLayout& l, uint32_t memoryRow) {
  return block + l.pixelOffset + size_t(memoryRow) * l.rowBytes;
}

// Raw value of pixel x in a memory row: an index, a 16/32-bit word, or blue|green<<8|red<<16.
uint32_t RawPixel(const uint8_t* row, int bits, uint32_t x) {
  switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5. With 4 bits
    // the even pixel is likewise the high half.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
    case 8: return row[x];
    case 16: return LoadU16(row + 2 * x);
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | uint32_t(row[3 * x + 2]) << 16;
    default: return LoadU32(row + 4 * x);
  }
}

// Below 8 bits a byte is shared, so the neighbouring pixels' bits are kept. For 4 bits v must be
// at most 15, because an odd pixel ORs it in unmasked.
void PutRawPixel(uint8_t* row, int bits, uint32_t x, uint32_t v) {
  switch (bits) {
    case 1: {
      const uint8_t bit = uint8_t(0x80 >> (x % 8));
      row[x / 8] = uint8_t(v ? row[x / 8] | bit : row[x / 8] & ~bit);
      break;
    }
    case 4:
      if (x % 2 == 0) {
        row[x / 2] = uint8_t((row[x / 2] & 0x0F) | (v << 4));
      } else {
        row[x / 2] = uint8_t((row[x / 2] & 0xF0) | v);
      }
      break;
    case 8: row[x] = uint8_t(v); break;
    case 16: StoreU16(row + 2 * x, uint16_t(v)); break;
    case 24:
      row[3 * x] = uint8_t(v);
      row[3 * x + 1] = uint8_t(v >> 8);
      row[3 * x + 2] = uint8_t(v >> 16);
      break;
    default: StoreU32(row + 4 * x, v); break;
  }
}

struct Masks {
  uint32_t mask[3];  // red, green, blue
};

// Three table entries mean that channel masks follow the 40-byte header; otherwise the standard
// 5-5-5 or 8-8-8 layout applies. Callers use the result only for 16 and 32 bits.
Masks MasksOf(const Picture& p) {
  if (p.layout.colorCount == 3) {
    const uint8_t* m = p.block + 40;
    return {{LoadU32(m), LoadU32(m + 4), LoadU32(m + 8)}};
  }
  if (p.layout.bitCount == 16) return {{0x7C00, 0x3E0, 0x1F}};
  return {{0xFF0000, 0xFF00, 0xFF}};
}

// Position of the lowest set bit, 5 for 0x7E0. An empty mask returns 32 as a marker, since the
// loop would find no bit to stop at.
int Shift(uint32_t mask) {
  if (mask == 0) return 32;
  int s = 0;
  while (((mask >> s) & 1) == 0) ++s;
  return s;
}

// Number of values the channel can hold: 0x7E0 gives 63 + 1 = 64. A full 32-bit mask gives 2^32,
// hence the 64-bit result; an empty mask gives 1.
uint64_t Levels(uint32_t mask) {
  const int s = Shift(mask);
  return (s == 32 ? 0 : uint64_t(mask >> s)) + 1;
}

// Scales a channel to 0..255, rounding down, with the highest value forced to 255: of 32 levels,
// 30 gives 240 and 31 gives 255, not 248. An empty mask has one level, which is also its highest,
// so that channel reads as 255.
int Expand(uint32_t pixel, uint32_t mask) {
  const int s = Shift(mask);
  const uint64_t v = s == 32 ? 0 : (pixel & mask) >> s;
  const uint64_t levels = Levels(mask);
  if (v == levels - 1) return 255;
  return int(v * 256 / levels);
}

// Scales back, rounding down: 255 gives 31 of 32 levels, but 1020 of 1024. The final mask drops
// bits that fall into gaps of a mask that is not contiguous.
uint32_t Pack(int value, uint32_t mask) {
  const int s = Shift(mask);
  if (s == 32) return 0;
  return uint32_t((uint64_t(value) * Levels(mask) / 256) << s) & mask;
}

// Header of a new block derived from `from`: sizes filled in, table copied or zero.
bool NewBlock(DibHeader header, const uint8_t* table, PackedDib& out, DibLayout& layout) {
  return DibAllocate(header, table, out, layout, true);
}

// Picture coordinates (y from the top) to a pixel pointer's row.
const uint8_t* LineOf(const Picture& p, uint32_t y) {
  return MemoryRow(p.block, p.layout, p.layout.topDown ? y : p.layout.height - 1 - y);
}

}  // namespace

// The new header keeps the source's signed height, so both blocks run the same way up and memory
// row n of one matches memory row n of the other.
bool To24Bits(const PackedDib& block, PackedDib& out) {
  Picture p;
  if (!Read(block, p)) return false;
  DibHeader h = p.header;
  h.bitCount = 24;
  h.compression = kBiRgb;
  DibLayout l;
  if (!NewBlock(h, nullptr, out, l)) return false;
  const Masks m = MasksOf(p);
  for (uint32_t row = 0; row < p.layout.height; ++row) {
    const uint8_t* in = MemoryRow(p.block, p.layout, row);
    uint8_t* o = out.data() + l.pixelOffset + row * l.rowBytes;
    for (uint32_t x = 0; x < uint32_t(p.layout.width); ++x) {
      const uint32_t v = RawPixel(in, p.layout.bitCount, x);
      int r, g, b;
      if (p.layout.bitCount <= 8) {
        // The colour table starts right after the 40-byte header, blue first in each entry.
        const uint8_t* e = p.block + 40 + 4 * v;
        b = e[0], g = e[1], r = e[2];
      } else if (p.layout.bitCount == 24) {
        b = int(v & 0xFF), g = int(v >> 8 & 0xFF), r = int(v >> 16);
      } else {
        r = Expand(v, m.mask[0]), g = Expand(v, m.mask[1]), b = Expand(v, m.mask[2]);
      }
      PutRawPixel(o, 24, x, uint32_t(b | g << 8 | r << 16));
    }
  }
  return true;
}

// Distance is the sum of the three channel differences, at most 765, so the first entry always
// beats the starting 1000. The strict comparison lets the lowest index win a tie: (4, 0, 0) lies 4
// from both (0, 0, 0) and (8, 0, 0) and takes whichever comes first. An empty table gives 0.
int NearestColor(int red, int green, int blue, const std::vector<uint8_t>& table) {
  int best = 0, bestDistance = 1000;
  for (size_t i = 0; i < table.size() / 4; ++i) {
    const int d = std::abs(red - table[4 * i + 2]) + std::abs(green - table[4 * i + 1]) +
                  std::abs(blue - table[4 * i]);
    if (d == 0) return int(i);
    if (d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

bool PopularityPalette(const PackedDib& block24, int count, std::vector<uint8_t>& table) {
  Picture p;
  // A refusal returns before the table is touched, so the caller's old contents remain.
  if (!Read(block24, p) || p.layout.bitCount != 24 || count < 1 || count > 256) return false;
  const int s = count <= 16 ? 16 : 8;
  const int L = 256 / s;
  std::vector<uint32_t> counts(size_t(L * L * L));
  for (uint32_t row = 0; row < p.layout.height; ++row) {
    const uint8_t* in = MemoryRow(p.block, p.layout, row);
    for (int32_t x = 0; x < p.layout.width; ++x) {
      const uint8_t* px = in + 3 * x;
      // Red is the most significant digit in base L. With s = 8, (200, 100, 50) has levels 25, 12
      // and 6 and counts in bucket (25 x 32 + 12) x 32 + 6 = 25990.
      ++counts[size_t((px[2] / s * L + px[1] / s) * L + px[0] / s)];
    }
  }
  std::vector<int> order(counts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Comparing indices on equal counts makes the order total, so std::sort, which is not stable,
  // still has only one possible result.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return counts[size_t(a)] != counts[size_t(b)] ? counts[size_t(a)] > counts[size_t(b)] : a < b;
  });
  const auto rep = [&](int level) { return level == L - 1 ? 255 : level * s; };
  table.assign(size_t(4 * count), 0);
  for (int i = 0; i < count; ++i) {
    // There are at least 4096 buckets, so even 256 entries find one each. The divisions below undo
    // the bucket index, blue being its lowest digit.
    const int bucket = order[size_t(i)];
    table[size_t(4 * i)] = uint8_t(rep(bucket % L));
    table[size_t(4 * i + 1)] = uint8_t(rep(bucket / L % L));
    table[size_t(4 * i + 2)] = uint8_t(rep(bucket / L / L));
  }
  return true;
}

bool ToIndexed(const PackedDib& block24, const std::vector<uint8_t>& palette, int bits,
               PackedDib& out) {
  Picture p;
  if (bits != 1 && bits != 4 && bits != 8) return false;
  if (!Read(block24, p) || p.layout.bitCount != 24) return false;
  const size_t n = size_t(1) << bits;
  std::vector<uint8_t> table = palette;
  if (table.empty() && !PopularityPalette(block24, int(n), table)) return false;
  // The exact size also bounds every index found later to n - 1, which fits the pixel width.
  if (table.size() != 4 * n) return false;
  DibHeader h = p.header;
  h.bitCount = uint16_t(bits);
  h.compression = kBiRgb;
  DibLayout l;
  if (!NewBlock(h, table.data(), out, l)) return false;
  // A run of equal colours searches the table once. Starting with black and its true index makes
  // the comparison valid from the first pixel on.
  uint32_t cached = 0;
  int cachedIndex = NearestColor(0, 0, 0, table);
  for (uint32_t row = 0; row < p.layout.height; ++row) {
    const uint8_t* in = MemoryRow(p.block, p.layout, row);
    uint8_t* o = out.data() + l.pixelOffset + row * l.rowBytes;
    for (uint32_t x = 0; x < uint32_t(p.layout.width); ++x) {
      const uint32_t colour = RawPixel(in, 24, x);
      if (colour != cached) {
        cached = colour;
        cachedIndex =
            NearestColor(int(colour >> 16), int(colour >> 8 & 0xFF), int(colour & 0xFF), table);
      }
      PutRawPixel(o, bits, x, uint32_t(cachedIndex));
    }
  }
  return true;
}

bool ToDirect(const PackedDib& block24, int bits, PackedDib& out) {
  Picture p;
  if (bits != 16 && bits != 24 && bits != 32) return false;
  if (!Read(block24, p) || p.layout.bitCount != 24) return false;
  DibHeader h = p.header;
  h.bitCount = uint16_t(bits);
  h.compression = kBiRgb;
  DibLayout l;
  if (!NewBlock(h, nullptr, out, l)) return false;
  for (uint32_t row = 0; row < p.layout.height; ++row) {
    const uint8_t* in = MemoryRow(p.block, p.layout, row);
    uint8_t* o = out.data() + l.pixelOffset + row * l.rowBytes;
    for (uint32_t x = 0; x < uint32_t(p.layout.width); ++x) {
      const uint32_t c = RawPixel(in, 24, x);
      const uint32_t b = c & 0xFF, g = c >> 8 & 0xFF, r = c >> 16;
      if (bits == 16) {
        // Each channel keeps its top five bits: (200, 100, 50) becomes 25, 12 and 6, packed as
        // 0x6586.
        PutRawPixel(o, 16, x, (r * 32 / 256) << 10 | (g * 32 / 256) << 5 | (b * 32 / 256));
      } else {
        // The raw 24-bit value has a zero top byte, so at 32 bits the fourth byte of each pixel is
        // zero.
        PutRawPixel(o, bits, x, c);
      }
    }
  }
  return true;
}

namespace {

// Applies rule to the colours of the block itself. Up to 8 bits only the colour table changes and
// the pixel indices stay; otherwise each pixel is read, changed and written back before the next.
template <typename ChannelRule>
bool ToneInPlace(PackedDib& block, ChannelRule rule) {
  Picture p;
  if (!Read(block, p)) return false;
  if (p.layout.bitCount <= 8) {
    for (int i = 0; i < p.layout.colorCount; ++i) {
      uint8_t* e = block.data() + 40 + 4 * i;
      int b = e[0], g = e[1], r = e[2];
      rule(r, g, b);
      e[0] = uint8_t(b), e[1] = uint8_t(g), e[2] = uint8_t(r);
    }
    return true;
  }
  const Masks m = MasksOf(p);
  for (uint32_t row = 0; row < p.layout.height; ++row) {
    uint8_t* line = block.data() + p.layout.pixelOffset + row * p.layout.rowBytes;
    for (uint32_t x = 0; x < uint32_t(p.layout.width); ++x) {
      const uint32_t v = RawPixel(line, p.layout.bitCount, x);
      int r, g, b;
      if (p.layout.bitCount == 24) {
        b = int(v & 0xFF), g = int(v >> 8 & 0xFF), r = int(v >> 16);
        rule(r, g, b);
        PutRawPixel(line, 24, x, uint32_t(b | g << 8 | r << 16));
      } else {
        r = Expand(v, m.mask[0]), g = Expand(v, m.mask[1]), b = Expand(v, m.mask[2]);
        rule(r, g, b);
        // Bits outside the three masks come out zero. For a 5-bit channel, the negative of 30 goes
        // 240, 15, 1.
        PutRawPixel(line, p.layout.bitCount, x,
                    Pack(r, m.mask[0]) | Pack(g, m.mask[1]) | Pack(b, m.mask[2]));
      }
    }
  }
  return true;
}

}  // namespace

bool Greyscale(PackedDib& block) {
  // The average rounds down, so (200, 100, 50) becomes 116; it is formed before any channel is
  // overwritten.
  return ToneInPlace(block, [](int& r, int& g, int& b) { r = g = b = (r + g + b) / 3; });
}

bool Negative(PackedDib& block) {
  return ToneInPlace(block, [](int& r, int& g, int& b) { r = 255 - r, g = 255 - g, b = 255 - b; });
}

namespace {

// Fills every pixel (X, Y) of a new newWidth x newHeight block from source pixel source(X, Y).
template <typename SourceOf>
bool Geometric(const PackedDib& block, int32_t newWidth, int32_t newHeight, PackedDib& out,
               SourceOf source) {
  Picture p;
  if (!Read(block, p)) return false;
  DibHeader h = p.header;
  h.width = newWidth;
  // The sign carries the row order, so the result runs the same way up as the source.
  h.height = p.layout.topDown ? -newHeight : newHeight;
  DibLayout l;
  if (!NewBlock(h, p.block + 40, out, l)) return false;
  for (int32_t Y = 0; Y < newHeight; ++Y) {
    uint8_t* line = out.data() + l.pixelOffset + l.MemoryRowOf(uint32_t(Y)) * l.rowBytes;
    for (int32_t X = 0; X < newWidth; ++X) {
      int32_t x, y;
      source(X, Y, x, y);
      // Raw values are copied without going through colours, so indices and masked words arrive
      // unchanged. Both sides count lines from the top, which spares the source functions the row
      // order; they must return coordinates inside the source.
      PutRawPixel(line, p.layout.bitCount, uint32_t(X),
                  RawPixel(LineOf(p, uint32_t(y)), p.layout.bitCount, uint32_t(x)));
    }
  }
  return true;
}

}  // namespace

bool Mirror(const PackedDib& block, PackedDib& out) {
  DibLayout l;
  if (!DibLayoutOf(block, l)) return false;
  const int32_t W = l.width, H = int32_t(l.height);
  return Geometric(block, W, H, out,
                   [&](int32_t X, int32_t Y, int32_t& x, int32_t& y) { x = W - 1 - X, y = Y; });
}

bool Flip(const PackedDib& block, PackedDib& out) {
  DibLayout l;
  if (!DibLayoutOf(block, l)) return false;
  const int32_t W = l.width, H = int32_t(l.height);
  return Geometric(block, W, H, out,
                   [&](int32_t X, int32_t Y, int32_t& x, int32_t& y) { x = X, y = H - 1 - Y; });
}

// Quarter turns swap width and height. For a 3 x 2 source, result pixel (0, 0) comes from (0, 1),
// the bottom left, at -90, which is clockwise, and from (2, 0), the top right, at 90. Any other
// angle except 180 is refused, 0 and 270 included.
bool Rotate(const PackedDib& block, int angle, PackedDib& out) {
  DibLayout l;
  if (!DibLayoutOf(block, l)) return false;
  const int32_t W = l.width, H = int32_t(l.height);
  switch (angle) {
    case -90:
      return Geometric(block, H, W, out,
                       [&](int32_t X, int32_t Y, int32_t& x, int32_t& y) { x = Y, y = H - 1 - X; });
    case 90:
      return Geometric(block, H, W, out,
                       [&](int32_t X, int32_t Y, int32_t& x, int32_t& y) { x = W - 1 - Y, y = X; });
    case 180:
      return Geometric(block, W, H, out, [&](int32_t X, int32_t Y, int32_t& x, int32_t& y) {
        x = W - 1 - X, y = H - 1 - Y;
      });
    default: return false;
  }
}

}  // namespace reference
