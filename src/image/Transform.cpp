#include "image/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "image/KernelOutput.h"
#include "image/PixelMapping.h"
#include "image/PixelRows.h"
#include "image/RowKernels.h"

namespace {

// Quarter turns read the source down its columns; walking the result in square tiles keeps
// the source lines a tile touches in the cache until their neighbouring pixels are needed.
constexpr uint32_t kTile = 64;

// A quarter turn of 3- or 4-byte pixels is turned in 4 x 4 blocks, four result rows at a
// time, along a run of the band that is much longer than a tile: each strip then writes four
// long runs of result bytes and reads the source at one fixed step, which the processor's
// stride prefetcher follows, while the band's source lines stay in the second-level cache
// for the next strip. Square 64-pixel tiles were measured about 1.5 x slower (24 bits); for
// 4-byte pixels runs longer than about 512 began to lose again.
constexpr size_t TurnTileWidth(size_t pixelBytes) {
  return pixelBytes == 3 ? size_t{4096} : size_t{512};
}

// Where a result pixel's source lies in memory, as affine functions of the result column X
// and the result's memory row m.
struct MemoryMapping {
  int64_t rowFromX, rowFromM, row0;  // source memory row
  int64_t colFromX, colFromM, col0;  // source column
};

MemoryMapping ToMemory(const PixelMapping& p, const DibLayout& src, const DibLayout& dst) {
  // Picture line Y of the result is memory row m: Y = lineFromM * m + line0.
  const int64_t lineFromM = dst.topDown ? 1 : -1;
  const int64_t line0 = dst.topDown ? 0 : int64_t{dst.height} - 1;
  // Source memory row of source line y: rowFromLine * y + rowOfLine0.
  const int64_t rowFromLine = src.topDown ? 1 : -1;
  const int64_t rowOfLine0 = src.topDown ? 0 : int64_t{src.height} - 1;

  MemoryMapping m;
  m.rowFromX = rowFromLine * p.yFromX;
  m.rowFromM = rowFromLine * p.yFromY * lineFromM;
  m.row0 = rowFromLine * (p.yFromY * line0 + p.yOffset) + rowOfLine0;
  m.colFromX = p.xFromX;
  m.colFromM = int64_t{p.xFromY} * lineFromM;
  m.col0 = p.xFromY * line0 + p.xOffset;
  return m;
}

// Copies `count` pixels of kBytes bytes from src + from, src + from + step, ... to `to`.
// Three-byte pixels move as four-byte words, each overlapping the next pixel's first byte,
// which the next word rewrites; the caller says when the word would reach past the last pixel
// (`exactEnd`) or past the end of the source (`exactRead`), and those pixels move as 3 bytes.
template <size_t kBytes>
inline void CopyRun(const uint8_t* src, ptrdiff_t from, ptrdiff_t step, uint8_t* to, size_t count,
                    bool exactEnd, bool exactRead) {
  if (step == ptrdiff_t{kBytes}) {
    std::memcpy(to, src + from, count * kBytes);
    return;
  }
  if constexpr (kBytes == 3) {
    if (step == -3) {  // a row read backwards: its pixels lie together, the last one first
      Rows().reverse24(src + from - 3 * static_cast<ptrdiff_t>(count - 1), to, count);
      return;
    }
    if (!exactRead) {
      const size_t words = exactEnd ? count - 1 : count;
      for (size_t i = 0; i < words; ++i, from += step, to += 3) {
        uint32_t v;
        std::memcpy(&v, src + from, 4);
        std::memcpy(to, &v, 4);
      }
      if (exactEnd) std::memcpy(to, src + from, 3);
      return;
    }
  }
  for (size_t i = 0; i < count; ++i, from += step, to += kBytes) {
    std::memcpy(to, src + from, kBytes);
  }
}

// A tile of a quarter turn of 3- or 4-byte pixels (|stepM| is one pixel): four result rows
// come from four neighbouring pixels of one source row, so the tile goes in strips of four
// rows turned 4 x 4 at a time. A strip reads 16 bytes at each column's lowest pixel; one that
// could read past the source's end, and the edges that do not fill a block, are copied plainly.
template <size_t kBytes>
void TurnTile(const uint8_t* src, const DibLayout& sl, uint8_t* dst, const DibLayout& dl,
              ptrdiff_t origin, ptrdiff_t stepX, ptrdiff_t stepM, uint32_t m0, uint32_t m1,
              size_t x0, size_t x1) {
  const auto plain = [&](uint32_t m, size_t from) {
    const ptrdiff_t at = origin + ptrdiff_t{m} * stepM + static_cast<ptrdiff_t>(from) * stepX;
    CopyRun<kBytes>(src, at, stepX, dst + size_t{m} * dl.rowBytes + from * kBytes, x1 - from, true,
                    true);
  };
  const size_t blocks = (x1 - x0) / 4;
  const size_t cols4 = x0 + 4 * blocks;
  const uint32_t rows4 = m0 + (m1 - m0) / 4 * 4;
  const auto strip = kBytes == 3 ? Rows().turnStrip24 : Rows().turnStrip32;
  for (uint32_t m = m0; m < rows4; m += 4) {
    const ptrdiff_t low = origin + ptrdiff_t{m} * stepM + (stepM < 0 ? 3 * stepM : 0) +
                          static_cast<ptrdiff_t>(x0) * stepX;
    const ptrdiff_t lastLow = low + static_cast<ptrdiff_t>(4 * blocks - 1) * stepX;
    if (blocks == 0 || std::max(low, lastLow) + 16 > static_cast<ptrdiff_t>(sl.imageBytes)) {
      for (uint32_t k = m; k < m + 4; ++k) plain(k, x0);
      continue;
    }
    strip(src + low, stepX, stepM < 0, dst + size_t{m} * dl.rowBytes + x0 * kBytes, dl.rowBytes,
          blocks);
    if (cols4 < x1) {
      for (uint32_t k = m; k < m + 4; ++k) plain(k, cols4);
    }
  }
  for (uint32_t k = rows4; k < m1; ++k) plain(k, x0);
}

// Pixels of kBytes bytes: byte offsets are affine too.
template <size_t kBytes>
void CopyBand(const uint8_t* src, const DibLayout& sl, uint8_t* dst, const DibLayout& dl,
              const MemoryMapping& mm, uint32_t m0, uint32_t m1, bool descending) {
  const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(sl.rowBytes);
  const ptrdiff_t stepX = mm.rowFromX * rowBytes + mm.colFromX * ptrdiff_t{kBytes};
  const ptrdiff_t stepM = mm.rowFromM * rowBytes + mm.colFromM * ptrdiff_t{kBytes};
  const ptrdiff_t origin = mm.row0 * rowBytes + mm.col0 * ptrdiff_t{kBytes};
  const size_t width = size_t(dl.width);
  // A four-byte read of a three-byte pixel must stay inside the source's pixel rows.
  const ptrdiff_t lastWordRead = static_cast<ptrdiff_t>(sl.imageBytes) - 4;
  // Along a source row the band is copied a whole row at a time; down a column, in tiles.
  const bool alongRows = stepX == ptrdiff_t{kBytes} || stepX == -ptrdiff_t{kBytes};
  const bool turning = kBytes >= 3 && (stepM == ptrdiff_t{kBytes} || stepM == -ptrdiff_t{kBytes});
  const size_t tileWidth =
      alongRows ? std::max<size_t>(width, 1) : (turning ? TurnTileWidth(kBytes) : kTile);

  for (size_t x0 = 0; x0 < width; x0 += tileWidth) {
    const size_t x1 = std::min(width, x0 + tileWidth);
    if constexpr (kBytes >= 3) {
      if (turning) {
        TurnTile<kBytes>(src, sl, dst, dl, origin, stepX, stepM, m0, m1, x0, x1);
        continue;
      }
    }
    const size_t count = x1 - x0;
    for (uint32_t i = m0; i < m1; ++i) {
      const uint32_t m = descending ? m1 - 1 - (i - m0) : i;
      const ptrdiff_t from = origin + ptrdiff_t{m} * stepM + static_cast<ptrdiff_t>(x0) * stepX;
      const ptrdiff_t last = from + static_cast<ptrdiff_t>(count - 1) * stepX;
      CopyRun<kBytes>(src, from, stepX, dst + size_t{m} * dl.rowBytes + x0 * kBytes, count,
                      x1 == width, std::max(from, last) > lastWordRead);
    }
  }
}

// Pixels of 1 or 4 bits: read one at a time, packed row by row.
template <int kBits>
void CopyBandBits(const uint8_t* src, const DibLayout& sl, uint8_t* dst, const DibLayout& dl,
                  const MemoryMapping& mm, uint32_t m0, uint32_t m1, bool descending) {
  for (uint32_t i = m0; i < m1; ++i) {
    const uint32_t m = descending ? m1 - 1 - (i - m0) : i;
    const int64_t row = mm.rowFromM * m + mm.row0;
    const int64_t col = mm.colFromM * m + mm.col0;
    WritePackedRow<kBits>(dst + size_t{m} * dl.rowBytes, size_t(dl.width), [&](size_t x) {
      const int64_t X = static_cast<int64_t>(x);
      const size_t r = static_cast<size_t>(row + mm.rowFromX * X);
      const size_t c = static_cast<size_t>(col + mm.colFromX * X);
      return PackedPixel<kBits>(src + r * sl.rowBytes, c);
    });
  }
}

bool Remap(const PackedDib& block, DibDestination& out, ProgressSink* progress,
           bool (*mappingOf)(const DibLayout&, PixelMapping&, int), int angle) {
  DibLayout src;
  if (!DibLayoutOf(block, src)) return false;
  PixelMapping mapping;
  if (!mappingOf(src, mapping, angle)) return false;

  DibHeader header = ReadDibHeader(block.data());
  header.width = mapping.width;
  header.height = src.topDown ? -mapping.height : mapping.height;
  DibLayout dst;
  uint8_t* to = DestinationRows(out, header, block.data() + kDibHeaderSize, dst);
  if (to == nullptr) return false;

  const MemoryMapping mm = ToMemory(mapping, src, dst);
  const uint8_t* from = block.data() + src.pixelOffset;
  const size_t used = (size_t(dst.width) * size_t(dst.bitCount) + 7) / 8;
  // Rows are walked so that the source is read as one stream, in a single direction, which
  // the hardware fetches ahead best: a flip reads the source rows in memory order and fills
  // the result from its last row; a mirror reads the source from its end backwards.
  const int64_t pixelStepX = mm.rowFromX * int64_t{src.width} + mm.colFromX;
  const int64_t pixelStepM = mm.rowFromM * int64_t{src.width} + mm.colFromM;
  const bool descending = (pixelStepM < 0) != (pixelStepX < 0);
  for (uint32_t done = 0; done < dst.height; done += kTile) {
    const uint32_t count = std::min(kTile, dst.height - done);
    const uint32_t m0 = descending ? dst.height - done - count : done;
    const uint32_t m1 = m0 + count;
    // The band is copied in one go; a position per row is reported before it, in order.
    for (uint32_t k = done; k < done + count; ++k) ReportProgress(progress, k, dst.height);
    switch (dst.bitCount) {
      case 1: CopyBandBits<1>(from, src, to, dst, mm, m0, m1, descending); break;
      case 4: CopyBandBits<4>(from, src, to, dst, mm, m0, m1, descending); break;
      case 8: CopyBand<1>(from, src, to, dst, mm, m0, m1, descending); break;
      case 16: CopyBand<2>(from, src, to, dst, mm, m0, m1, descending); break;
      case 24: CopyBand<3>(from, src, to, dst, mm, m0, m1, descending); break;
      case 32: CopyBand<4>(from, src, to, dst, mm, m0, m1, descending); break;
      default: return false;
    }
    for (uint32_t m = m0; m < m1; ++m)
      ClearRowPadding(to + size_t{m} * dst.rowBytes, used, dst.rowBytes);
  }
  return true;
}

bool MirrorMappingOf(const DibLayout& l, PixelMapping& m, int) {
  m = MirrorMapping(l.width, static_cast<int32_t>(l.height));
  return true;
}

bool FlipMappingOf(const DibLayout& l, PixelMapping& m, int) {
  m = FlipMapping(l.width, static_cast<int32_t>(l.height));
  return true;
}

bool RotationMappingOf(const DibLayout& l, PixelMapping& m, int angle) {
  return RotationMapping(l.width, static_cast<int32_t>(l.height), angle, m);
}

}  // namespace

bool DibMirror(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(
      block, out, [&](DibDestination& d) { return Remap(block, d, progress, MirrorMappingOf, 0); });
}

bool DibFlip(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(
      block, out, [&](DibDestination& d) { return Remap(block, d, progress, FlipMappingOf, 0); });
}

bool DibRotate(const PackedDib& block, int angle, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(block, out, [&](DibDestination& d) {
    return Remap(block, d, progress, RotationMappingOf, angle);
  });
}

bool DibMirror(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return Remap(block, out, progress, MirrorMappingOf, 0); });
}

bool DibFlip(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return Remap(block, out, progress, FlipMappingOf, 0); });
}

bool DibRotate(const PackedDib& block, int angle, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return Remap(block, out, progress, RotationMappingOf, angle); });
}
