/*
 * Expands a block of any supported depth to 24 bits and reduces 24-bit blocks to 16, 24 or 32.
 * Both overloads of each public function share one worker, To24Bits or ToDirect, and differ only
 * in where the rows go. A worker checks the source layout, derives the new header from the old
 * one, obtains the destination rows and then fills them in memory order, clearing the padding
 * after each row. Lookup tables are built once, before the first row.
 */
#include "image/ColorConvert.h"

#include <array>
#include <cstring>
#include <vector>

#include "image/Bytes.h"
#include "image/ChannelMasks.h"
#include "image/KernelOutput.h"
#include "image/PixelRows.h"
#include "image/RowKernels.h"

namespace {

// A colour as 4 bytes (blue, green, red, anything): the 3-byte pixel is its first three.
using Bgrx = std::array<uint8_t, 4>;

// Writes `width` 3-byte pixels, pixel x being the first three bytes of colour(x). All but the
// last are stored as 4 bytes, the extra byte being overwritten by the next pixel: two moves
// fewer per pixel, and nothing is written past the row's pixels.
template <typename ColorOf>
void Write24(uint8_t* dst, int32_t width, ColorOf colour) {
  // Without this return a width of 0 would still ask for colour(-1) and store three bytes.
  if (width <= 0) return;
  // The order must be left to right, since each store spills one byte into the next pixel. Width 3
  // writes bytes 0-3, 3-6 and finally 6-8.
  for (int32_t x = 0; x + 1 < width; ++x, dst += 3) {
    const Bgrx c = colour(x);
    std::memcpy(dst, c.data(), 4);
  }
  const Bgrx last = colour(width - 1);
  std::memcpy(dst, last.data(), 3);
}

Bgrx TableEntry(const uint8_t* table, unsigned index) {
  return {table[4 * index], table[4 * index + 1], table[4 * index + 2], 0};
}

// --- Expansion to 24 bits: one row converter per source depth ------------------------------

// 1 and 4 bits: the 24 or 6 output bytes of every possible source byte, looked up whole.
template <int kBits>
class PackedIndexExpander {
 public:
  static constexpr int kPixelsPerByte = 8 / kBits;
  static constexpr int kBytesOut = 3 * kPixelsPerByte;

  // Reads 2 table entries for 1 bit and 16 for 4 bits, whichever indices the picture uses.
  explicit PackedIndexExpander(const uint8_t* table) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (int k = 0; k < kPixelsPerByte; ++k) {
        // The leftmost pixel is in the highest bits: at 4 bits, byte 0x1F gives index 1 for k = 0
        // (shift 4) and 15 for k = 1 (shift 0).
        const unsigned index = (byte >> (8 - kBits * (k + 1))) & ((1u << kBits) - 1);
        std::memcpy(&out_[byte][3 * k], &table[4 * index], 3);
      }
    }
  }

  void Row(const uint8_t* src, int32_t width, uint8_t* dst) const {
    const int32_t whole = width / kPixelsPerByte;
    for (int32_t i = 0; i < whole; ++i, dst += kBytesOut) std::memcpy(dst, out_[src[i]], kBytesOut);
    const int32_t rest = width % kPixelsPerByte;
    // A last byte that is only partly used contributes just its leading pixels: width 3 at 4 bits
    // copies 3 of the 6 bytes. Copying all of them could run past the row, and src[whole] is not
    // touched when nothing remains.
    if (rest != 0) std::memcpy(dst, out_[src[whole]], size_t(3 * rest));
  }

 private:
  uint8_t out_[256][kBytesOut];
};

// Copies all 256 entries up front, so `table` must hold 1024 bytes even if the row uses few
// colours.
void Expand8(const uint8_t* src, int32_t width, uint8_t* dst, const uint8_t* table) {
  Bgrx palette[256];
  for (unsigned i = 0; i < 256; ++i) palette[i] = TableEntry(table, i);
  Write24(dst, width, [&](int32_t x) { return palette[src[x]]; });
}

// `dst` must describe 24-bit rows of the same width and height as `src`. Returns false, with no
// row written, for a bit count that has no case below.
bool ExpandRows(const uint8_t* srcBlock, const DibLayout& src, uint8_t* dstPixels,
                const DibLayout& dst, ProgressSink* progress) {
  const uint8_t* srcPixels = srcBlock + src.pixelOffset;
  const uint8_t* table = srcBlock + kDibHeaderSize;
  const size_t used = 3 * size_t(src.width);
  // The converters fill only the `used` bytes of a row, so the padding is cleared here for all of
  // them. Row n goes to row n in memory; the copied header height keeps its meaning.
  const auto eachRow = [&](auto&& convertRow) {
    for (uint32_t row = 0; row < src.height; ++row) {
      ReportProgress(progress, row, src.height);
      uint8_t* out = dstPixels + size_t(row) * dst.rowBytes;
      convertRow(srcPixels + size_t(row) * src.rowBytes, out);
      ClearRowPadding(out, used, dst.rowBytes);
    }
  };

  switch (src.bitCount) {
    case 1: {
      const PackedIndexExpander<1> expand(table);
      eachRow([&](const uint8_t* in, uint8_t* out) { expand.Row(in, src.width, out); });
      return true;
    }
    case 4: {
      const PackedIndexExpander<4> expand(table);
      eachRow([&](const uint8_t* in, uint8_t* out) { expand.Row(in, src.width, out); });
      return true;
    }
    case 8:
      eachRow([&](const uint8_t* in, uint8_t* out) { Expand8(in, src.width, out, table); });
      return true;
    case 16: {
      // Every 16-bit value looked up once: cheaper than three channel lookups a pixel.
      const ChannelExpander channels(DibChannelMasksOf(srcBlock, src));
      std::vector<Bgrx> colours(65536);
      // The counter has to be wider than 16 bits, or it would wrap to 0 and never reach 65536.
      for (uint32_t v = 0; v < 65536; ++v) {
        Bgrx& c = colours[v];
        // Unpack hands out red, green, blue, while a Bgrx starts with blue, hence the falling
        // indices.
        channels.Unpack(v, c[2], c[1], c[0]);
      }
      eachRow([&](const uint8_t* in, uint8_t* out) {
        Write24(out, src.width, [&](int32_t x) { return colours[LoadU16(in + 2 * x)]; });
      });
      return true;
    }
    case 24:
      eachRow([&](const uint8_t* in, uint8_t* out) { std::memcpy(out, in, used); });
      return true;
    case 32: {
      const ChannelMasks masks = DibChannelMasksOf(srcBlock, src);
      // The test is on the masks, so BI_BITFIELDS blocks naming these same masks take this path as
      // well. The copied fourth byte never survives: the next pixel overwrites it, and the last
      // pixel stores only three.
      if (masks.redMask == 0xFF0000 && masks.greenMask == 0xFF00 && masks.blueMask == 0xFF) {
        // Eight bits a channel in bytes 2, 1, 0: the expansion is the identity.
        eachRow([&](const uint8_t* in, uint8_t* out) {
          Write24(out, src.width, [&](int32_t x) {
            Bgrx c;
            std::memcpy(c.data(), in + 4 * x, 4);
            return c;
          });
        });
        return true;
      }
      const ChannelExpander channels(masks);
      eachRow([&](const uint8_t* in, uint8_t* out) {
        Write24(out, src.width, [&](int32_t x) {
          // Zeroed because Write24 copies all four bytes while Unpack sets only three.
          Bgrx c{};
          channels.Unpack(LoadU32(in + 4 * x), c[2], c[1], c[0]);
          return c;
        });
      });
      return true;
    }
    default: return false;
  }
}

// --- Reduction to direct colour ------------------------------------------------------------

bool ToDirect(const PackedDib& block24, DibDestination& out, int bits, ProgressSink* progress) {
  if (bits != 16 && bits != 24 && bits != 32) return false;
  DibLayout src;
  if (!DibLayoutOf(block24, src) || src.bitCount != 24) return false;

  // Starting from the source header carries over the size, the sign of the height and the
  // resolution.
  DibHeader header = ReadDibHeader(block24.data());
  header.bitCount = static_cast<uint16_t>(bits);
  header.compression = kBiRgb;
  DibLayout dst;
  uint8_t* dstPixels = DestinationRows(out, header, nullptr, dst);
  if (dstPixels == nullptr) return false;

  const uint8_t* srcPixels = block24.data() + src.pixelOffset;
  const size_t width = size_t(src.width);
  // Width 3 at 16 bits uses 6 bytes of an 8-byte row, leaving 2 to clear; at 32 bits a row has no
  // padding.
  const size_t used = width * size_t(bits / 8);
  for (uint32_t row = 0; row < src.height; ++row) {
    ReportProgress(progress, row, src.height);
    const uint8_t* in = srcPixels + size_t(row) * src.rowBytes;
    uint8_t* o = dstPixels + size_t(row) * dst.rowBytes;
    if (bits == 16) {
      Rows().to555(in, o, width);
    } else if (bits == 24) {
      std::memcpy(o, in, used);
    } else {
      Rows().to32(in, o, width);
    }
    ClearRowPadding(o, used, dst.rowBytes);
  }
  return true;
}

bool To24Bits(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  DibLayout src;
  if (!DibLayoutOf(block, src)) return false;
  DibHeader header = ReadDibHeader(block.data());
  header.bitCount = 24;
  header.compression = kBiRgb;
  DibLayout dst;
  uint8_t* rows = DestinationRows(out, header, nullptr, dst);
  // The null check comes first, so a refused destination is never written to.
  return rows != nullptr && ExpandRows(block.data(), src, rows, dst, progress);
}

}  // namespace

// The source is read until the last row is done and `out` may be that very block, so the worker
// writes to `d` and not to `out` directly.
bool DibTo24Bits(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(block, out,
                         [&](DibDestination& d) { return To24Bits(block, d, progress); });
}

bool DibToDirect(const PackedDib& block24, PackedDib& out, int bits, ProgressSink* progress) {
  return HandOutNewBlock(block24, out,
                         [&](DibDestination& d) { return ToDirect(block24, d, bits, progress); });
}

bool DibTo24Bits(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return To24Bits(block, out, progress); });
}

// Rows land straight in the caller's memory, so `out` must not overlap `block24`.
bool DibToDirect(const PackedDib& block24, DibDestination& out, int bits, ProgressSink* progress) {
  return IntoDestination([&] { return ToDirect(block24, out, bits, progress); });
}
