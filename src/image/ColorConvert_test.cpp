/*
 * Converts small hand-made pictures between depths and compares the exact bytes or colours that
 * come back. Most pictures come from Picture24 or MakeTestDib, and results are read through
 * DibPixelBytes, which shows padding, or Pixel24, which hides row order. Further tests cover what
 * must survive a conversion, the progress reported, and the refusal of bad blocks with the output
 * emptied.
 */
#include "image/ColorConvert.h"

#include <gtest/gtest.h>

#include "image/Bytes.h"
#include "image/ColourTestPictures.h"
#include "image/DibTestPictures.h"
#include "image/IndexedConvert.h"
#include "image/RecordingProgress.h"

namespace {

// Stands for no palette given by the caller in the DibToIndexed calls.
std::span<const uint8_t> None() {
  return {};
}

}  // namespace

TEST(DibToDirect, SixteenBitsTakesTheTopFiveBitsAndExpandsBack) {
  const PackedDib picture = Picture24({{{255, 128, 7}, {8, 15, 16}, {0, 0, 0}}});
  PackedDib sixteen, back;
  ASSERT_TRUE(DibToDirect(picture, sixteen, 16, nullptr));
  const DibHeader h = ReadDibHeader(sixteen.data());
  EXPECT_EQ(h.bitCount, 16);
  EXPECT_EQ(h.compression, kBiRgb);
  // Three 2-byte pixels take 6 bytes, padded to 8, after the 40-byte header.
  EXPECT_EQ(sixteen.size(), 40u + 8u);  // no masks: 5-5-5 without BI_BITFIELDS
  const std::vector<uint8_t> px = DibPixelBytes(sixteen);
  EXPECT_EQ(LoadU16(&px[0]), 0x7E00);
  // The low three bits are dropped, not rounded: 8 and 15 both become level 1, and 16 becomes 2.
  EXPECT_EQ(LoadU16(&px[2]), (1u << 10) | (1u << 5) | 2u);
  EXPECT_EQ(LoadU16(&px[6]), 0) << "padding";
  ASSERT_TRUE(DibTo24Bits(sixteen, back, nullptr));
  // Level 31 comes back as 255 because it is the top one, and 16 as 16 x 256 / 32 = 128. The 7
  // fell to level 0 and stays 0; in the next pixel 15 returns as 8.
  EXPECT_EQ(Pixel24(back, 0, 0), (Colour{255, 128, 0}));
  EXPECT_EQ(Pixel24(back, 1, 0), (Colour{8, 8, 16}));
}

TEST(DibToDirect, ThirtyTwoAndTwentyFourBits) {
  const PackedDib picture = Picture24({{{1, 2, 3}, {250, 251, 252}}});
  PackedDib out;
  ASSERT_TRUE(DibToDirect(picture, out, 32, nullptr));
  // Blue comes first in memory, and the fourth byte of each pixel must be 0.
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{3, 2, 1, 0, 252, 251, 250, 0}));
  ASSERT_TRUE(DibToDirect(picture, out, 24, nullptr));
  EXPECT_EQ(DibPixelBytes(out), DibPixelBytes(picture));
  for (int bits : {1, 8, 15, 33}) {
    EXPECT_FALSE(DibToDirect(picture, out, bits, nullptr)) << bits;
    // `out` still holds the 24-bit copy when the first refusal happens, so this shows that failure
    // empties it.
    EXPECT_TRUE(out.empty());
  }
  // A valid 32-bit block is refused too: reduction accepts only 24-bit sources.
  EXPECT_FALSE(DibToDirect(MakeTestDib(1, 1, 32, kBiRgb, {}), out, 16, nullptr));
}

TEST(DibTo24Bits, IndexedPicturesTakeTheirTableColours) {
  // 1 bit, width 1: the row is 4 bytes with only bit 7 of the first used.
  const std::vector<uint8_t> monoTable = {10, 20, 30, 0, 40, 50, 60, 0};
  // The first memory row has bit 7 set and takes entry 1 (40, 50, 60); the second takes entry 0.
  // Both come out padded from 3 bytes to 4.
  const PackedDib narrow = MakeTestDib(1, 2, 1, kBiRgb, {0x80, 0, 0, 0, 0x00, 0, 0, 0}, monoTable);
  PackedDib out;
  ASSERT_TRUE(DibTo24Bits(narrow, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{40, 50, 60, 0, 10, 20, 30, 0}));

  // 4 bits and 8 bits read nibbles and bytes from the left.
  std::vector<uint8_t> table(1024, 0);
  // Entry i is blue i, green 0, red 255 - i, so each output pixel tells which index was read.
  for (size_t i = 0; i < 256; ++i) table[4 * i] = uint8_t(i), table[4 * i + 2] = uint8_t(255 - i);
  // Width 3 uses nibbles 1, 15 and 7; the 0 after the 7 belongs to no pixel. The 9 output bytes
  // are padded to 12.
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
  // Compares whole blocks, header and padding included, and not just the pixels.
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
  // Green 62 of 64 levels gives 62 x 4 = 248, red 31 is the top level and gives 255, and blue 30
  // of 32 gives 30 x 8 = 240.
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
    // A negative height marks a top-down block, so the sign has to survive both conversions.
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
        // Pixel24 counts y from the top in either row order, so the same corner is expected both
        // times.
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
  // Each position is reported before its row is converted, as row x 100 / 3 rounded down, so 100
  // never appears.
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
    // Begins as a sound 8-bit block in which only the depth and compression fields are then
    // changed, or the last byte cut off.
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
    // `out` starts with a picture in it, so finding it empty proves that the failed call cleared
    // it.
    PackedDib out = MakeTestDib(1, 1, 24, kBiRgb, {});
    EXPECT_FALSE(DibTo24Bits(block, out, nullptr));
    EXPECT_TRUE(out.empty());
  }
}
