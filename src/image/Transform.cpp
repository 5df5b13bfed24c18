#include "image/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "image/PixelMapping.h"
#include "image/PixelRows.h"

namespace {

// Quarter turns read the source down its columns; walking the result in square tiles keeps
// the source lines a tile touches in the cache until their neighbouring pixels are needed.
constexpr uint32_t kTile = 64;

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

// Pixels of kBytes bytes: byte offsets are affine too.
template <size_t kBytes>
void CopyBand(const uint8_t* src, const DibLayout& sl, uint8_t* dst, const DibLayout& dl,
              const MemoryMapping& mm, uint32_t m0, uint32_t m1) {
  const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(sl.rowBytes);
  const ptrdiff_t stepX = mm.rowFromX * rowBytes + mm.colFromX * ptrdiff_t{kBytes};
  const ptrdiff_t stepM = mm.rowFromM * rowBytes + mm.colFromM * ptrdiff_t{kBytes};
  const ptrdiff_t origin = mm.row0 * rowBytes + mm.col0 * ptrdiff_t{kBytes};
  const size_t width = size_t(dl.width);
  // Along a source row the band is copied a whole row at a time; down a column, in tiles.
  const bool alongRows = stepX == ptrdiff_t{kBytes} || stepX == -ptrdiff_t{kBytes};
  const size_t tileWidth = alongRows ? std::max<size_t>(width, 1) : kTile;

  for (size_t x0 = 0; x0 < width; x0 += tileWidth) {
    const size_t x1 = std::min(width, x0 + tileWidth);
    for (uint32_t m = m0; m < m1; ++m) {
      ptrdiff_t from = origin + ptrdiff_t{m} * stepM + static_cast<ptrdiff_t>(x0) * stepX;
      uint8_t* to = dst + size_t{m} * dl.rowBytes + x0 * kBytes;
      if (stepX == ptrdiff_t{kBytes}) {
        std::memcpy(to, src + from, (x1 - x0) * kBytes);
        continue;
      }
      for (size_t x = x0; x < x1; ++x, from += stepX, to += kBytes) {
        std::memcpy(to, src + from, kBytes);
      }
    }
  }
}

// Pixels of 1 or 4 bits: read one at a time, packed row by row.
template <int kBits>
void CopyBandBits(const uint8_t* src, const DibLayout& sl, uint8_t* dst, const DibLayout& dl,
                  const MemoryMapping& mm, uint32_t m0, uint32_t m1) {
  for (uint32_t m = m0; m < m1; ++m) {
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

bool Remap(const PackedDib& block, PackedDib& out, ProgressSink* progress,
           bool (*mappingOf)(const DibLayout&, PixelMapping&, int), int angle) {
  DibLayout src;
  if (!DibLayoutOf(block, src)) return false;
  PixelMapping mapping;
  if (!mappingOf(src, mapping, angle)) return false;

  DibHeader header = ReadDibHeader(block.data());
  header.width = mapping.width;
  header.height = src.topDown ? -mapping.height : mapping.height;
  PackedDib result;
  DibLayout dst;
  if (!DibAllocate(header, block.data() + kDibHeaderSize, result, dst, false)) return false;

  const MemoryMapping mm = ToMemory(mapping, src, dst);
  const uint8_t* from = block.data() + src.pixelOffset;
  uint8_t* to = result.data() + dst.pixelOffset;
  const size_t used = (size_t(dst.width) * size_t(dst.bitCount) + 7) / 8;
  for (uint32_t m0 = 0; m0 < dst.height; m0 += kTile) {
    const uint32_t m1 = std::min(dst.height, m0 + kTile);
    // The band is copied in one go; its rows' positions are reported before it, in order.
    for (uint32_t m = m0; m < m1; ++m) ReportProgress(progress, m, dst.height);
    switch (dst.bitCount) {
      case 1: CopyBandBits<1>(from, src, to, dst, mm, m0, m1); break;
      case 4: CopyBandBits<4>(from, src, to, dst, mm, m0, m1); break;
      case 8: CopyBand<1>(from, src, to, dst, mm, m0, m1); break;
      case 16: CopyBand<2>(from, src, to, dst, mm, m0, m1); break;
      case 24: CopyBand<3>(from, src, to, dst, mm, m0, m1); break;
      case 32: CopyBand<4>(from, src, to, dst, mm, m0, m1); break;
      default: return false;
    }
    for (uint32_t m = m0; m < m1; ++m) {
      std::memset(to + size_t{m} * dst.rowBytes + used, 0, dst.rowBytes - used);
    }
  }
  out = std::move(result);
  return true;
}

bool Finish(const PackedDib& block, PackedDib& out, bool ok) {
  if (!ok && &out != &block) out.Reset();
  return ok;
}

}  // namespace

bool DibMirror(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  const auto mirror = [](const DibLayout& l, PixelMapping& m, int) {
    m = MirrorMapping(l.width, static_cast<int32_t>(l.height));
    return true;
  };
  return Finish(block, out, Remap(block, out, progress, mirror, 0));
}

bool DibFlip(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  const auto flip = [](const DibLayout& l, PixelMapping& m, int) {
    m = FlipMapping(l.width, static_cast<int32_t>(l.height));
    return true;
  };
  return Finish(block, out, Remap(block, out, progress, flip, 0));
}

bool DibRotate(const PackedDib& block, int angle, PackedDib& out, ProgressSink* progress) {
  const auto rotate = [](const DibLayout& l, PixelMapping& m, int a) {
    return RotationMapping(l.width, static_cast<int32_t>(l.height), a, m);
  };
  return Finish(block, out, Remap(block, out, progress, rotate, angle));
}
