#include "transfer/DibReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "image/Bytes.h"
#include "image/ChannelMasks.h"
#include "transfer/DibRle.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kV2HeaderSize = 52;
constexpr uint32_t kV3HeaderSize = 56;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kOs2ShortestHeader = 16;
constexpr uint32_t kOs2LongestHeader = 64;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr uint64_t kNoFileRowsOffset = UINT64_MAX;
// Where the alpha mask lies: after the three colour masks, in a header of 56 bytes or more or
// as BI_ALPHABITFIELDS' fourth mask.
constexpr uint32_t kAlphaMaskOffset = 52;
// Pixels unpacked at a time when alpha is composed: small enough for the stack.
constexpr uint32_t kPixelsPerPass = 256;

// The three families of header the platform's loader takes, told apart by their size.
enum class HeaderKind {
  kCore,     // OS/2 1.x: 16-bit width and height, 3-byte table entries
  kWindows,  // 40, 52, 56, 108, 124: the first 40 bytes as BITMAPINFOHEADER
  kOs2,      // OS/2 2.x: the first fields as in the 40-byte header, cut short or longer
};

// The offsets at which a field of the OS/2 2.x header ends; it may be cut after any field.
bool IsOs2HeaderSize(uint32_t size) {
  if (size < kOs2ShortestHeader || size > kOs2LongestHeader) return false;
  return size % 4 == 0 || size == 42 || size == 46;
}

bool HeaderKindOf(uint32_t size, HeaderKind& kind) {
  if (size == kCoreHeaderSize) {
    kind = HeaderKind::kCore;
  } else if (size == kDibHeaderSize || size == kV2HeaderSize || size == kV3HeaderSize ||
             size == kV4HeaderSize || size == kV5HeaderSize) {
    kind = HeaderKind::kWindows;
  } else if (IsOs2HeaderSize(size)) {
    kind = HeaderKind::kOs2;
  } else {
    return false;
  }
  return true;
}

// Any of the header forms as the fields of the 40-byte header; fields a short header lacks
// are zero. `dib` holds at least `headerSize` bytes.
DibHeader ReadAnyHeader(const uint8_t* dib, uint32_t headerSize, HeaderKind kind) {
  if (kind == HeaderKind::kCore) {
    DibHeader header;
    header.width = LoadU16(dib + 4);
    header.height = LoadU16(dib + 6);
    header.planes = LoadU16(dib + 8);
    header.bitCount = LoadU16(dib + 10);
    return header;
  }
  uint8_t fields[kDibHeaderSize] = {};
  std::memcpy(fields, dib, headerSize < kDibHeaderSize ? headerSize : kDibHeaderSize);
  return ReadDibHeader(fields);
}

// How the rows are stored, or false for a compression the header's family and bit count do
// not allow. An OS/2 2.x header gives 3 and 4 other meanings (Huffman 1D, RLE24), which the
// platform does not read either.
bool CompressionAllowed(const DibHeader& header, HeaderKind kind) {
  const int bits = header.bitCount;
  switch (header.compression) {
    case kBiRgb:
      return kind != HeaderKind::kCore || bits == 1 || bits == 4 || bits == 8 || bits == 24;
    case kBiRle8: return bits == 8;
    case kBiRle4: return bits == 4;
    case kBiBitfields:
    case kBiAlphaBitfields: return kind == HeaderKind::kWindows && (bits == 16 || bits == 32);
    default: return false;
  }
}

// True for a mask whose set bits form one run: adding its lowest set bit carries through
// the whole run and leaves none of the mask's bits set.
bool IsOneRun(uint32_t mask) {
  const uint32_t lowest = mask & (~mask + 1u);
  return ((mask + lowest) & mask) == 0;
}

// The channel expansion downstream derives a shift and a level count from each mask; masks
// that overlap, scatter, reach outside the pixel or fill all 32 bits give it nothing sound
// to work with, and three zero masks describe no colour at all. A single zero mask is a
// channel that is always dark, which the expansion handles.
bool MasksDescribePixel(const uint32_t (&masks)[3], int bitCount) {
  const uint32_t all = masks[0] | masks[1] | masks[2];
  if (all == 0) return false;
  if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0) {
    return false;
  }
  if (bitCount == 16 && (all & 0xFFFF0000u) != 0) return false;
  for (const uint32_t mask : masks) {
    if (mask == UINT32_MAX || !IsOneRun(mask)) return false;
  }
  return true;
}

// Turns 32-bit pixels into red, green, blue and alpha samples of 8 bits, by the rules every
// direct-colour routine uses (image/ChannelMasks.h). Byte-wide channels, by far the most
// common, are taken as they are.
class RgbaUnpacker {
 public:
  explicit RgbaUnpacker(const uint32_t (&masks)[4]) {
    for (int i = 0; i < 4; ++i) {
      const ChannelMasks one = MakeChannelMasks(masks[i], 0, 0);
      channels_[i] = Channel{masks[i], one.redShift, one.redLevels};
    }
  }

  void Unpack(const uint8_t* pixels, uint32_t count, uint8_t* rgba) const {
    for (uint32_t x = 0; x < count; ++x, pixels += 4, rgba += 4) {
      const uint32_t value = LoadU32(pixels);
      for (int i = 0; i < 4; ++i) rgba[i] = channels_[i].Expand(value);
    }
  }

 private:
  struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 32;
    uint64_t levels = 0;
    uint8_t Expand(uint32_t value) const {
      if (levels == 256) return static_cast<uint8_t>(value >> shift);
      return ExpandChannel(value, mask, shift, levels);
    }
  };
  Channel channels_[4];
};

// What the alpha of 32-bit rows says: nothing (zero throughout), or the form its colours are in.
enum class AlphaFound { kNone, kStraight, kPremultiplied };

AlphaFound ExamineAlpha(const uint8_t* rows, const DibLayout& layout, const RgbaUnpacker& unpack) {
  bool anyAlpha = false;
  bool colourAboveAlpha = false;
  uint8_t rgba[4 * kPixelsPerPass];
  const auto width = static_cast<uint32_t>(layout.width);
  for (uint32_t row = 0; row < layout.height && !(anyAlpha && colourAboveAlpha); ++row) {
    const uint8_t* from = rows + size_t{row} * layout.rowBytes;
    for (uint32_t x = 0; x < width; x += kPixelsPerPass) {
      const uint32_t count = std::min(kPixelsPerPass, width - x);
      unpack.Unpack(from + 4 * size_t{x}, count, rgba);
      for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = rgba + 4 * i;
        anyAlpha = anyAlpha || p[3] != 0;
        colourAboveAlpha = colourAboveAlpha || p[0] > p[3] || p[1] > p[3] || p[2] > p[3];
      }
    }
  }
  if (!anyAlpha) return AlphaFound::kNone;
  return colourAboveAlpha ? AlphaFound::kStraight : AlphaFound::kPremultiplied;
}

// For a parsed 32-bit bitmap of the Windows family: the alpha mask its header sets, or 0 when
// there is none or it cannot describe a channel beside `colourMasks`.
uint32_t AlphaMaskOf(const uint8_t* dib, uint32_t headerSize, uint32_t compression,
                     const uint32_t (&colourMasks)[3]) {
  if (headerSize < kV3HeaderSize && compression != kBiAlphaBitfields) return 0;
  const uint32_t alpha = LoadU32(dib + kAlphaMaskOffset);
  if (alpha == 0 || !IsOneRun(alpha)) return 0;
  if ((alpha & (colourMasks[0] | colourMasks[1] | colourMasks[2])) != 0) return 0;
  return alpha;
}

// Parses the bitmap whose header starts at `dibStart` within `data`. `fileRowsOffset` is a
// BMP file's bfOffBits, or kNoFileRowsOffset for a clipboard block whose rows follow the
// table directly. `readAlpha` takes the alpha of a 32-bit picture as a CF_DIBV5 carries it.
bool ParseDibAt(const uint8_t* data, size_t size, size_t dibStart, uint64_t fileRowsOffset,
                bool readAlpha, ExternalDibInfo& info) {
  if (data == nullptr || size < dibStart || size - dibStart < 4) return false;
  const uint8_t* dib = data + dibStart;
  const uint64_t dibSize = size - dibStart;
  const uint32_t headerSize = LoadU32(dib);
  HeaderKind kind = HeaderKind::kWindows;
  if (!HeaderKindOf(headerSize, kind) || dibSize < headerSize) return false;

  const DibHeader source = ReadAnyHeader(dib, headerSize, kind);
  const int bitCount = source.bitCount;
  const uint32_t compression = source.compression;
  const bool runLength = compression == kBiRle8 || compression == kBiRle4;
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (source.planes != 1 || source.width <= 0 || source.height == 0) return false;
  if (!CompressionAllowed(source, kind)) return false;
  // Run-length streams run from the bottom line up; the format has no top-down form.
  if (runLength && source.height < 0) return false;
  if (DibColorCount(bitCount, bitfields ? kBiBitfields : kBiRgb) < 0) return false;

  // The masks start at offset 40: after a 40-byte header, or inside a longer one, which then
  // needs room after it only for those its size does not cover. A fourth (alpha) mask is
  // stepped over; alpha is ignored as for every 32-bit picture.
  uint64_t tableStart = headerSize;
  uint32_t masks[3] = {};
  if (bitfields) {
    const uint64_t maskEnd = kDibHeaderSize + (compression == kBiAlphaBitfields ? 16u : 12u);
    if (tableStart < maskEnd) tableStart = maskEnd;
    if (dibSize < tableStart) return false;
    for (int i = 0; i < 3; ++i) masks[i] = LoadU32(dib + kDibHeaderSize + 4 * i);
    if (!MasksDescribePixel(masks, bitCount)) return false;
  }

  // biClrUsed gives the entries actually stored; 0 means the full table for 8 bits or fewer,
  // and no table for more. Above 8 bits a stored table only advises on a display palette,
  // so it is stepped over and dropped. The OS/2 1.x table has 3-byte entries.
  const uint64_t entryBytes = kind == HeaderKind::kCore ? 3 : 4;
  const bool countGiven = kind != HeaderKind::kCore && headerSize >= 36;
  uint64_t storedEntries = source.clrUsed;
  if (bitCount < 32 && storedEntries > (uint64_t{1} << bitCount)) return false;
  if (bitCount <= 8 && storedEntries == 0) {
    storedEntries = uint64_t{1} << bitCount;
    // A header without a colour count leaves the table's length to bfOffBits; writers of
    // such files cut the table short by pointing it at the rows. An offset that leaves not
    // even one entry is taken for a broken field.
    const uint64_t fileTableStart = dibStart + tableStart;
    if (!countGiven && fileRowsOffset != kNoFileRowsOffset &&
        fileRowsOffset >= fileTableStart + entryBytes &&
        fileRowsOffset < fileTableStart + entryBytes * storedEntries) {
      storedEntries = (fileRowsOffset - fileTableStart) / entryBytes;
    }
  }
  const uint64_t tableEnd = tableStart + entryBytes * storedEntries;
  if (tableEnd > dibSize) return false;

  DibHeader header;
  header.width = source.width;
  header.height = source.height;
  header.bitCount = source.bitCount;
  header.compression = bitfields ? kBiBitfields : kBiRgb;
  header.xPelsPerMeter = source.xPelsPerMeter;
  header.yPelsPerMeter = source.yPelsPerMeter;
  DibLayout layout;
  if (!DibComputeLayout(header, layout)) return false;
  header.sizeImage = static_cast<uint32_t>(layout.imageBytes);

  uint64_t rowsOffset = dibStart + tableEnd;
  if (fileRowsOffset != kNoFileRowsOffset && fileRowsOffset >= rowsOffset &&
      fileRowsOffset < size) {
    rowsOffset = fileRowsOffset;
  }
  // A run-length stream is read up to its end-of-bitmap code or the end of the input,
  // whatever biSizeImage says; a stream cut short leaves the rest of the picture at index 0.
  const uint64_t rowsLength = runLength ? size - rowsOffset : layout.imageBytes;
  if (size - rowsOffset < rowsLength) return false;

  // Transparency, where kept, makes the result 24 bits: the source rows are read through all
  // four masks and composed as they are copied.
  uint32_t sourceMasks[4] = {};
  AlphaFound alpha = AlphaFound::kNone;
  if (readAlpha && kind == HeaderKind::kWindows && bitCount == 32) {
    const uint32_t colours[3] = {bitfields ? masks[0] : 0xFF0000u, bitfields ? masks[1] : 0x00FF00u,
                                 bitfields ? masks[2] : 0x0000FFu};
    sourceMasks[3] = AlphaMaskOf(dib, headerSize, compression, colours);
    if (sourceMasks[3] != 0) {
      for (int i = 0; i < 3; ++i) sourceMasks[i] = colours[i];
      alpha = ExamineAlpha(data + rowsOffset, layout, RgbaUnpacker(sourceMasks));
    }
  }
  if (alpha != AlphaFound::kNone) {
    header.bitCount = 24;
    header.compression = kBiRgb;
    if (!DibComputeLayout(header, layout)) return false;
    header.sizeImage = static_cast<uint32_t>(layout.imageBytes);
  }

  std::vector<uint8_t> headerAndTable;
  try {
    headerAndTable.assign(layout.pixelOffset, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  WriteDibHeader(headerAndTable.data(), header);
  uint8_t* table = headerAndTable.data() + kDibHeaderSize;
  if (alpha != AlphaFound::kNone) {
    // No table: the result is plain 24 bits.
  } else if (bitfields) {
    for (int i = 0; i < 3; ++i) StoreU32(table + 4 * i, masks[i]);
  } else if (bitCount <= 8) {
    // The fourth byte of an entry is reserved; some writers leave alpha there.
    for (uint64_t i = 0; i < storedEntries; ++i) {
      std::memcpy(table + 4 * i, dib + tableStart + entryBytes * i, 3);
    }
  }

  info.headerAndTable = std::move(headerAndTable);
  info.layout = layout;
  info.rowsOffset = static_cast<size_t>(rowsOffset);
  info.rowsLength = static_cast<size_t>(rowsLength);
  info.rowsEncoding = runLength ? compression : kBiRgb;
  info.sourceColors = bitCount <= 8 ? static_cast<uint32_t>(storedEntries) : 0;
  info.composesAlpha = alpha != AlphaFound::kNone;
  info.alphaForm =
      alpha == AlphaFound::kPremultiplied ? AlphaForm::kPremultiplied : AlphaForm::kStraight;
  std::memcpy(info.sourceMasks, sourceMasks, sizeof(sourceMasks));
  return true;
}

// Composes the source's 32-bit rows over white into the layout's 24-bit rows, row for row in
// the source's order.
void ComposeAlphaRows(const uint8_t* from, const ExternalDibInfo& info, uint8_t* rows) {
  const DibLayout& layout = info.layout;
  const RgbaUnpacker unpack(info.sourceMasks);
  const auto width = static_cast<uint32_t>(layout.width);
  const size_t sourceRowBytes = 4 * size_t{width};
  const size_t usedBytes = 3 * size_t{width};
  uint8_t rgba[4 * kPixelsPerPass];
  for (uint32_t row = 0; row < layout.height; ++row) {
    const uint8_t* source = from + size_t{row} * sourceRowBytes;
    uint8_t* to = rows + size_t{row} * layout.rowBytes;
    for (uint32_t x = 0; x < width; x += kPixelsPerPass) {
      const uint32_t count = std::min(kPixelsPerPass, width - x);
      unpack.Unpack(source + 4 * size_t{x}, count, rgba);
      ComposeRgbaOverWhite(rgba, count, info.alphaForm, to + 3 * size_t{x}, 3);
    }
    std::memset(to + usedBytes, 0, layout.rowBytes - usedBytes);
  }
}

// Sets every pixel of the row whose index is at or past `colors` to index 0.
void ClampIndices(uint8_t* row, const DibLayout& layout, uint32_t colors) {
  const auto width = static_cast<uint32_t>(layout.width);
  if (layout.bitCount == 8) {
    for (uint32_t x = 0; x < width; ++x) {
      if (row[x] >= colors) row[x] = 0;
    }
    return;
  }
  const int bits = layout.bitCount;
  const unsigned perByte = 8u / static_cast<unsigned>(bits);
  const unsigned fullMask = (1u << bits) - 1u;
  for (uint32_t x = 0; x < width; ++x) {
    const unsigned shift = 8u - static_cast<unsigned>(bits) * (x % perByte + 1u);
    uint8_t& byte = row[x / perByte];
    if (((byte >> shift) & fullMask) >= colors)
      byte = static_cast<uint8_t>(byte & ~(fullMask << shift));
  }
}

bool ReadWith(bool (*parse)(const uint8_t*, size_t, ExternalDibInfo&), const uint8_t* data,
              size_t size, PackedDib& out) {
  ExternalDibInfo info;
  if (!parse(data, size, info)) return false;
  PackedDib block;
  if (!block.Allocate(info.layout.totalBytes, false)) return false;
  std::memcpy(block.data(), info.headerAndTable.data(), info.headerAndTable.size());
  CopyExternalRows(data, info, block.data() + info.layout.pixelOffset);
  out = std::move(block);
  return true;
}

}  // namespace

bool ParseExternalDib(const uint8_t* data, size_t size, ExternalDibInfo& info) {
  return ParseDibAt(data, size, 0, kNoFileRowsOffset, false, info);
}

bool ParseClipboardDibV5(const uint8_t* data, size_t size, ExternalDibInfo& info) {
  return ParseDibAt(data, size, 0, kNoFileRowsOffset, true, info);
}

bool ExternalDibTooLarge(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 4) return false;
  const uint32_t headerSize = LoadU32(data);
  HeaderKind kind = HeaderKind::kWindows;
  if (!HeaderKindOf(headerSize, kind) || size < headerSize) return false;
  const DibHeader header = ReadAnyHeader(data, headerSize, kind);
  const int bits = header.bitCount;
  if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint64_t rowBytes = (uint64_t(header.width) * uint64_t(bits) + 31) / 32 * 4;
  const uint64_t height =
      header.height < 0 ? uint64_t(-int64_t{header.height}) : uint64_t(header.height);
  return rowBytes > kMaxDibImageBytes / height;  // divided: the product can pass 64 bits
}

bool ParseBmpFile(const uint8_t* data, size_t size, ExternalDibInfo& info) {
  if (data == nullptr || size < kBmpFileHeaderSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  return ParseDibAt(data, size, kBmpFileHeaderSize, LoadU32(data + 10), false, info);
}

void CopyExternalRows(const uint8_t* source, const ExternalDibInfo& info, uint8_t* rows) {
  const DibLayout& layout = info.layout;
  if (info.composesAlpha) {
    ComposeAlphaRows(source + info.rowsOffset, info, rows);
    return;
  }
  if (info.rowsEncoding != kBiRgb) {
    DecodeRleRows(source + info.rowsOffset, info.rowsLength, layout, info.sourceColors, rows);
    return;
  }
  const uint64_t rowBits = uint64_t(layout.width) * uint64_t(layout.bitCount);
  const size_t usedBytes = static_cast<size_t>((rowBits + 7) / 8);
  const unsigned tailBits = static_cast<unsigned>(rowBits % 8);
  const bool shortTable = layout.bitCount <= 8 && info.sourceColors < (1u << layout.bitCount);
  const uint8_t* from = source + info.rowsOffset;
  for (uint32_t row = 0; row < layout.height; ++row) {
    uint8_t* to = rows + size_t{row} * layout.rowBytes;
    std::memcpy(to, from + size_t{row} * layout.rowBytes, usedBytes);
    if (tailBits != 0) to[usedBytes - 1] &= static_cast<uint8_t>(0xFF00u >> tailBits);
    std::memset(to + usedBytes, 0, layout.rowBytes - usedBytes);
    if (shortTable) ClampIndices(to, layout, info.sourceColors);
  }
}

bool ReadExternalDib(const uint8_t* data, size_t size, PackedDib& out) {
  return ReadWith(ParseExternalDib, data, size, out);
}

bool ReadClipboardDibV5(const uint8_t* data, size_t size, PackedDib& out) {
  return ReadWith(ParseClipboardDibV5, data, size, out);
}

bool ReadBmpFile(const uint8_t* data, size_t size, PackedDib& out) {
  return ReadWith(ParseBmpFile, data, size, out);
}
