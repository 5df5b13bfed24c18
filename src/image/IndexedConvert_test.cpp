/*
 * Checks DibToIndexed on tiny pictures whose result can be worked out by hand, comparing packed
 * pixel bytes, the colour table and some header fields. Fixed tables are tried at 1 and 4 bits.
 * The palette chosen from the picture is tried at 4 and 8 bits by converting back with DibTo24Bits
 * and expecting the picture's own bytes. The last test passes arguments that must be refused and
 * expects false and an emptied output.
 */
#include "image/IndexedConvert.h"

#include <gtest/gtest.h>

#include "image/ColorConvert.h"
#include "image/ColourTestPictures.h"
#include "image/DibTestPictures.h"

namespace {

// An empty span asks DibToIndexed for a palette chosen from the picture.
std::span<const uint8_t> None() {
  return {};
}

}  // namespace

TEST(DibToIndexed, MonochromeThresholdAndTable) {
  // A pixel with channel sum S is S away from black and 765 - S from white. As 765 is odd the two
  // never tie: 382 against 383 stays black, 383 against 382 turns white.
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
  // Header, two table entries of 4 bytes, and one row: 9 pixels of 1 bit take 2 bytes, padded to
  // 4.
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
  // Two pixels share a byte, the left one in the high half, so three pixels of entry 9 fill a byte
  // and a half and zeros pad the row to 4 bytes.
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x99, 0x90, 0, 0, 0x99, 0x90, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(out.data() + 40, out.data() + 104),
            std::vector<uint8_t>(Standard16Palette().begin(), Standard16Palette().end()));

  // `out` still holds the red result here, so this call also checks that a filled block is
  // replaced.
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
    // Byte equality means that white has to come back as exactly 255, not as a value near it.
    EXPECT_EQ(DibPixelBytes(back), DibPixelBytes(picture));
  }
}

TEST(DibToIndexed, RefusesWhatItCannotConvert) {
  const PackedDib picture = Picture24({{{1, 2, 3}}});
  PackedDib shortBlock;
  shortBlock.Assign(picture.data(), picture.size() - 1);
  const PackedDib eight = MakeTestDib(1, 1, 8, kBiRgb, {});
  const std::vector<uint8_t> threeEntries(12, 0);
  // Blocks are held by reference and palettes as spans, so the locals above must outlive the
  // cases.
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
    // The output starts filled, so finding it empty shows that the failed call emptied it.
    PackedDib out = MakeTestDib(1, 1, 24, kBiRgb, {});
    EXPECT_FALSE(DibToIndexed(c.block, out, c.palette, c.bits, nullptr));
    EXPECT_TRUE(out.empty());
  }
}
