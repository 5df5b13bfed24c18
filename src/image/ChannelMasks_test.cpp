/*
 * Checks the channel rules in both directions. The masks, shifts and levels read from a block come
 * first, then single pixels unpacked and packed against values worked out by hand. The
 * table-driven ChannelExpander and ChannelPacker are then compared with DibUnpackPixel and
 * DibPackPixel, so the hand-worked cases vouch for them as well.
 */
#include "image/ChannelMasks.h"

#include <gtest/gtest.h>

#include <random>

#include "image/DibTestPictures.h"

namespace {

// Lays the masks out as 12 bytes, red first, each with its lowest byte first, as they follow the
// header of a BI_BITFIELDS block: 0xF800 becomes 00 F8 00 00.
std::vector<uint8_t> MaskTable(uint32_t red, uint32_t green, uint32_t blue) {
  std::vector<uint8_t> t(12);
  for (int i = 0; i < 4; ++i) {
    t[size_t(i)] = uint8_t(red >> (8 * i));
    t[size_t(4 + i)] = uint8_t(green >> (8 * i));
    t[size_t(8 + i)] = uint8_t(blue >> (8 * i));
  }
  return t;
}

}  // namespace

TEST(DibChannelMasks, DefaultsBitfieldsAndOtherDepths) {
  struct Case {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    std::vector<uint8_t> table;
    uint32_t red, green, blue;
    uint32_t redShift, greenShift, blueShift;
    uint64_t redLevels, greenLevels, blueLevels;
  };
  // Levels follow from the mask: 0x7E0 >> 5 is 63, so green in 5-6-5 has 64. An empty mask inside
  // a valid 32-bit block still has shift 32 and one level, whereas depths without channel masks
  // leave shifts and levels at 0 too.
  const Case cases[] = {
      {"16 bits BI_RGB", 16, kBiRgb, {}, 0x7C00, 0x3E0, 0x1F, 10, 5, 0, 32, 32, 32},
      {"32 bits BI_RGB", 32, kBiRgb, {}, 0xFF0000, 0xFF00, 0xFF, 16, 8, 0, 256, 256, 256},
      {"16 bits 5-6-5", 16, kBiBitfields, MaskTable(0xF800, 0x7E0, 0x1F), 0xF800, 0x7E0, 0x1F, 11,
       5, 0, 32, 64, 32},
      {"32 bits, a full mask and an empty one", 32, kBiBitfields, MaskTable(0xFFFFFFFF, 0, 0xF0),
       0xFFFFFFFF, 0, 0xF0, 0, 32, 4, uint64_t{1} << 32, 1, 16},
      {"24 bits", 24, kBiRgb, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"8 bits", 8, kBiRgb, std::vector<uint8_t>(1024, 0xFF), 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackedDib dib = MakeTestDib(2, 2, c.bits, c.compression, {}, c.table);
    ChannelMasks m;
    m.redMask = 12345;  // overwritten whatever the block
    DibChannelMasks(dib, m);
    EXPECT_EQ(m.redMask, c.red);
    EXPECT_EQ(m.greenMask, c.green);
    EXPECT_EQ(m.blueMask, c.blue);
    EXPECT_EQ(m.redShift, c.redShift);
    EXPECT_EQ(m.greenShift, c.greenShift);
    EXPECT_EQ(m.blueShift, c.blueShift);
    EXPECT_EQ(m.redLevels, c.redLevels);
    EXPECT_EQ(m.greenLevels, c.greenLevels);
    EXPECT_EQ(m.blueLevels, c.blueLevels);
  }

  // A block too short for its rows describes nothing.
  PackedDib shortBlock = MakeTestDib(2, 2, 16, kBiRgb, {});
  PackedDib cut;
  cut.Assign(shortBlock.data(), shortBlock.size() - 1);
  ChannelMasks m;
  DibChannelMasks(cut, m);
  EXPECT_EQ(m.redMask, 0u);
  EXPECT_EQ(m.redLevels, 0u);
}

TEST(DibUnpackPixel, TopLevelIsFullIntensityOthersScale) {
  const ChannelMasks rgb555 = MakeChannelMasks(0x7C00, 0x3E0, 0x1F);
  const ChannelMasks rgb565 = MakeChannelMasks(0xF800, 0x7E0, 0x1F);
  const ChannelMasks wide = MakeChannelMasks(0xFFFFFFFF, 0xFFC00, 0);
  struct Case {
    const char* name;
    const ChannelMasks& masks;
    uint32_t value;
    int red, green, blue;
  };
  // In 5-5-5, 0x7E00 holds red 31, green 16 and blue 0. Red is the top level and gives 255, and
  // green gives 16 x 256 / 32 = 128. The factor is 4 for the 64 levels of 5-6-5 green, so 62 gives
  // 248.
  const Case cases[] = {
      {"5-5-5 white", rgb555, 0x7FFF, 255, 255, 255},
      {"5-5-5 0x7E00", rgb555, 0x7E00, 255, 128, 0},
      {"5-5-5 each 30, 1, 17", rgb555, (30u << 10) | (1u << 5) | 17u, 240, 8, 136},
      {"5-6-5 green 63", rgb565, 63u << 5, 0, 255, 0},
      {"5-6-5 green 62", rgb565, 62u << 5, 0, 248, 0},
      {"5-6-5 green 1, red 31", rgb565, (31u << 11) | (1u << 5), 255, 4, 0},
      // 2^32 levels: 0x80000000 is half way, and no division by a wrapped zero.
      {"full 32-bit mask, half", wide, 0x80000000, 128, 0, 255},
      {"full 32-bit mask, top", wide, 0xFFFFFFFF, 255, 255, 255},
      // 1022 of 1024 levels is 255 too, by the division; the red word is far below half;
      // a mask of 0 has one level, and its only value is the top one.
      {"10-bit green 1022", wide, 1022u << 10, 0, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects 1, so a channel that is left unwritten fails.
    uint8_t r = 1, g = 1, b = 1;
    DibUnpackPixel(c.value, c.masks, r, g, b);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
  }
}

TEST(DibPackPixel, TakesTheTopBitsOfEachChannelAndStaysInsideTheMasks) {
  const ChannelMasks rgb555 = MakeChannelMasks(0x7C00, 0x3E0, 0x1F);
  // 255 packs to level 31, 128 to 16 and 7 to 0, which makes 0x7C00 | 0x200.
  EXPECT_EQ(DibPackPixel(255, 128, 7, rgb555), 0x7E00u);
  EXPECT_EQ(DibPackPixel(8, 7, 248, rgb555), (1u << 10) | 31u);
  const ChannelMasks rgb565 = MakeChannelMasks(0xF800, 0x7E0, 0x1F);
  EXPECT_EQ(DibPackPixel(0, 255, 0, rgb565), 0x7E0u);
  EXPECT_EQ(DibPackPixel(0, 4, 0, rgb565), 1u << 5);
  // Red sits in the lowest byte and blue in the highest, with bits 16 to 23 unused. With 256
  // levels each byte moves unchanged, and the unused byte stays 0.
  const ChannelMasks bgr = MakeChannelMasks(0xFF, 0xFF00, 0xFF000000);
  EXPECT_EQ(DibPackPixel(0x12, 0x34, 0x56, bgr), 0x56003412u);

  // Masks with gaps and an empty mask: nothing lands outside the three masks.
  std::mt19937 rng(7);
  // With gaps, scaling alone is not enough. Mask 0xA00A has shift 1 and 0x5006 levels, so 255
  // scales to 0x4FB5 and shifts to 0x9F6A; only the AND with the mask brings that down to 0x800A.
  const ChannelMasks odd = MakeChannelMasks(0xA00A, 0x0550, 0);
  for (int i = 0; i < 1000; ++i) {
    const uint32_t v = DibPackPixel(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), odd);
    ASSERT_EQ(v & ~uint32_t{0xA00A | 0x0550}, 0u) << std::hex << v;
  }
}

TEST(ChannelExpander, AgreesWithDibUnpackPixel) {
  // The set covers masks with gaps, a 32-bit channel too wide for a table, an empty mask, and
  // 10-bit channels reaching above the low 16 bits.
  const ChannelMasks masks[] = {
      MakeChannelMasks(0x7C00, 0x3E0, 0x1F),     MakeChannelMasks(0xF800, 0x7E0, 0x1F),
      MakeChannelMasks(0xA00A, 0x0550, 0x0005),  MakeChannelMasks(0xFF0000, 0xFF00, 0xFF),
      MakeChannelMasks(0xFFFFFFFF, 0xFFF000, 0), MakeChannelMasks(0x3FF00000, 0xFFC00, 0x3FF),
  };
  std::mt19937 rng(11);
  for (const ChannelMasks& m : masks) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << m.redMask << " " << m.greenMask << " " << m.blueMask);
    const ChannelExpander expander(m);
    for (int i = 0; i < 20000; ++i) {
      // The first 16384 rounds step through 3, 7, ... 65535, which sweeps the low 16 bits and ends
      // with every bit of a 16-bit pixel set. The remaining 3616 values are random over 32 bits
      // and reach the masks that lie higher.
      const uint32_t value = i < 65536 / 4 ? uint32_t(i * 4 + 3) : uint32_t(rng());
      uint8_t r1, g1, b1, r2, g2, b2;
      DibUnpackPixel(value, m, r1, g1, b1);
      expander.Unpack(value, r2, g2, b2);
      ASSERT_EQ(r1, r2) << value;
      ASSERT_EQ(g1, g2) << value;
      ASSERT_EQ(b1, b2) << value;
    }
  }
}

TEST(ChannelPacker, AgreesWithDibPackPixel) {
  const ChannelMasks masks[] = {
      MakeChannelMasks(0x7C00, 0x3E0, 0x1F), MakeChannelMasks(0xA00A, 0x0550, 0x0005),
      MakeChannelMasks(0xFFFFFFFF, 0xFFF000, 0), MakeChannelMasks(0xFF, 0xFF00, 0xFF000000)};
  for (const ChannelMasks& m : masks) {
    const ChannelPacker packer(m);
    for (unsigned v = 0; v < 256; ++v) {
      // One value rises, one falls, and 37 is odd, so v x 37 modulo 256 also takes each byte value
      // once. The 256 rounds therefore read each entry of all three tables.
      const uint8_t a = uint8_t(v), b = uint8_t(255 - v), c = uint8_t(v * 37);
      ASSERT_EQ(packer.Pack(a, b, c), DibPackPixel(a, b, c, m)) << v;
    }
  }
}
