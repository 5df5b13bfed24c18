#include <cstring>

#include "image/Bytes.h"
#include "image/DibGdi.h"
#include "ui/DeviceContext.h"

namespace {

// A BITMAPINFO with room for the largest colour table, so GDI can never write past it.
struct InfoBuffer {
  alignas(4) uint8_t bytes[kDibHeaderSize + 256 * 4] = {};
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes); }
};

bool IsPaletteDevice(HDC dc) {
  return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
}

// Reads a bitmap's format and then its rows into a block obtained from `allocate`.
// GetDIBits wants the bitmap selected nowhere, so only the palette goes into the memory
// context: on a palette device it decides the colour table that comes back.
class BitmapReader {
 public:
  BitmapReader(HDC refDC, HBITMAP bitmap, HPALETTE palette)
      : bitmap_(bitmap),
        memDC_(CreateCompatibleDC(refDC)),  // owned-by: the MemoryDc member
        palette_(memDC_.get(), palette != nullptr && IsPaletteDevice(refDC) ? palette : nullptr,
                 false) {
    if (palette_.selected()) RealizePalette(memDC_.get());
  }

  bool QueryFormat() {
    if (bitmap_ == nullptr || !memDC_) return false;
    BITMAP bm{};
    if (GetObjectW(bitmap_, sizeof(bm), &bm) == 0 || bm.bmHeight <= 0) return false;
    lines_ = static_cast<UINT>(bm.bmHeight);
    query_ = InfoBuffer{};
    StoreU32(query_.bytes, kDibHeaderSize);
    if (GetDIBits(memDC_.get(), bitmap_, 0, lines_, nullptr, query_.info(), DIB_RGB_COLORS) == 0) {
      return false;
    }
    DibHeader header = ReadDibHeader(query_.bytes);
    header.size = kDibHeaderSize;
    blockHeight_ = header.height;
    return DibComputeLayout(header, layout_);
  }

  // Narrows the read to picture lines [top, bottom), counted from the top, as a bottom-up block
  // of its own. The query is made bottom-up so that GDI counts scan lines from the bottom.
  bool SelectLines(uint32_t top, uint32_t bottom) {
    if (top >= bottom || bottom > lines_) return false;
    const uint32_t height = lines_;
    StoreI32(query_.bytes + 8, static_cast<int32_t>(height));
    DibHeader header = ReadDibHeader(query_.bytes);
    header.size = kDibHeaderSize;
    header.height = static_cast<int32_t>(bottom - top);
    firstScan_ = height - bottom;
    lines_ = bottom - top;
    blockHeight_ = header.height;
    return DibComputeLayout(header, layout_);
  }

  const DibLayout& layout() const { return layout_; }

  // Fills `block` (layout().totalBytes bytes): header, table or masks, rows.
  bool ReadInto(uint8_t* block) {
    InfoBuffer info = query_;
    if (GetDIBits(memDC_.get(), bitmap_, firstScan_, lines_, block + layout_.pixelOffset,
                  info.info(), DIB_RGB_COLORS) != static_cast<int>(lines_)) {
      return false;
    }
    WriteHeaderAndTable(block, info);
    return true;
  }

  // The header and table ReadInto writes, from a read of a single line: GDI fills the table
  // (or the masks) of the whole read from any part of it.
  bool ReadHeaderAndTable(uint8_t* headerAndTable) {
    InfoBuffer info = query_;
    std::vector<uint8_t> line(layout_.rowBytes);
    if (GetDIBits(memDC_.get(), bitmap_, firstScan_, 1, line.data(), info.info(), DIB_RGB_COLORS) !=
        1) {
      return false;
    }
    WriteHeaderAndTable(headerAndTable, info);
    return true;
  }

  // Where the selected lines lie in the bitmap's own memory when it is a bottom-up DIB section
  // whose rows are those a read gives; empty otherwise. `headerAndTable` is what
  // ReadHeaderAndTable wrote: the read states masks of its own, and rows in place are only the
  // same under the same masks.
  std::span<const uint8_t> RowsInPlace(const uint8_t* headerAndTable) const {
    DIBSECTION section{};
    if (GetObjectW(bitmap_, sizeof(section), &section) != sizeof(section)) return {};
    const BITMAPINFOHEADER& own = section.dsBmih;
    if (section.dsBm.bmBits == nullptr || own.biHeight <= 0 || layout_.topDown ||
        own.biBitCount != layout_.bitCount || own.biCompression != layout_.compression ||
        static_cast<size_t>(section.dsBm.bmWidthBytes) != layout_.rowBytes ||
        own.biWidth != layout_.width) {
      return {};
    }
    if (own.biCompression == BI_BITFIELDS) {
      for (int i = 0; i < 3; ++i) {
        if (LoadU32(headerAndTable + kDibHeaderSize + 4 * i) != section.dsBitfields[i]) return {};
      }
    }
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    return {bits + size_t(firstScan_) * layout_.rowBytes, size_t(lines_) * layout_.rowBytes};
  }

 private:
  void WriteHeaderAndTable(uint8_t* block, const InfoBuffer& info) const {
    DibHeader header = ReadDibHeader(query_.bytes);
    header.size = kDibHeaderSize;
    header.height = blockHeight_;
    header.sizeImage = static_cast<uint32_t>(layout_.imageBytes);
    header.clrUsed = 0;
    header.clrImportant = 0;
    WriteDibHeader(block, header);
    std::memcpy(block + kDibHeaderSize, info.bytes + kDibHeaderSize,
                layout_.pixelOffset - kDibHeaderSize);
  }

  HBITMAP bitmap_;
  MemoryDc memDC_;
  PaletteGuard palette_;
  InfoBuffer query_;
  DibLayout layout_;
  UINT firstScan_ = 0;
  UINT lines_ = 0;
  int32_t blockHeight_ = 0;
};

}  // namespace

bool DibFromBitmap(HDC refDC, HBITMAP bitmap, HPALETTE palette, PackedDib& out) {
  out.Reset();
  BitmapReader reader(refDC, bitmap, palette);
  if (!reader.QueryFormat()) return false;
  PackedDib block;
  if (!block.Allocate(reader.layout().totalBytes, true)) return false;
  if (!reader.ReadInto(block.data())) return false;
  out = std::move(block);
  return true;
}

bool DibReadBitmapInto(HDC refDC, HBITMAP bitmap, HPALETTE palette, PackedDib& block) {
  BitmapReader reader(refDC, bitmap, palette);
  const bool read = reader.QueryFormat() &&
                    (block.size() == reader.layout().totalBytes ||
                     block.Allocate(reader.layout().totalBytes, true)) &&
                    reader.ReadInto(block.data());
  if (!read) block.Reset();
  return read;
}

bool DibFromBitmapLines(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top, uint32_t bottom,
                        PackedDib& out) {
  out.Reset();
  BitmapReader reader(refDC, bitmap, palette);
  if (!reader.QueryFormat() || !reader.SelectLines(top, bottom)) return false;
  PackedDib block;
  if (!block.Allocate(reader.layout().totalBytes, true)) return false;
  if (!reader.ReadInto(block.data())) return false;
  out = std::move(block);
  return true;
}

bool DibReadBitmapLinesInto(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top,
                            uint32_t bottom, const std::function<uint8_t*(size_t)>& memoryFor) {
  BitmapReader reader(refDC, bitmap, palette);
  if (!reader.QueryFormat() || !reader.SelectLines(top, bottom)) return false;
  uint8_t* block = memoryFor(reader.layout().totalBytes);
  return block != nullptr && reader.ReadInto(block);
}

bool DibViewSectionLines(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top, uint32_t bottom,
                         std::vector<uint8_t>& headerAndTable, std::span<const uint8_t>& rows) {
  headerAndTable.clear();
  rows = {};
  if (palette != nullptr && IsPaletteDevice(refDC)) return false;
  BitmapReader reader(refDC, bitmap, palette);
  if (!reader.QueryFormat() || !reader.SelectLines(top, bottom)) return false;
  headerAndTable.resize(reader.layout().pixelOffset);
  const std::span<const uint8_t> inPlace = reader.ReadHeaderAndTable(headerAndTable.data())
                                               ? reader.RowsInPlace(headerAndTable.data())
                                               : std::span<const uint8_t>{};
  if (inPlace.empty()) {
    headerAndTable.clear();
    return false;
  }
  // Drawing into the section may still be queued.
  GdiFlush();
  rows = inPlace;
  return true;
}

GdiBitmap DibCreateSection(HDC refDC, const PackedDib& block) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout) || layout.width == 0 || layout.height == 0) return GdiBitmap{};
  void* bits = nullptr;
  GdiBitmap section(CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(block.data()),
                                     DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || bits == nullptr) return GdiBitmap{};
  std::memcpy(bits, block.data() + layout.pixelOffset, layout.imageBytes);
  GdiFlush();
  return section;
}

GdiPalette DibPaletteFromSection(HDC refDC, HBITMAP bitmap) {
  if (bitmap == nullptr || !IsPaletteDevice(refDC)) return GdiPalette{};
  MemoryDc memDC(CreateCompatibleDC(refDC));
  if (!memDC) return GdiPalette{};
  SelectGuard select(memDC.get(), bitmap);
  RGBQUAD table[256];
  const UINT count = GetDIBColorTable(memDC.get(), 0, 256, table);
  if (count == 0) return GdiPalette{};
  struct {
    WORD version;
    WORD entries;
    PALETTEENTRY entry[256];
  } logical{0x300, static_cast<WORD>(count), {}};
  for (UINT i = 0; i < count; ++i) {
    logical.entry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return GdiPalette(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
}

int BitmapBitCount(HDC refDC, HBITMAP bitmap) {
  if (bitmap == nullptr) return 0;
  MemoryDc memDC(CreateCompatibleDC(refDC));
  if (!memDC) return 0;
  BITMAP bm{};
  if (GetObjectW(bitmap, sizeof(bm), &bm) == 0 || bm.bmHeight <= 0) return 0;
  InfoBuffer query;
  StoreU32(query.bytes, kDibHeaderSize);
  if (GetDIBits(memDC.get(), bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, query.info(),
                DIB_RGB_COLORS) == 0) {
    return 0;
  }
  return ReadDibHeader(query.bytes).bitCount;
}

void DibBitsText(HDC refDC, HBITMAP bitmap, std::wstring& text) {
  if (bitmap == nullptr) {
    text.clear();
    return;
  }
  const int bits = BitmapBitCount(refDC, bitmap);
  if (bits == 0) return;
  const std::string narrow = FormatBitsText(bits);
  text.assign(narrow.begin(), narrow.end());
}
