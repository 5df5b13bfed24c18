#include "image/ColorConvert.h"

#include <gtest/gtest.h>

#include "image/Bytes.h"
#include "image/DibTestPictures.h"
#include "image/RecordingProgress.h"

namespace {

using Colour = std::array<int, 3>;  // red, green, blue

// 24-bit rows from colours given top line first; bottom-up unless topDown.
PackedDib Picture24(const std::vector<std::vector<Colour>>& lines, bool topDown = false) {
  const int32_t width = int32_t(lines[0].size());
  const int32_t height = int32_t(lines.size());
  const size_t rowBytes = size_t(DibRowBytes(width, 24));
  std::vector<uint8_t> rows(rowBytes * lines.size(), 0);
  for (size_t y = 0; y < lines.size(); ++y) {
    const size_t memoryRow = topDown ? y : lines.size() - 1 - y;
    for (size_t x = 0; x < lines[y].size(); ++x) {
      uint8_t* p = &rows[memoryRow * rowBytes + 3 * x];
      p[0] = uint8_t(lines[y][x][2]);
      p[1] = uint8_t(lines[y][x][1]);
      p[2] = uint8_t(lines[y][x][0]);
    }
  }
  return MakeTestDib(width, topDown ? -height : height, 24, kBiRgb, rows);
}

Colour Pixel24(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout l;
  EXPECT_TRUE(DibLayoutOf(dib, l));
  const uint8_t* p = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes + 3 * x;
  return {p[2], p[1], p[0]};
}

std::span<const uint8_t> None() {
  return {};
}

}  // namespace

TEST(DibToIndexed, MonochromeThresholdAndTable) {
  const PackedDib picture = Picture24({{{128, 127, 127},
                                        {128, 128, 127},
                                        {0, 0, 0},
                                        {255, 255, 255},
                                        {255, 0, 127},
                                        {255, 0, 128},
                                        {1, 1, 1},
                                        {254, 254, 254},
                                        {128, 128, 127}}});
  PackedDib mono;
  ASSERT_TRUE(DibToIndexed(picture, mono, MonochromePalette(), 1, nullptr));
  const DibHeader h = ReadDibHeader(mono.data());
  EXPECT_EQ(h.bitCount, 1);
  EXPECT_EQ(h.compression, kBiRgb);
  EXPECT_EQ(h.sizeImage, 4u);
  EXPECT_EQ(h.xPelsPerMeter, 3780);
  EXPECT_EQ(mono.size(), 40u + 8u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(mono.data() + 40, mono.data() + 48),
            (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  // Sums 382, 383, 0, 765, 382, 383, 3, 762, 383: white from 383 on; bits after the 9th zero.
  EXPECT_EQ(DibPixelBytes(mono), (std::vector<uint8_t>{0b01010101, 0b10000000, 0, 0}));
}

TEST(DibToIndexed, FixedSixteenColours) {
  const PackedDib red =
      Picture24({{{255, 0, 0}, {255, 0, 0}, {255, 0, 0}}, {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}}});
  PackedDib out;
  ASSERT_TRUE(DibToIndexed(red, out, Standard16Palette(), 4, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x99, 0x90, 0, 0, 0x99, 0x90, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(out.data() + 40, out.data() + 104),
            std::vector<uint8_t>(Standard16Palette().begin(), Standard16Palette().end()));

  const PackedDib grey = Picture24({{{100, 100, 100}, {192, 192, 192}, {0, 0, 0}, {0, 0, 255}}});
  ASSERT_TRUE(DibToIndexed(grey, out, Standard16Palette(), 4, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x78, 0x0C, 0, 0}));
}

TEST(DibToIndexed, TwoColourPictureKeepsItsColoursWithAPopularityPalette) {
  const PackedDib picture = Picture24({{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
                                       {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}}});
  for (int bits : {4, 8}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    PackedDib indexed, back;
    ASSERT_TRUE(DibToIndexed(picture, indexed, None(), bits, nullptr));
    const uint8_t* table = indexed.data() + 40;
    EXPECT_EQ((Colour{table[2], table[1], table[0]}), (Colour{255, 255, 255}));  // 4 pixels
    EXPECT_EQ((Colour{table[6], table[5], table[4]}), (Colour{0, 0, 0}));        // 2 pixels
    ASSERT_TRUE(DibTo24Bits(indexed, back, nullptr));
    EXPECT_EQ(DibPixelBytes(back), DibPixelBytes(picture));
  }
}

TEST(DibToIndexed, RefusesWhatItCannotConvert) {
  const PackedDib picture = Picture24({{{1, 2, 3}}});
  PackedDib shortBlock;
  shortBlock.Assign(picture.data(), picture.size() - 1);
  const PackedDib eight = MakeTestDib(1, 1, 8, kBiRgb, {});
  const std::vector<uint8_t> threeEntries(12, 0);
  struct Case {
    const char* name;
    const PackedDib& block;
    std::span<const uint8_t> palette;
    int bits;
  };
  const Case cases[] = {
      {"2 bits", picture, None(), 2},
      {"16 bits", picture, None(), 16},
      {"an 8-bit source", eight, None(), 8},
      {"a short block", shortBlock, None(), 8},
      {"a palette of the wrong length", picture, threeEntries, 1},
      {"a 16-entry palette for 8 bits", picture, Standard16Palette(), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib out = MakeTestDib(1, 1, 24, kBiRgb, {});
    EXPECT_FALSE(DibToIndexed(c.block, out, c.palette, c.bits, nullptr));
    EXPECT_TRUE(out.empty());
  }
}

TEST(DibToDirect, SixteenBitsTakesTheTopFiveBitsAndExpandsBack) {
  const PackedDib picture = Picture24({{{255, 128, 7}, {8, 15, 16}, {0, 0, 0}}});
  PackedDib sixteen, back;
  ASSERT_TRUE(DibToDirect(picture, sixteen, 16, nullptr));
  const DibHeader h = ReadDibHeader(sixteen.data());
  EXPECT_EQ(h.bitCount, 16);
  EXPECT_EQ(h.compression, kBiRgb);
  EXPECT_EQ(sixteen.size(), 40u + 8u);  // no masks: 5-5-5 without BI_BITFIELDS
  const std::vector<uint8_t> px = DibPixelBytes(sixteen);
  EXPECT_EQ(LoadU16(&px[0]), 0x7E00);
  EXPECT_EQ(LoadU16(&px[2]), (1u << 10) | (1u << 5) | 2u);
  EXPECT_EQ(LoadU16(&px[6]), 0) << "padding";
  ASSERT_TRUE(DibTo24Bits(sixteen, back, nullptr));
  EXPECT_EQ(Pixel24(back, 0, 0), (Colour{255, 128, 0}));
  EXPECT_EQ(Pixel24(back, 1, 0), (Colour{8, 8, 16}));
}

TEST(DibToDirect, ThirtyTwoAndTwentyFourBits) {
  const PackedDib picture = Picture24({{{1, 2, 3}, {250, 251, 252}}});
  PackedDib out;
  ASSERT_TRUE(DibToDirect(picture, out, 32, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{3, 2, 1, 0, 252, 251, 250, 0}));
  ASSERT_TRUE(DibToDirect(picture, out, 24, nullptr));
  EXPECT_EQ(DibPixelBytes(out), DibPixelBytes(picture));
  for (int bits : {1, 8, 15, 33}) {
    EXPECT_FALSE(DibToDirect(picture, out, bits, nullptr)) << bits;
    EXPECT_TRUE(out.empty());
  }
  EXPECT_FALSE(DibToDirect(MakeTestDib(1, 1, 32, kBiRgb, {}), out, 16, nullptr));
}

TEST(DibTo24Bits, IndexedPicturesTakeTheirTableColours) {
  // 1 bit, width 1: the row is 4 bytes with only bit 7 of the first used.
  const std::vector<uint8_t> monoTable = {10, 20, 30, 0, 40, 50, 60, 0};
  const PackedDib narrow = MakeTestDib(1, 2, 1, kBiRgb, {0x80, 0, 0, 0, 0x00, 0, 0, 0}, monoTable);
  PackedDib out;
  ASSERT_TRUE(DibTo24Bits(narrow, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{40, 50, 60, 0, 10, 20, 30, 0}));

  // 4 bits and 8 bits read nibbles and bytes from the left.
  std::vector<uint8_t> table(1024, 0);
  for (size_t i = 0; i < 256; ++i) table[4 * i] = uint8_t(i), table[4 * i + 2] = uint8_t(255 - i);
  const PackedDib nibbles =
      MakeTestDib(3, 1, 4, kBiRgb, {0x1F, 0x70, 0, 0}, {table.begin(), table.begin() + 64});
  ASSERT_TRUE(DibTo24Bits(nibbles, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{1, 0, 254, 15, 0, 240, 7, 0, 248, 0, 0, 0}));
  const PackedDib bytes = MakeTestDib(2, 1, 8, kBiRgb, {200, 3, 0, 0}, table);
  ASSERT_TRUE(DibTo24Bits(bytes, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{200, 0, 55, 3, 0, 252, 0, 0}));

  // 24 bits again gives an identical copy.
  PackedDib again;
  ASSERT_TRUE(DibTo24Bits(out, again, nullptr));
  EXPECT_EQ(std::vector<uint8_t>(again.data(), again.data() + again.size()),
            std::vector<uint8_t>(out.data(), out.data() + out.size()));
}

TEST(DibTo24Bits, SixteenBitBitfieldsExpandEachChannelByItsLevels) {
  std::vector<uint8_t> masks(12);
  StoreU32(&masks[0], 0xF800);
  StoreU32(&masks[4], 0x7E0);
  StoreU32(&masks[8], 0x1F);
  std::vector<uint8_t> row(8);
  StoreU16(&row[0], 63u << 5);
  StoreU16(&row[2], (62u << 5) | (31u << 11) | 30u);
  const PackedDib picture = MakeTestDib(2, 1, 16, kBiBitfields, row, masks);
  PackedDib out;
  ASSERT_TRUE(DibTo24Bits(picture, out, nullptr));
  EXPECT_EQ(Pixel24(out, 0, 0), (Colour{0, 255, 0}));
  EXPECT_EQ(Pixel24(out, 1, 0), (Colour{255, 248, 240}));
  EXPECT_EQ(ReadDibHeader(out.data()).compression, kBiRgb);
  EXPECT_EQ(out.size(), 40u + 8u) << "no masks in the 24-bit block";
}

TEST(ColourConversion, RowOrderAndHeaderFieldsAreKept) {
  const std::vector<std::vector<Colour>> lines = {{{200, 10, 10}, {0, 0, 0}},
                                                  {{5, 5, 5}, {255, 255, 255}}};
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const PackedDib picture = Picture24(lines, topDown);
    const int32_t height = topDown ? -2 : 2;
    PackedDib out, back;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
      SCOPED_TRACE(testing::Message() << bits << " bits");
      if (bits <= 8) {
        ASSERT_TRUE(DibToIndexed(picture, out, None(), bits, nullptr));
      } else {
        ASSERT_TRUE(DibToDirect(picture, out, bits, nullptr));
      }
      const DibHeader h = ReadDibHeader(out.data());
      EXPECT_EQ(h.height, height);
      EXPECT_EQ(h.width, 2);
      EXPECT_EQ(h.clrUsed, 0u);
      EXPECT_EQ(h.yPelsPerMeter, 3780);
      ASSERT_TRUE(DibTo24Bits(out, back, nullptr));
      EXPECT_EQ(ReadDibHeader(back.data()).height, height);
      if (bits >= 4) {  // the top-left pixel is the nearest to (200, 10, 10) that survives
        EXPECT_GE(Pixel24(back, 0, 0)[0], 192);
        EXPECT_EQ(Pixel24(back, 1, 1), (Colour{255, 255, 255}));
      }
    }
  }
}

TEST(ColourConversion, ProgressPassesPerRow) {
  const PackedDib picture = Picture24({{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}});
  PackedDib out;
  RecordingProgress expand, fixed, popular, direct;
  ASSERT_TRUE(DibTo24Bits(picture, out, &expand));
  ASSERT_TRUE(DibToIndexed(picture, out, MonochromePalette(), 1, &fixed));
  ASSERT_TRUE(DibToIndexed(picture, out, None(), 8, &popular));
  ASSERT_TRUE(DibToDirect(picture, out, 16, &direct));
  const std::vector<int> pass = {0, 33, 66};
  EXPECT_EQ(expand.positions, pass);
  EXPECT_EQ(fixed.positions, pass);
  EXPECT_EQ(popular.positions, Concat(pass, pass)) << "counting, then mapping";
  EXPECT_EQ(direct.positions, pass);
}

TEST(DibTo24Bits, RefusesBlocksOutsideTheModel) {
  struct Case {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    bool shorten;
  };
  const Case cases[] = {{"2 bits", 2, kBiRgb, false},
                        {"32 bits with compression 1", 32, 1, false},
                        {"16 bits with compression 4", 16, 4, false},
                        {"a block one byte short", 8, kBiRgb, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib block = MakeTestDib(3, 3, 8, kBiRgb, {});
    DibHeader h = ReadDibHeader(block.data());
    h.bitCount = c.bits;
    h.compression = c.compression;
    WriteDibHeader(block.data(), h);
    if (c.shorten) {
      PackedDib cut;
      cut.Assign(block.data(), block.size() - 1);
      block = std::move(cut);
    }
    PackedDib out = MakeTestDib(1, 1, 24, kBiRgb, {});
    EXPECT_FALSE(DibTo24Bits(block, out, nullptr));
    EXPECT_TRUE(out.empty());
  }
}
