#pragma once
// The packed device-independent bitmap: the one in-memory picture format.
//
//   offset 0        BITMAPINFOHEADER, 40 bytes, little-endian fields (DibHeader)
//   offset 40       DibColorCount entries of 4 bytes: the colour table (blue, green, red, 0)
//                   for 1, 4 and 8 bits, or the red, green and blue masks for BI_BITFIELDS
//   pixel offset    the rows, each DibRowBytes long (a multiple of 4; bytes after the last
//                   pixel zero); bottom row first when biHeight > 0, top row first when < 0
//
// A PackedDib owns its bytes. No routine trusts the fields of a block: DibLayoutOf checks
// them against the block's length in 64-bit arithmetic before a single pixel is touched,
// and refuses pictures whose sizes overflow or exceed kMaxDibImageBytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Rect.h"

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;
inline constexpr uint32_t kDibHeaderSize = 40;
inline constexpr size_t kBmpFileHeaderSize = 14;

// The largest pixel array the program holds. It keeps every offset inside 31 bits, which
// GDI's DIB sections and the 32-bit size fields of the BMP format need; a 16384 x 16384
// picture at 32 bits (1 GiB) still fits.
inline constexpr uint64_t kMaxDibImageBytes = 0x7FFF0000u;

// Bits per pixel the model handles (the header's biBitCount).
enum class BitDepth : uint16_t { k1 = 1, k4 = 4, k8 = 8, k16 = 16, k24 = 24, k32 = 32 };

struct DibHeader {
  uint32_t size = kDibHeaderSize;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

// Reads or writes the 40 header bytes at p.
DibHeader ReadDibHeader(const uint8_t* p);
void WriteDibHeader(uint8_t* p, const DibHeader& header);

// Entries between header and rows: 2, 16 or 256 for 1, 4, 8 bits (whatever the compression
// and biClrUsed), 3 for 16/32 bits with BI_BITFIELDS, 0 for 16/32 with BI_RGB and for 24;
// -1 marks a block outside the model.
int DibColorCount(int bitCount, uint32_t compression);
int DibColorCount(const DibHeader& header);

// Bytes of one row, rounded up to a multiple of 4; 0 for a bit count outside the model or a
// negative width. 64-bit, so no width can overflow it.
int64_t DibRowBytes(int64_t width, int bitCount);

// Everything a routine needs to walk a block, derived from its header.
struct DibLayout {
  int bitCount = 0;
  uint32_t compression = kBiRgb;
  int colorCount = 0;
  int32_t width = 0;
  uint32_t height = 0;  // absolute
  bool topDown = false;
  size_t pixelOffset = 0;  // 40 + 4 * colorCount
  size_t rowBytes = 0;
  size_t imageBytes = 0;
  size_t totalBytes = 0;

  // Memory row of picture line y (0 = top line).
  size_t MemoryRowOf(uint32_t y) const { return topDown ? y : height - 1 - y; }
};

// Derives the layout from a header alone. Fails for a header outside the model: biSize other
// than 40, a bit count or compression outside the model, a negative width, the height
// INT32_MIN, or a pixel array larger than kMaxDibImageBytes.
[[nodiscard]] bool DibComputeLayout(const DibHeader& header, DibLayout& layout);

class PackedDib {
 public:
  PackedDib() = default;
  PackedDib(PackedDib&&) noexcept = default;
  PackedDib& operator=(PackedDib&&) noexcept = default;
  PackedDib(const PackedDib&) = delete;
  PackedDib& operator=(const PackedDib&) = delete;

  // Replaces the contents with `bytes` new bytes, cleared when `zeroed`. False (and empty)
  // when the memory cannot be had.
  bool Allocate(size_t bytes, bool zeroed);
  // Copies `bytes` bytes from `source`. False when the memory cannot be had.
  bool Assign(const uint8_t* source, size_t bytes);
  void Reset() {
    bytes_.reset();
    size_ = 0;
  }

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, FreeDeleter> bytes_;
  size_t size_ = 0;
};

// Checks a whole block: its header (DibComputeLayout) and that it is long enough for the
// table and every row. False for anything else.
[[nodiscard]] bool DibLayoutOf(const PackedDib& block, DibLayout& layout);
[[nodiscard]] bool DibLayoutOf(const uint8_t* block, size_t size, DibLayout& layout);

// Makes a new block from `header` (biSize, biSizeImage, biClrUsed and biClrImportant are
// set to what the program's blocks carry) and a table of DibColorCount entries (may be null
// when there is none). Rows are cleared only when `zeroRows`: kernels that write whole rows,
// padding included, skip the clear. False, with `out` empty, on a header outside the model
// or without memory.
[[nodiscard]] bool DibAllocate(DibHeader header, const uint8_t* table, PackedDib& out, DibLayout& layout,
                 bool zeroRows);

// Cuts `rect` (pixels from the top-left, right and bottom exclusive) out of `block`. The
// rectangle is normalised, then clipped to the picture; the result may have width or
// height 0 when it lies wholly outside. False for an empty rectangle, a block outside the
// model, or no memory.
[[nodiscard]] bool DibCrop(const PackedDib& block, Rect rect, PackedDib& out);

// DibCrop in two steps, for callers that own the memory the result goes to (a clipboard
// block, say), so that the crop is the only copy: the layout the crop will have (false where
// DibCrop refuses), then the crop written into `out` of at least layout.totalBytes bytes.
[[nodiscard]] bool DibCropLayout(const PackedDib& block, Rect rect, DibLayout& layout);
[[nodiscard]] bool DibCropInto(const PackedDib& block, Rect rect, uint8_t* out, size_t outSize);

// Copies `count` rows of `layout` from memory that may hold anything after each row's last
// pixel (a DIB section's own rows) and writes those bits and bytes as zeros, as the model
// wants them: the first bits after the last pixel of a 1- or 4-bit row, and the padding.
// `from` may be `to`, for clearing rows in place.
void DibCopyRowsClearingPadding(const uint8_t* from, uint8_t* to, size_t count,
                                const DibLayout& layout);

// The 14-byte BMP file header for a block of `totalSize` bytes whose rows begin at
// `pixelOffset`.
void MakeBmpFileHeader(uint8_t out[kBmpFileHeaderSize], uint64_t totalSize, uint64_t pixelOffset);

// The file header of a BMP file holding `block`, which follows it byte for byte. False for a
// block outside the model. Writers put out the header and then the block as it is, so a
// picture is never copied to be saved.
[[nodiscard]] bool DibBmpFileHeaderFor(const PackedDib& block, uint8_t out[kBmpFileHeaderSize]);

// The bytes of a BMP file: the header above, then the block byte for byte. False for a block
// outside the model or without memory.
[[nodiscard]] bool DibEncodeBmpFile(const PackedDib& block, std::vector<uint8_t>& file);

// "%dBits": the bit count directly followed by "Bits", for every bit count alike.
std::string FormatBitsText(int bitCount);
