#include "transfer/DibReader.h"

#include <cstring>
#include <new>
#include <utility>

#include "image/Bytes.h"

namespace {

constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint64_t kMaskBytes = 12;
constexpr uint64_t kNoFileRowsOffset = UINT64_MAX;

bool IsAcceptedHeaderSize(uint32_t size) {
  return size == kDibHeaderSize || size == kV4HeaderSize || size == kV5HeaderSize;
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

// Parses the bitmap whose header starts at `dibStart` within `data`. `fileRowsOffset` is a
// BMP file's bfOffBits, or kNoFileRowsOffset for a clipboard block whose rows follow the
// table directly.
bool ParseDibAt(const uint8_t* data, size_t size, size_t dibStart, uint64_t fileRowsOffset,
                ExternalDibInfo& info) {
  if (data == nullptr || size < dibStart || size - dibStart < 4) return false;
  const uint8_t* dib = data + dibStart;
  const uint64_t dibSize = size - dibStart;
  const uint32_t headerSize = LoadU32(dib);
  if (!IsAcceptedHeaderSize(headerSize) || dibSize < headerSize) return false;

  const DibHeader source = ReadDibHeader(dib);
  const int bitCount = source.bitCount;
  const bool bitfields = source.compression == kBiBitfields;
  if (source.planes != 1 || source.width <= 0 || source.height == 0) return false;
  if (source.compression != kBiRgb && !(bitfields && (bitCount == 16 || bitCount == 32))) {
    return false;
  }
  const int colorCount = DibColorCount(bitCount, source.compression);
  if (colorCount < 0) return false;

  // The masks sit at offset 40 either way: right after a 40-byte header, or inside a V4 or
  // V5 header, which then needs no room after it for them.
  uint64_t tableStart = headerSize;
  uint32_t masks[3] = {};
  if (bitfields) {
    if (headerSize == kDibHeaderSize) tableStart += kMaskBytes;
    if (dibSize < tableStart) return false;
    for (int i = 0; i < 3; ++i) masks[i] = LoadU32(dib + kDibHeaderSize + 4 * i);
    if (!MasksDescribePixel(masks, bitCount)) return false;
  }

  // biClrUsed gives the entries actually stored; 0 means the full table for 8 bits or fewer,
  // and no table for more. Above 8 bits a stored table only advises on a display palette,
  // so it is stepped over and dropped.
  uint64_t storedEntries = source.clrUsed;
  if (bitCount < 32 && storedEntries > (uint64_t{1} << bitCount)) return false;
  if (bitCount <= 8 && storedEntries == 0) storedEntries = uint64_t{1} << bitCount;
  const uint64_t tableEnd = tableStart + 4 * storedEntries;
  if (tableEnd > dibSize) return false;

  DibHeader header = source;
  header.size = kDibHeaderSize;
  header.clrUsed = 0;
  header.clrImportant = 0;
  DibLayout layout;
  if (!DibComputeLayout(header, layout)) return false;
  header.sizeImage = static_cast<uint32_t>(layout.imageBytes);

  uint64_t rowsOffset = dibStart + tableEnd;
  if (fileRowsOffset != kNoFileRowsOffset && fileRowsOffset >= rowsOffset &&
      fileRowsOffset < size) {
    rowsOffset = fileRowsOffset;
  }
  if (size - rowsOffset < layout.imageBytes) return false;

  std::vector<uint8_t> headerAndTable;
  try {
    headerAndTable.assign(layout.pixelOffset, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  WriteDibHeader(headerAndTable.data(), header);
  uint8_t* table = headerAndTable.data() + kDibHeaderSize;
  if (bitfields) {
    for (int i = 0; i < 3; ++i) StoreU32(table + 4 * i, masks[i]);
  } else if (bitCount <= 8) {
    // The fourth byte of an entry is reserved; some writers leave alpha there.
    for (uint64_t i = 0; i < storedEntries; ++i) {
      std::memcpy(table + 4 * i, dib + tableStart + 4 * i, 3);
    }
  }

  info.headerAndTable = std::move(headerAndTable);
  info.layout = layout;
  info.rowsOffset = static_cast<size_t>(rowsOffset);
  info.rowsLength = layout.imageBytes;
  return true;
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
  return ParseDibAt(data, size, 0, kNoFileRowsOffset, info);
}

bool ParseBmpFile(const uint8_t* data, size_t size, ExternalDibInfo& info) {
  if (data == nullptr || size < kBmpFileHeaderSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  return ParseDibAt(data, size, kBmpFileHeaderSize, LoadU32(data + 10), info);
}

void CopyExternalRows(const uint8_t* source, const ExternalDibInfo& info, uint8_t* rows) {
  const DibLayout& layout = info.layout;
  const uint64_t rowBits = uint64_t(layout.width) * uint64_t(layout.bitCount);
  const size_t usedBytes = static_cast<size_t>((rowBits + 7) / 8);
  const unsigned tailBits = static_cast<unsigned>(rowBits % 8);
  const uint8_t* from = source + info.rowsOffset;
  for (uint32_t row = 0; row < layout.height; ++row) {
    uint8_t* to = rows + size_t{row} * layout.rowBytes;
    std::memcpy(to, from + size_t{row} * layout.rowBytes, usedBytes);
    if (tailBits != 0) to[usedBytes - 1] &= static_cast<uint8_t>(0xFF00u >> tailBits);
    std::memset(to + usedBytes, 0, layout.rowBytes - usedBytes);
  }
}

bool ReadExternalDib(const uint8_t* data, size_t size, PackedDib& out) {
  return ReadWith(ParseExternalDib, data, size, out);
}

bool ReadBmpFile(const uint8_t* data, size_t size, PackedDib& out) {
  return ReadWith(ParseBmpFile, data, size, out);
}
