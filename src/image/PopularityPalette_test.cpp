/*
 * Checks the popularity palette on pictures small enough to count by hand. Bucket arithmetic comes
 * first, with channel values on both sides of a level's edge; the palette tests then build on it
 * to predict entries from pixel counts. The last test covers progress reports and refusals, which
 * must leave the table empty.
 */
#include "image/PopularityPalette.h"

#include <gtest/gtest.h>

#include "image/ColourTestPictures.h"
#include "image/DibTestPictures.h"
#include "image/RecordingProgress.h"

namespace {

// The table stores blue first; turning an entry round lets it be compared in the red, green, blue
// order the pictures use.
std::array<int, 3> Entry(const std::vector<uint8_t>& table, size_t i) {
  return {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
}

}  // namespace

TEST(PopularityPalette, BucketWidthAndRepresentatives) {
  EXPECT_EQ(PopularityBucketWidth(2), 16);
  EXPECT_EQ(PopularityBucketWidth(16), 16);
  EXPECT_EQ(PopularityBucketWidth(17), 8);
  EXPECT_EQ(PopularityBucketWidth(256), 8);
  struct Case {
    int channel, width, expected;
  };
  // 239 / 16 is level 14, giving 224, while 240 / 16 is the top level 15, giving 255 and not 240;
  // 247 and 248 straddle the same edge for width 8.
  const Case cases[] = {{200, 8, 200}, {100, 8, 96}, {50, 8, 48},    {247, 8, 240},  {248, 8, 255},
                        {250, 8, 255}, {7, 8, 0},    {239, 16, 224}, {240, 16, 255}, {31, 16, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channel << " in buckets of " << c.width);
    EXPECT_EQ(PopularityRepresentative(uint8_t(c.channel), c.width), c.expected);
  }
}

TEST(DibPopularityPalette, MostPopulousBucketsFirstWithTheirRepresentatives) {
  // (200, 100, 50) x3 falls into bucket levels (25, 12, 6); (250, 250, 250) x2 into the top
  // level; (3, 4, 5) and (7, 0, 1) share bucket 0 (2 pixels, a lower index than the top one).
  const PackedDib picture = Picture24({{{200, 100, 50},
                                        {250, 250, 250},
                                        {3, 4, 5},
                                        {200, 100, 50},
                                        {250, 250, 250},
                                        {7, 0, 1},
                                        {200, 100, 50},
                                        {201, 103, 55}}});
  std::vector<uint8_t> table;
  ASSERT_TRUE(DibPopularityPalette(picture, table, 256, nullptr));
  ASSERT_EQ(table.size(), 1024u);
  // (201, 103, 55) also divides down to levels (25, 12, 6), which makes the fourth pixel. The
  // entry is the bucket's representative, not an average of its colours.
  EXPECT_EQ(Entry(table, 0), (std::array<int, 3>{200, 96, 48}));    // 4 pixels
  EXPECT_EQ(Entry(table, 1), (std::array<int, 3>{0, 0, 0}));        // 2 pixels, bucket 0
  EXPECT_EQ(Entry(table, 2), (std::array<int, 3>{255, 255, 255}));  // 2 pixels, last bucket
  // Then the empty buckets in index order: blue level first to change.
  EXPECT_EQ(Entry(table, 3), (std::array<int, 3>{0, 0, 8}));
  EXPECT_EQ(Entry(table, 4), (std::array<int, 3>{0, 0, 16}));
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(table[4 * i + 3], 0) << i;
}

TEST(DibPopularityPalette, TwoColoursForSixteenEntries) {
  const PackedDib picture = Picture24({{{255, 255, 255}, {0, 0, 0}, {255, 255, 255}}});
  std::vector<uint8_t> table;
  ASSERT_TRUE(DibPopularityPalette(picture, table, 16, nullptr));
  ASSERT_EQ(table.size(), 64u);
  EXPECT_EQ(Entry(table, 0), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Entry(table, 1), (std::array<int, 3>{0, 0, 0}));
  // Buckets of 16: the empty ones follow from index 1 on, skipping bucket 0.
  EXPECT_EQ(Entry(table, 2), (std::array<int, 3>{0, 0, 16}));
  // Buckets 4095 and 0 take the first two entries, so from entry 2 on entry i holds bucket i - 1;
  // bucket 14 has blue 14 x 16 = 224.
  EXPECT_EQ(Entry(table, 15), (std::array<int, 3>{0, 0, 224}));
}

TEST(DibPopularityPalette, ReportsTheCountingPassAndRefusesWhatItCannotCount) {
  const PackedDib picture = MakeTestDib(2, -7, 24, kBiRgb, {});
  RecordingProgress progress;
  std::vector<uint8_t> table;
  ASSERT_TRUE(DibPopularityPalette(picture, table, 2, &progress));
  // Height -7 still means seven rows: 0, 14, 28, 42, 57, 71, 85. Equality also rules out reports
  // outside the counting pass.
  EXPECT_EQ(progress.positions, PassPositions(7));

  struct Case {
    const char* name;
    PackedDib block;
    int count;
  };
  PackedDib shortBlock;
  shortBlock.Assign(picture.data(), picture.size() - 1);
  Case cases[] = {
      {"8 bits", MakeTestDib(2, 2, 8, kBiRgb, {}), 16},
      {"32 bits", MakeTestDib(2, 2, 32, kBiRgb, {}), 16},
      {"short block", std::move(shortBlock), 16},
      {"no entries", MakeTestDib(2, 2, 24, kBiRgb, {}), 0},
      {"more than 256 entries", MakeTestDib(2, 2, 24, kBiRgb, {}), 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stale contents give the check below its meaning: a refusal has to clear the table, not just
    // leave it alone.
    table.assign(8, 1);
    EXPECT_FALSE(DibPopularityPalette(c.block, table, c.count, nullptr));
    EXPECT_TRUE(table.empty());
  }
}
