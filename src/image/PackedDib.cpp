/*
 * Turns the 40 header bytes of a packed bitmap into sizes and offsets, and uses those to allocate
 * blocks, crop them, clean their row padding and wrap them as BMP files. Work on an existing block
 * starts in DibLayoutOf, which reads the header and passes it to DibComputeLayout; that in turn
 * relies on DibColorCount for the table and DibRowBytes for the rows. The routines that then copy
 * table or pixels do no range checks of their own, so the layout must be obtained first. Cropping
 * runs in two steps, layout and then pixels, and DibCrop joins them for callers who want a new
 * block.
 */
#include "image/PackedDib.h"

#include <algorithm>
#include <cstring>

#include "geometry/TextFormat.h"
#include "image/Bytes.h"

// Reads 40 bytes without any check, so the caller must know that many are there; DibLayoutOf
// compares the size with kDibHeaderSize before coming here.
DibHeader ReadDibHeader(const uint8_t* p) {
  DibHeader h;
  h.size = LoadU32(p + 0);
  h.width = LoadI32(p + 4);
  h.height = LoadI32(p + 8);
  h.planes = LoadU16(p + 12);
  h.bitCount = LoadU16(p + 14);
  h.compression = LoadU32(p + 16);
  h.sizeImage = LoadU32(p + 20);
  h.xPelsPerMeter = LoadI32(p + 24);
  h.yPelsPerMeter = LoadI32(p + 28);
  h.clrUsed = LoadU32(p + 32);
  h.clrImportant = LoadU32(p + 36);
  return h;
}

void WriteDibHeader(uint8_t* p, const DibHeader& h) {
  StoreU32(p + 0, h.size);
  StoreI32(p + 4, h.width);
  StoreI32(p + 8, h.height);
  StoreU16(p + 12, h.planes);
  StoreU16(p + 14, h.bitCount);
  StoreU32(p + 16, h.compression);
  StoreU32(p + 20, h.sizeImage);
  StoreI32(p + 24, h.xPelsPerMeter);
  StoreI32(p + 28, h.yPelsPerMeter);
  StoreU32(p + 32, h.clrUsed);
  StoreU32(p + 36, h.clrImportant);
}

int DibColorCount(int bitCount, uint32_t compression) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return 0;
    case 16:
    case 32:
      // The three masks count as 4-byte entries like colours do, which puts the rows at 40 + 3 * 4
      // = 52.
      if (compression == kBiBitfields) return 3;
      if (compression == kBiRgb) return 0;
      return -1;
    default: return -1;
  }
}

int DibColorCount(const DibHeader& header) {
  return DibColorCount(header.bitCount, header.compression);
}

int64_t DibRowBytes(int64_t width, int bitCount) {
  if (width < 0) return 0;
  int64_t bytes = 0;
  switch (bitCount) {
    case 1: bytes = (width + 7) / 8; break;
    case 4: bytes = (width + 1) / 2; break;
    case 8: bytes = width; break;
    case 16: bytes = 2 * width; break;
    case 24: bytes = 3 * width; break;
    case 32: bytes = 4 * width; break;
    default: return 0;
  }
  // Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 pixels at 24 bits take
  // 15 bytes, 15 + 3 = 18, and 18 becomes 16.
  return (bytes + 3) & ~int64_t{3};
}

// `layout` is written only after the last check has passed, so a refused header leaves it as it
// was. A width or height of 0 is accepted and gives an empty pixel array.
bool DibComputeLayout(const DibHeader& header, DibLayout& layout) {
  const int colors = DibColorCount(header);
  if (header.size != kDibHeaderSize || colors < 0) return false;
  // INT32_MIN has no positive counterpart in 32 bits. With it excluded, the absolute height always
  // fits int32_t, which DibCropInto needs when it turns the height back into a signed field.
  if (header.width < 0 || header.height == INT32_MIN) return false;
  const uint64_t height =
      header.height < 0 ? uint64_t(-int64_t{header.height}) : uint64_t(header.height);
  const uint64_t rowBytes = uint64_t(DibRowBytes(header.width, header.bitCount));
  // Both factors are below 2^33, so the product cannot wrap.
  const uint64_t imageBytes = rowBytes * height;
  // This limit also keeps imageBytes within 32 bits, so the later casts to the header's sizeImage
  // lose nothing.
  if (imageBytes > kMaxDibImageBytes) return false;

  layout.bitCount = header.bitCount;
  layout.compression = header.compression;
  layout.colorCount = colors;
  layout.width = header.width;
  layout.height = static_cast<uint32_t>(height);
  layout.topDown = header.height < 0;
  layout.pixelOffset = kDibHeaderSize + 4 * size_t(colors);
  layout.rowBytes = size_t(rowBytes);
  layout.imageBytes = size_t(imageBytes);
  layout.totalBytes = layout.pixelOffset + layout.imageBytes;
  return true;
}

// The old bytes are freed before the new ones are requested, so a failure leaves the block empty
// rather than unchanged. A request for 0 bytes counts as a failure. Memory comes from the C heap
// because FreeDeleter returns it with std::free.
bool PackedDib::Allocate(size_t bytes, bool zeroed) {
  Reset();
  if (bytes == 0) return false;
  void* p = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (p == nullptr) return false;
  bytes_.reset(static_cast<uint8_t*>(p));
  size_ = bytes;
  return true;
}

// `source` must not point into this block, since Allocate frees the old bytes before the copy.
bool PackedDib::Assign(const uint8_t* source, size_t bytes) {
  if (!Allocate(bytes, false)) return false;
  std::memcpy(bytes_.get(), source, bytes);
  return true;
}

bool DibLayoutOf(const uint8_t* block, size_t size, DibLayout& layout) {
  if (block == nullptr || size < kDibHeaderSize) return false;
  if (!DibComputeLayout(ReadDibHeader(block), layout)) return false;
  // A longer block is accepted; bytes after the last row are ignored by routines that go by
  // totalBytes.
  return size >= layout.totalBytes;
}

bool DibLayoutOf(const PackedDib& block, DibLayout& layout) {
  return DibLayoutOf(block.data(), block.size(), layout);
}

// `out` is emptied first, so `table` must not point into its old contents.
bool DibAllocate(DibHeader header, const uint8_t* table, PackedDib& out, DibLayout& layout,
                 bool zeroRows) {
  out.Reset();
  header.size = kDibHeaderSize;
  if (!DibComputeLayout(header, layout)) return false;
  header.sizeImage = static_cast<uint32_t>(layout.imageBytes);
  header.clrUsed = 0;
  header.clrImportant = 0;
  if (!out.Allocate(layout.totalBytes, zeroRows)) return false;
  WriteDibHeader(out.data(), header);
  const size_t tableBytes = layout.pixelOffset - kDibHeaderSize;
  if (tableBytes > 0) {
    if (table != nullptr) {
      std::memcpy(out.data() + kDibHeaderSize, table, tableBytes);
    } else {
      // Without zeroRows the memory is uninitialised, so a missing table has to be cleared here.
      std::memset(out.data() + kDibHeaderSize, 0, tableBytes);
    }
  }
  return true;
}

namespace {

// Copies `bitCount` bits starting at bit `bitOffset` of `src` (most significant bit first)
// to the start of `dst`, and clears the bits after them in the last byte written.
// `srcBytes` bounds the source row so that the shifted read never passes its end.
void CopyBitRun(const uint8_t* src, size_t srcBytes, uint64_t bitOffset, uint64_t bitCount,
                uint8_t* dst) {
  const size_t outBytes = size_t((bitCount + 7) / 8);
  if (outBytes == 0) return;
  const size_t first = size_t(bitOffset / 8);
  const unsigned shift = unsigned(bitOffset % 8);
  if (shift == 0) {
    std::memcpy(dst, src + first, outBytes);
  } else {
    // Each output byte joins the low bits of one source byte with the high bits of the next. With
    // shift 3, 0xB5 and 0x60 give 0xA8 | 0x03 = 0xAB.
    for (size_t i = 0; i < outBytes; ++i) {
      const size_t at = first + i;
      const unsigned hi = unsigned(src[at]) << shift;
      const unsigned lo = at + 1 < srcBytes ? unsigned(src[at + 1]) >> (8 - shift) : 0u;
      dst[i] = static_cast<uint8_t>(hi | lo);
    }
  }
  const unsigned tail = unsigned(bitCount % 8);
  // Keeps the top `tail` bits: for 3, 0xFF00 >> 3 is 0x1FE0, whose low byte 0xE0 is the mask.
  if (tail != 0) dst[outBytes - 1] &= static_cast<uint8_t>(0xFF00u >> tail);
}

}  // namespace

namespace {

// The part of the picture a crop keeps, clipped to it.
struct CropBounds {
  int32_t left, top, right, bottom;
};

// Expects a normalised rectangle, so that clipping keeps left <= right and top <= bottom. Columns
// 120 to 150 of a picture 100 wide both clip to 100, which gives width 0 instead of an error.
CropBounds ClipCrop(const DibLayout& src, Rect rect) {
  const auto clip = [](int32_t v, int64_t hi) {
    return static_cast<int32_t>(v < 0 ? 0 : (v > hi ? hi : v));
  };
  return CropBounds{clip(rect.left, src.width), clip(rect.top, src.height),
                    clip(rect.right, src.width), clip(rect.bottom, src.height)};
}

}  // namespace

bool DibCropLayout(const PackedDib& block, Rect rect, DibLayout& layout) {
  rect = NormalizeRect(rect);
  if (rect.IsEmpty()) return false;
  DibLayout src;
  if (!DibLayoutOf(block, src)) return false;
  const CropBounds b = ClipCrop(src, rect);
  DibHeader header = ReadDibHeader(block.data());
  header.width = b.right - b.left;
  // The sign follows the source, so the crop stores its rows in the same direction.
  header.height = src.topDown ? -(b.bottom - b.top) : b.bottom - b.top;
  return DibComputeLayout(header, layout);
}

// Nothing is written to `out` until all checks have passed. `out` must not overlap the block, as
// the rows are copied with memcpy.
bool DibCropInto(const PackedDib& block, Rect rect, uint8_t* out, size_t outSize) {
  rect = NormalizeRect(rect);
  DibLayout src, dst;
  if (!DibCropLayout(block, rect, dst) || !DibLayoutOf(block, src) || outSize < dst.totalBytes) {
    return false;
  }
  const CropBounds b = ClipCrop(src, rect);
  DibHeader header = ReadDibHeader(block.data());
  header.width = dst.width;
  header.height = src.topDown ? -int32_t(dst.height) : int32_t(dst.height);
  header.sizeImage = static_cast<uint32_t>(dst.imageBytes);
  header.clrUsed = 0;
  header.clrImportant = 0;
  WriteDibHeader(out, header);
  // A crop keeps bit count and compression, so its table or masks have the same length as the
  // source's.
  std::memcpy(out + kDibHeaderSize, block.data() + kDibHeaderSize,
              dst.pixelOffset - kDibHeaderSize);

  const uint8_t* srcPixels = block.data() + src.pixelOffset;
  uint8_t* dstPixels = out + dst.pixelOffset;
  const uint64_t bitsPerPixel = uint64_t(src.bitCount);
  const uint64_t rowBits = uint64_t(dst.width) * bitsPerPixel;
  const size_t usedBytes = size_t((rowBits + 7) / 8);
  // A crop of width 0 has no row bytes at all, however tall it is.
  const uint32_t rows = dst.rowBytes == 0 ? 0 : dst.height;
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* from = srcPixels + src.MemoryRowOf(uint32_t(b.top) + y) * src.rowBytes;
    uint8_t* to = dstPixels + dst.MemoryRowOf(y) * dst.rowBytes;
    if (bitsPerPixel >= 8) {
      std::memcpy(to, from + size_t(b.left) * (bitsPerPixel / 8), usedBytes);
    } else {
      // Pixels narrower than a byte may start inside one: left = 3 at 4 bits is bit 12, that is
      // byte 1 with shift 4.
      CopyBitRun(from, src.rowBytes, uint64_t(b.left) * bitsPerPixel, rowBits, to);
    }
    // The destination may hold anything beforehand, and the format wants zeros after the last
    // pixel.
    std::memset(to + usedBytes, 0, dst.rowBytes - usedBytes);
  }
  return true;
}

// `out` is emptied before `block` is read, so the two must be different objects.
bool DibCrop(const PackedDib& block, Rect rect, PackedDib& out) {
  out.Reset();
  DibLayout dst;
  if (!DibCropLayout(block, rect, dst)) return false;
  PackedDib result;
  if (!result.Allocate(dst.totalBytes, false)) return false;
  if (!DibCropInto(block, rect, result.data(), result.size())) return false;
  out = std::move(result);
  return true;
}

void DibCopyRowsClearingPadding(const uint8_t* from, uint8_t* to, size_t count,
                                const DibLayout& layout) {
  const uint64_t bits = uint64_t(layout.width > 0 ? layout.width : 0) * uint64_t(layout.bitCount);
  const size_t wholeBytes = std::min(size_t(bits / 8), layout.rowBytes);
  const unsigned partBits = static_cast<unsigned>(bits % 8);
  for (size_t row = 0; row < count; ++row) {
    const uint8_t* source = from + row * layout.rowBytes;
    uint8_t* target = to + row * layout.rowBytes;
    // memmove, because `from` and `to` may be the same memory.
    std::memmove(target, source, wholeBytes);
    size_t done = wholeBytes;
    if (partBits != 0 && done < layout.rowBytes) {
      // Keeps only the bits that belong to pixels. A row of 10 pixels at 1 bit has one whole byte
      // and 2 bits over, so the mask is 0xC0 and the remaining 2 of its 4 bytes are cleared below.
      target[done] = static_cast<uint8_t>(source[done] & (0xFFu << (8 - partBits)));
      ++done;
    }
    std::memset(target + done, 0, layout.rowBytes - done);
  }
}

// Both values count from the start of the file, hence the added 14: an 8-bit picture with its
// 1024-byte table has its rows at 14 + 40 + 1024 = 1078.
void MakeBmpFileHeader(uint8_t out[kBmpFileHeaderSize], uint64_t totalSize, uint64_t pixelOffset) {
  StoreU16(out + 0, 0x4D42);  // "BM"
  StoreU32(out + 2, static_cast<uint32_t>(kBmpFileHeaderSize + totalSize));
  StoreU16(out + 6, 0);
  StoreU16(out + 8, 0);
  StoreU32(out + 10, static_cast<uint32_t>(kBmpFileHeaderSize + pixelOffset));
}

bool DibBmpFileHeaderFor(const PackedDib& block, uint8_t out[kBmpFileHeaderSize]) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  MakeBmpFileHeader(out, layout.totalBytes, layout.pixelOffset);
  return true;
}

// If the block is refused or memory runs out, `file` keeps its previous contents.
bool DibEncodeBmpFile(const PackedDib& block, std::vector<uint8_t>& file) {
  uint8_t header[kBmpFileHeaderSize];
  if (!DibBmpFileHeaderFor(block, header)) return false;
  // The block may carry bytes after its last row; the file ends with the rows.
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  try {
    file.resize(kBmpFileHeaderSize + layout.totalBytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(file.data(), header, kBmpFileHeaderSize);
  std::memcpy(file.data() + kBmpFileHeaderSize, block.data(), layout.totalBytes);
  return true;
}

std::string FormatBitsText(int bitCount) {
  return Format("%dBits", bitCount);
}
