/*
 * Checks the bridge against real GDI bitmaps: blocks with known bytes become DIB sections, are
 * read back whole or by lines, drawn on or passed through a BMP file, and the result is compared
 * with what went in. MakeVariedBlock supplies most of the pictures and kFormats the formats for
 * the wider loops, so a format added there reaches three tests at once. Differences between GDI
 * implementations are allowed for at the comparison, and the palette test branches on the kind of
 * display. The tests share constants but no changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// A block of the given format with varied, deterministic pixel bytes (bits after the last
// pixel of each row clear) and a recognisable colour table or masks.
PackedDib MakeVariedBlock(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
  std::vector<uint8_t> table;
  const int colors = DibColorCount(bits, compression);
  // Three entries mean masks here, as the indexed depths have 2, 16 or 256 colours. Masks are
  // stored low byte first: 0xF800 becomes 00 F8 00 00.
  if (colors == 3) {
    const uint32_t masks16[3] = {0xF800, 0x07E0, 0x001F};
    const uint32_t masks32[3] = {0xFF0000, 0xFF00, 0xFF};
    for (uint32_t m : bits == 16 ? masks16 : masks32) {
      table.push_back(uint8_t(m));
      table.push_back(uint8_t(m >> 8));
      table.push_back(uint8_t(m >> 16));
      table.push_back(uint8_t(m >> 24));
    }
  } else {
    // Entries are blue, green, red, reserved, and wrap at 256: entry 5 has blue 265 - 256 = 9.
    // Green alone already differs in all 256 entries, so a shifted or reordered table shows up.
    for (int i = 0; i < colors; ++i) {
      table.push_back(uint8_t(i * 53));
      table.push_back(uint8_t(255 - i));
      table.push_back(uint8_t(i * 7 + 3));
      table.push_back(0);
    }
  }
  const size_t rowBytes = size_t(DibRowBytes(width, bits));
  const uint64_t usedBits = uint64_t(width) * bits;
  // A negative height means top-down rows, so the row count comes from its absolute value.
  std::vector<uint8_t> rows(rowBytes * size_t(height < 0 ? -height : height));
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint64_t bitInRow = uint64_t(i % rowBytes) * 8;
    uint8_t v = uint8_t(i * 31 + 17);
    if (bits == 32 && i % 4 == 3) v = 0;  // the unused byte of a BI_RGB pixel reads back as 0
    // The round trip compares whole rows, padding included, and a read gives clear padding; stray
    // bits here would make equal pictures differ.
    if (bitInRow >= usedBits) v = 0;
    // Keeps the leading pixels of a byte that the row ends in. For 13 pixels at 1 bit, byte 1
    // holds 5 of them: 0xFF00 >> 5 is 0x07F8, cut to 0xF8.
    if (bitInRow < usedBits && bitInRow + 8 > usedBits) v &= uint8_t(0xFF00u >> (usedBits % 8));
    rows[i] = v;
  }
  return MakeTestDib(width, height, bits, compression, rows, table);
}

struct Format {
  uint16_t bits;
  uint32_t compression;
};

const Format kFormats[] = {{1, kBiRgb},        {4, kBiRgb},  {8, kBiRgb},  {16, kBiRgb},
                           {16, kBiBitfields}, {24, kBiRgb}, {32, kBiRgb}, {32, kBiBitfields}};

}  // namespace

TEST(DibGdiBridge, BlockBecomesASectionAndReadsBackUnchanged) {
  WindowDc screen(nullptr);
  for (const Format& f : kFormats) {
    // Except at 32 bits, these widths all leave padding: at 24 bits, 13 pixels take 39 bytes of a
    // 40-byte row.
    for (int32_t width : {1, 7, 13}) {
      SCOPED_TRACE(testing::Message()
                   << f.bits << " bits, compression " << f.compression << ", width " << width);
      const PackedDib block = MakeVariedBlock(width, 5, f.bits, f.compression);
      GdiBitmap section = DibCreateSection(screen.get(), block);
      ASSERT_TRUE(section);
      PackedDib back;
      ASSERT_TRUE(DibFromBitmap(screen.get(), section.get(), nullptr, back));
      const DibHeader h = ReadDibHeader(back.data());
      EXPECT_EQ(h.size, 40u);
      EXPECT_EQ(h.width, width);
      EXPECT_EQ(h.height, 5);
      EXPECT_EQ(h.bitCount, f.bits);
      EXPECT_EQ(h.clrUsed, 0u);
      EXPECT_EQ(h.sizeImage, uint32_t(DibRowBytes(width, f.bits) * 5));
      if (f.compression == kBiRgb && h.compression == kBiBitfields) {
        // GDI may describe a BI_RGB section by its default masks; the rows must not change.
        ASSERT_EQ(back.size(), block.size() + 12);
        EXPECT_EQ(LoadU32(back.data() + 40), f.bits == 16 ? 0x7C00u : 0xFF0000u);
        EXPECT_EQ(LoadU32(back.data() + 44), f.bits == 16 ? 0x03E0u : 0xFF00u);
        EXPECT_EQ(LoadU32(back.data() + 48), f.bits == 16 ? 0x001Fu : 0xFFu);
        // The three masks push the rows from offset 40 to 52, so the two blocks are compared from
        // different starts.
        EXPECT_TRUE(std::equal(back.data() + 52, back.data() + back.size(), block.data() + 40));
        continue;
      }
      EXPECT_EQ(h.compression, f.compression);
      ASSERT_EQ(back.size(), block.size());
      // The header stays out of this comparison: MakeTestDib sets a resolution of 3780, which a
      // read is not required to return.
      EXPECT_TRUE(std::equal(back.data() + 40, back.data() + back.size(), block.data() + 40))
          << "table and rows";
    }
  }
}

TEST(DibGdiBridge, ReadingSomeLinesGivesWhatACropToThemGives) {
  WindowDc screen(nullptr);
  for (const Format& f : kFormats) {
    for (int32_t height : {6, -6}) {  // bottom-up and top-down sections
      SCOPED_TRACE(testing::Message()
                   << f.bits << " bits, compression " << f.compression << ", height " << height);
      GdiBitmap section =
          DibCreateSection(screen.get(), MakeVariedBlock(7, height, f.bits, f.compression));
      ASSERT_TRUE(section);
      PackedDib whole;
      ASSERT_TRUE(DibFromBitmap(screen.get(), section.get(), nullptr, whole));
      for (auto [top, bottom] : {std::pair{0u, 6u}, {1u, 4u}, {5u, 6u}, {0u, 1u}}) {
        SCOPED_TRACE(testing::Message() << "lines " << top << " to " << bottom);
        PackedDib lines, cropped;
        ASSERT_TRUE(DibFromBitmapLines(screen.get(), section.get(), nullptr, top, bottom, lines));
        ASSERT_TRUE(DibCrop(whole, Rect{0, int32_t(top), 7, int32_t(bottom)}, cropped));
        EXPECT_EQ(ReadDibHeader(lines.data()).height, int32_t(bottom - top)) << "bottom-up";
        // Comparing by picture position instead of by bytes leaves the crop free to store its rows
        // in either order.
        for (uint32_t y = 0; y < bottom - top; ++y)
          for (uint32_t x = 0; x < 7; ++x)
            ASSERT_EQ(BlockPixel(lines, x, y), BlockPixel(cropped, x, y)) << x << "," << y;
      }
      PackedDib none;
      EXPECT_FALSE(DibFromBitmapLines(screen.get(), section.get(), nullptr, 3, 3, none));
      EXPECT_FALSE(DibFromBitmapLines(screen.get(), section.get(), nullptr, 4, 2, none));
      EXPECT_FALSE(DibFromBitmapLines(screen.get(), section.get(), nullptr, 2, 7, none));
      EXPECT_EQ(none.size(), 0u);
    }
  }
}

TEST(DibGdiBridge, ReadsADrawnBitmapPixelForPixel) {
  WindowDc screen(nullptr);
  const PackedDib empty24 = MakeTestDib(6, 4, 24, kBiRgb, {});
  GdiBitmap section = DibCreateSection(screen.get(), empty24);
  ASSERT_TRUE(section);
  {
    // The scope ends the selection before the read, because GetDIBits wants the bitmap selected in
    // no device context.
    MemoryDc dc(CreateCompatibleDC(screen.get()));
    SelectGuard select(dc.get(), section.get());
    // Red follows the column and green the row, so a mirrored or shifted read fails. At 24 bits
    // these colours are stored exactly.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) SetPixelV(dc.get(), x, y, RGB(x * 40, y * 60, 200));
  }
  PackedDib block;
  ASSERT_TRUE(DibFromBitmap(screen.get(), section.get(), nullptr, block));
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 6; ++x) EXPECT_EQ(BlockPixel(block, x, y), RGB(x * 40, y * 60, 200));
}

TEST(DibGdiBridge, NothingIsHandedOutForNoBitmap) {
  WindowDc screen(nullptr);
  // Counted once the screen context exists, so that handle is in both counts. The reader creates a
  // memory context even for a null bitmap, and this shows that it is released.
  const long gdiBefore = HandleCounts::Gdi();
  PackedDib block;
  EXPECT_FALSE(DibFromBitmap(screen.get(), nullptr, nullptr, block));
  EXPECT_TRUE(block.empty());
  EXPECT_FALSE(DibCreateSection(screen.get(), MakeTestDib(0, 3, 24, kBiRgb, {})));
  // Starts with text so that clearing is visible; an unknown depth would leave it unchanged.
  std::wstring text = L"before";
  DibBitsText(screen.get(), nullptr, text);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(HandleCounts::Gdi(), gdiBefore);
}

TEST(DibGdiBridge, BitsTextNamesTheDepth) {
  WindowDc screen(nullptr);
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    GdiBitmap section =
        DibCreateSection(screen.get(), MakeVariedBlock(3, 3, uint16_t(bits), kBiRgb));
    std::wstring text;
    DibBitsText(screen.get(), section.get(), text);
    EXPECT_EQ(text, std::to_wstring(bits) + L"Bits");
  }
}

TEST(DibGdiBridge, EncodedBmpFileLoadsBackWithTheSystemLoader) {
  WindowDc screen(nullptr);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(testing::Message() << f.bits << " bits, compression " << f.compression);
    const PackedDib block = MakeVariedBlock(9, 4, f.bits, f.compression);
    GdiBitmap section = DibCreateSection(screen.get(), block);
    ASSERT_TRUE(section);
    const std::wstring path = TempFilePath(L"zephic-written.bmp");
    PackedDib read;
    // The file is made from what GDI returned, while the pixels at the end are checked against the
    // original block.
    ASSERT_TRUE(DibFromBitmap(screen.get(), section.get(), nullptr, read));
    std::vector<uint8_t> file;
    ASSERT_TRUE(DibEncodeBmpFile(read, file));
    ASSERT_TRUE(WriteFileBytes(path, file));

    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(read, layout));
    // The file is a 14-byte file header followed by the block. At 24 bits, 9 x 4 pixels give 40 +
    // 4 * 28 = 152 bytes, hence a file of 166.
    ASSERT_EQ(file.size(), 14 + read.size());
    EXPECT_EQ(LoadU32(&file[2]), 14 + read.size());
    EXPECT_EQ(LoadU32(&file[10]), 14 + layout.pixelOffset);
    EXPECT_TRUE(std::equal(read.data(), read.data() + read.size(), file.begin() + 14));

    // LR_CREATEDIBSECTION keeps the file's own format instead of converting it to the display's.
    GdiBitmap loaded(static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    ASSERT_TRUE(loaded);
    PackedDib back;
    ASSERT_TRUE(DibFromBitmap(screen.get(), loaded.get(), nullptr, back));
    // Wine's loader turns 5-6-5 files into 5-5-5 sections: green keeps only five bits there.
    const COLORREF significant =
        f.bits == 16 && f.compression == kBiBitfields ? 0xF8F8F8 : 0xFFFFFF;
    // The narrower mask drops the low three bits of each channel, so greens 0x84 and 0x80 count as
    // equal.
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 9; ++x)
        ASSERT_EQ(BlockPixel(back, x, y) & significant, BlockPixel(block, x, y) & significant)
            << x << "," << y;
    DeleteFileW(path.c_str());
  }
}

TEST(DibGdiBridge, PaletteOnlyOnAPaletteDisplay) {
  WindowDc screen(nullptr);
  GdiBitmap section8 = DibCreateSection(screen.get(), MakeVariedBlock(4, 4, 8, kBiRgb));
  GdiBitmap section24 = DibCreateSection(screen.get(), MakeVariedBlock(4, 4, 24, kBiRgb));
  GdiPalette palette8 = DibPaletteFromSection(screen.get(), section8.get());
  // Null on any display: a 24-bit section has no colour table to build a palette from.
  EXPECT_FALSE(DibPaletteFromSection(screen.get(), section24.get()));
  if ((GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0) {
    ASSERT_TRUE(palette8);
    WORD entries = 0;
    // For a palette, GetObjectW yields just a WORD with the number of entries.
    GetObjectW(palette8.get(), sizeof(entries), &entries);
    EXPECT_EQ(entries, 256);
    PALETTEENTRY e{};
    GetPaletteEntries(palette8.get(), 1, 1, &e);
    EXPECT_EQ(e.peRed, 7 + 3);  // entry 1 of MakeVariedBlock's table: blue 53, green 254, red 10
    EXPECT_EQ(e.peGreen, 254);
    EXPECT_EQ(e.peBlue, 53);
  } else {
    EXPECT_FALSE(palette8);
  }
}
