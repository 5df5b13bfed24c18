/*
 * Checks greyscale and negative conversion of packed bitmaps, mostly against result bytes worked
 * out by hand. A test builds a small picture, converts it and compares raw bytes, so padding,
 * colour tables and unused bits count as much as the colours. The in-place calls overwrite their
 * argument, so a test that needs the source again takes a copy or a byte snapshot first. A picture
 * with a colour table must change only in that table; one without is changed in its pixel rows.
 */
#include "image/ToneTransform.h"

#include <gtest/gtest.h>

#include "image/Bytes.h"
#include "image/ColorConvert.h"
#include "image/ColourTestPictures.h"
#include "image/DibTestPictures.h"
#include "image/IndexedConvert.h"
#include "image/RecordingProgress.h"

namespace {

std::vector<uint8_t> Bytes(const PackedDib& dib) {
  return {dib.data(), dib.data() + dib.size()};
}

PackedDib Copy(const PackedDib& dib) {
  PackedDib copy;
  copy.Assign(dib.data(), dib.size());
  return copy;
}

}  // namespace

TEST(DibGreyscale, AveragesTheThreeChannels) {
  // The division drops the fraction: 255 + 255 + 254 = 764 gives 254, and 1 + 1 + 0 gives 0.
  PackedDib picture = Picture24({{{255, 0, 0}, {255, 255, 254}, {90, 90, 90}, {1, 1, 0}}});
  ASSERT_TRUE(DibGreyscale(picture, nullptr));
  EXPECT_EQ(DibPixelBytes(picture),
            (std::vector<uint8_t>{85, 85, 85, 254, 254, 254, 90, 90, 90, 0, 0, 0}));
  const std::vector<uint8_t> once = Bytes(picture);
  ASSERT_TRUE(DibGreyscale(picture, nullptr));
  EXPECT_EQ(Bytes(picture), once) << "grey stays grey";
}

TEST(DibNegative, InvertsEachChannelAndTwiceGivesItBack) {
  PackedDib picture = Picture24({{{0, 128, 255}, {7, 8, 9}}});
  const std::vector<uint8_t> before = Bytes(picture);
  ASSERT_TRUE(DibNegative(picture, nullptr));
  // Two 3-byte pixels fill 6 of the row's 8 bytes; the last two are padding and must stay 0, not
  // turn into 255.
  EXPECT_EQ(DibPixelBytes(picture), (std::vector<uint8_t>{0, 127, 255, 246, 247, 248, 0, 0}));
  ASSERT_TRUE(DibNegative(picture, nullptr));
  EXPECT_EQ(Bytes(picture), before);
}

TEST(ToneTransforms, IndexedPicturesChangeOnlyTheirTable) {
  std::vector<uint8_t> table(1024);
  // Entry 0 is 3, 10, 17, 24: its grey is 30 / 3 = 10 and its negative 252, 245, 238, with the
  // fourth byte 24 kept in both.
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 7 + 3);
  // Three pixels and one padding byte a row; 250 and 251 are non-zero so that a change to the
  // padding would show.
  const std::vector<uint8_t> rows = {1, 2, 3, 250, 4, 5, 6, 251};
  PackedDib grey = MakeTestDib(3, 2, 8, kBiRgb, rows, table);
  PackedDib negative = Copy(grey);
  ASSERT_TRUE(DibGreyscale(grey, nullptr));
  ASSERT_TRUE(DibNegative(negative, nullptr));
  EXPECT_EQ(DibPixelBytes(grey), rows) << "pixels, padding included, untouched";
  EXPECT_EQ(DibPixelBytes(negative), rows);
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t* e = &table[4 * i];
    const uint8_t g = uint8_t((e[0] + e[1] + e[2]) / 3);
    EXPECT_EQ(std::vector<uint8_t>(grey.data() + 40 + 4 * i, grey.data() + 44 + 4 * i),
              (std::vector<uint8_t>{g, g, g, e[3]}));
    EXPECT_EQ(std::vector<uint8_t>(negative.data() + 40 + 4 * i, negative.data() + 44 + 4 * i),
              (std::vector<uint8_t>{uint8_t(255 - e[0]), uint8_t(255 - e[1]), uint8_t(255 - e[2]),
                                    e[3]}));
  }

  PackedDib mono = MakeTestDib(8, 1, 1, kBiRgb, {0xA5, 0, 0, 0},
                               {MonochromePalette().begin(), MonochromePalette().end()});
  // The two entries trade black and white, but their fourth bytes must stay 0 rather than become
  // 255.
  ASSERT_TRUE(DibNegative(mono, nullptr));
  EXPECT_EQ(std::vector<uint8_t>(mono.data() + 40, mono.data() + 48),
            (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));
}

TEST(ToneTransforms, DirectColourGoesThroughTheChannelRules) {
  // 5-5-5: every channel value v becomes 31 - v; bit 15 is cleared.
  std::vector<uint8_t> row(8);
  // Channels 3, 17 and 31 become 28, 14 and 0, three different values, so exchanged channels would
  // show.
  StoreU16(&row[0], (3u << 10) | (17u << 5) | 31u | 0x8000u);
  StoreU16(&row[2], 0);
  StoreU16(&row[4], 0x7FFF);
  PackedDib sixteen = MakeTestDib(3, 1, 16, kBiRgb, row);
  ASSERT_TRUE(DibNegative(sixteen, nullptr));
  std::vector<uint8_t> px = DibPixelBytes(sixteen);
  EXPECT_EQ(LoadU16(&px[0]), (28u << 10) | (14u << 5) | 0u);
  EXPECT_EQ(LoadU16(&px[2]), 0x7FFF);
  EXPECT_EQ(LoadU16(&px[4]), 0);

  // 5-5-5 greyscale of (31, 0, 0): 255 / 3 = 85 -> 10 in every channel.
  StoreU16(&row[0], 31u << 10);
  PackedDib greySixteen = MakeTestDib(1, 1, 16, kBiRgb, row);
  ASSERT_TRUE(DibGreyscale(greySixteen, nullptr));
  px = DibPixelBytes(greySixteen);
  EXPECT_EQ(LoadU16(&px[0]), (10u << 10) | (10u << 5) | 10u);

  // 32 bits: byte 3 lies outside the masks and becomes 0.
  PackedDib wide = MakeTestDib(2, 1, 32, kBiRgb, {30, 60, 90, 0xEE, 0, 0, 255, 0x11});
  PackedDib wideNegative = Copy(wide);
  ASSERT_TRUE(DibGreyscale(wide, nullptr));
  EXPECT_EQ(DibPixelBytes(wide), (std::vector<uint8_t>{60, 60, 60, 0, 85, 85, 85, 0}));
  ASSERT_TRUE(DibNegative(wideNegative, nullptr));
  EXPECT_EQ(DibPixelBytes(wideNegative), (std::vector<uint8_t>{225, 195, 165, 0, 255, 255, 0, 0}));
}

TEST(ToneTransforms, NewBlockEqualsACopyChangedInPlace) {
  const PackedDib pictures[] = {
      Picture24({{{1, 2, 3}, {200, 100, 0}, {9, 9, 9}}}),
      MakeTestDib(3, -2, 8, kBiRgb, {1, 2, 3, 0, 4, 5, 6, 0}, std::vector<uint8_t>(1024, 77)),
      MakeTestDib(2, 2, 32, kBiRgb, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
  };
  for (const PackedDib& picture : pictures) {
    SCOPED_TRACE(testing::Message() << ReadDibHeader(picture.data()).bitCount << " bits");
    for (bool grey : {true, false}) {
      // Fresh blocks for each conversion; otherwise the negative would start from a picture
      // already turned grey.
      PackedDib inPlace = Copy(picture), copied;
      ASSERT_TRUE(grey ? DibGreyscale(inPlace, nullptr) : DibNegative(inPlace, nullptr));
      ASSERT_TRUE(grey ? DibGreyscale(picture, copied, nullptr)
                       : DibNegative(picture, copied, nullptr));
      // Whole blocks are compared, so the new-block call must also carry over the header, table
      // and row order.
      EXPECT_EQ(Bytes(copied), Bytes(inPlace));
    }
  }
}

TEST(ToneTransforms, ProgressPerTableEntryOrPerRow) {
  // Sixteen table entries but three rows, so reporting by row would give the wrong number of
  // positions.
  PackedDib indexed = MakeTestDib(1, 3, 4, kBiRgb, {});
  RecordingProgress table;
  ASSERT_TRUE(DibGreyscale(indexed, &table));
  EXPECT_EQ(table.positions, PassPositions(16));
  PackedDib mono = MakeTestDib(1, 3, 1, kBiRgb, {});
  RecordingProgress twoEntries;
  ASSERT_TRUE(DibNegative(mono, &twoEntries));
  EXPECT_EQ(twoEntries.positions, (std::vector<int>{0, 50}));
  // The height is negative for top-down order; the row count behind the positions must still be 6.
  PackedDib direct = MakeTestDib(1, -6, 16, kBiRgb, {});
  RecordingProgress rows;
  ASSERT_TRUE(DibNegative(direct, &rows));
  EXPECT_EQ(rows.positions, PassPositions(6));
}

TEST(ToneTransforms, RefuseBlocksOutsideTheModelAndLeaveThemAlone) {
  PackedDib odd = MakeTestDib(2, 2, 24, kBiRgb, {1, 2, 3, 4, 5, 6, 0, 0});
  DibHeader h = ReadDibHeader(odd.data());
  h.bitCount = 2;
  WriteDibHeader(odd.data(), h);
  PackedDib full = MakeTestDib(2, 2, 24, kBiRgb, {1, 2, 3, 4, 5, 6, 0, 0});
  PackedDib cut;
  cut.Assign(full.data(), full.size() - 1);
  for (PackedDib* block : {&odd, &cut}) {
    const std::vector<uint8_t> before = Bytes(*block);
    EXPECT_FALSE(DibGreyscale(*block, nullptr));
    EXPECT_FALSE(DibNegative(*block, nullptr));
    EXPECT_EQ(Bytes(*block), before);
    // The output starts with a picture in it, so finding it empty shows that the refused call
    // cleared it. The in-place calls above must instead keep their block, which is the caller's
    // only copy.
    PackedDib out = Copy(full);
    EXPECT_FALSE(DibNegative(*block, out, nullptr));
    EXPECT_TRUE(out.empty());
  }
}
