/*
 * Checks mirror, flip and quarter turns of packed bitmaps, with small pictures worked out by hand
 * and round trips over random ones. The small pictures carry their coordinates as pixel values, so
 * an expected result can be written in picture lines whichever row order the memory uses. The
 * round trips compare whole blocks and so cover header, table and padding too. Other tests fix the
 * progress sequence, what a refused call does to its output, and the case where output and source
 * are one object.
 */
#include "image/Transform.h"

#include <gtest/gtest.h>

#include <random>

#include "image/DibTestPictures.h"
#include "image/RandomPictures.h"
#include "image/RecordingProgress.h"

namespace {

std::vector<uint8_t> Bytes(const PackedDib& dib) {
  return {dib.data(), dib.data() + dib.size()};
}

// 8-bit picture whose pixel at (x, y), y from the top, is 10 * y + x; the table is distinct.
PackedDib Numbered(int32_t width, int32_t height, bool topDown) {
  const size_t rowBytes = size_t(DibRowBytes(width, 8));
  std::vector<uint8_t> rows(rowBytes * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const size_t memoryRow = size_t(topDown ? y : height - 1 - y);
    for (int32_t x = 0; x < width; ++x)
      rows[memoryRow * rowBytes + size_t(x)] = uint8_t(10 * y + x);
  }
  std::vector<uint8_t> table(1024);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 13);
  return MakeTestDib(width, topDown ? -height : height, 8, kBiRgb, rows, table);
}

// Pixel (x, y), y from the top, of an 8-bit block.
int At(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout l;
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this function
  // returns an int.
  EXPECT_TRUE(DibLayoutOf(dib, l));
  return dib.data()[l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes + x];
}

}  // namespace

TEST(DibRotate, ThreeByTwoTurnsBothWaysInEitherRowOrder) {
  // Source lines: 0 1 2 / 10 11 12.
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const PackedDib picture = Numbered(3, 2, topDown);
    struct Case {
      int angle;
      int32_t width, height;
      std::vector<std::vector<int>> lines;
    };
    const Case cases[] = {
        {-90, 2, 3, {{10, 0}, {11, 1}, {12, 2}}},  // the top-left pixel ends top-right
        {90, 2, 3, {{2, 12}, {1, 11}, {0, 10}}},   // the top-left pixel ends bottom-left
        {180, 3, 2, {{12, 11, 10}, {2, 1, 0}}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "angle " << c.angle);
      PackedDib out;
      ASSERT_TRUE(DibRotate(picture, c.angle, out, nullptr));
      const DibHeader h = ReadDibHeader(out.data());
      EXPECT_EQ(h.width, c.width);
      // The sign of the height holds the row order; it must survive the turn even when width and
      // height change places.
      EXPECT_EQ(h.height, topDown ? -c.height : c.height);
      EXPECT_EQ(h.xPelsPerMeter, 3780);
      // Rows of 2 and of 3 one-byte pixels are both padded to 4 bytes.
      EXPECT_EQ(h.sizeImage, 4u * uint32_t(c.height));
      EXPECT_EQ(std::vector<uint8_t>(out.data() + 40, out.data() + 1064),
                std::vector<uint8_t>(picture.data() + 40, picture.data() + 1064));
      for (uint32_t y = 0; y < uint32_t(c.height); ++y) {
        for (uint32_t x = 0; x < uint32_t(c.width); ++x) {
          EXPECT_EQ(At(out, x, y), c.lines[y][x]) << x << "," << y;
        }
      }
      // Padding after the last pixel of every row is zero.
      DibLayout l;
      ASSERT_TRUE(DibLayoutOf(out, l));
      for (uint32_t row = 0; row < l.height; ++row) {
        for (size_t i = size_t(c.width); i < l.rowBytes; ++i) {
          EXPECT_EQ(out.data()[l.pixelOffset + row * l.rowBytes + i], 0);
        }
      }
    }
    PackedDib out;
    EXPECT_FALSE(DibRotate(picture, 45, out, nullptr));
    // -180 is refused although 180 is accepted: angles are not reduced to a common range first.
    EXPECT_FALSE(DibRotate(picture, -180, out, nullptr));
    EXPECT_TRUE(out.empty());
  }
}

TEST(DibMirror, OneBitRowsArePackedFromTheFirstBit) {
  // 10 pixels, only x = 0 set: mirrored it is x = 9, bit 6 of the second byte; bits 5..0 zero.
  const PackedDib picture = MakeTestDib(10, 1, 1, kBiRgb, {0x80, 0x00, 0, 0});
  PackedDib out;
  ASSERT_TRUE(DibMirror(picture, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x00, 0x40, 0, 0}));
  // x = 1 and x = 8 set: they trade places; 4 bits: nibbles reverse, the stray one stays zero.
  const PackedDib pair = MakeTestDib(10, 1, 1, kBiRgb, {0x40, 0x80, 0, 0});
  ASSERT_TRUE(DibMirror(pair, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x40, 0x80, 0, 0}));
  // Three nibbles leave half a byte unused. Reversing all four would give 0x03, 0x21, with the
  // stray nibble in front; the pixels must be packed again from the first nibble.
  const PackedDib nibbles = MakeTestDib(3, 1, 4, kBiRgb, {0x12, 0x30, 0, 0});
  ASSERT_TRUE(DibMirror(nibbles, out, nullptr));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x32, 0x10, 0, 0}));
}

TEST(DibFlip, MemoryRowsSwapAndPixelsStayInTheirColumns) {
  for (bool topDown : {false, true}) {
    const PackedDib picture = Numbered(3, 3, topDown);
    PackedDib out;
    ASSERT_TRUE(DibFlip(picture, out, nullptr));
    EXPECT_EQ(ReadDibHeader(out.data()).height, topDown ? -3 : 3);
    // Bottom-up or top-down, the first memory row now holds what the last held.
    const std::vector<uint8_t> topLineFirst = {0, 1, 2, 0, 10, 11, 12, 0, 20, 21, 22, 0};
    const std::vector<uint8_t> bottomLineFirst = {20, 21, 22, 0, 10, 11, 12, 0, 0, 1, 2, 0};
    // The source is checked first, so that a mistake in Numbered cannot pass as a correct flip.
    EXPECT_EQ(DibPixelBytes(picture), topDown ? topLineFirst : bottomLineFirst);
    EXPECT_EQ(DibPixelBytes(out), topDown ? bottomLineFirst : topLineFirst);
    EXPECT_EQ(At(out, 1, 0), 21);
  }
}

TEST(GeometricTransforms, FourTurnsTwoMirrorsAndTwoFlipsGiveThePictureBack) {
  std::mt19937 rng(5);
  for (const PictureFormat& format : AllPictureFormats()) {
    // 70 x 66 lies just above the 64-row band of Transform.cpp, so a full band and a partial one
    // both run; 7 x -3 is top-down, and 1 x 4 turns into a single row.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 4}, std::pair{7, -3}, std::pair{70, 66}}) {
      SCOPED_TRACE(testing::Message() << format.name << " " << w << " x " << h);
      const PackedDib picture = MakeRandomPicture(rng, format, w, h);
      // The transforms clear row padding, so these comparisons hold only if the random picture's
      // padding is zero to begin with.
      const std::vector<uint8_t> original = Bytes(picture);
      PackedDib a, b;
      ASSERT_TRUE(DibRotate(picture, -90, a, nullptr));
      // With the turn above this makes four. The swap leaves the newest result in a and frees the
      // older block to be the next output.
      for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(DibRotate(a, -90, b, nullptr));
        std::swap(a, b);
      }
      EXPECT_EQ(Bytes(a), original) << "four clockwise turns";
      ASSERT_TRUE(DibRotate(picture, -90, a, nullptr));
      ASSERT_TRUE(DibRotate(a, 90, b, nullptr));
      EXPECT_EQ(Bytes(b), original) << "clockwise then counter-clockwise";
      ASSERT_TRUE(DibMirror(picture, a, nullptr));
      ASSERT_TRUE(DibMirror(a, b, nullptr));
      EXPECT_EQ(Bytes(b), original) << "two mirrors";
      ASSERT_TRUE(DibFlip(picture, a, nullptr));
      ASSERT_TRUE(DibFlip(a, b, nullptr));
      EXPECT_EQ(Bytes(b), original) << "two flips";
      ASSERT_TRUE(DibRotate(picture, 180, a, nullptr));
      ASSERT_TRUE(DibMirror(picture, b, nullptr));
      PackedDib c;
      ASSERT_TRUE(DibFlip(b, c, nullptr));
      EXPECT_EQ(Bytes(a), Bytes(c)) << "a half turn is a mirror and a flip";
    }
  }
}

TEST(GeometricTransforms, ProgressPerResultRowInMemoryOrder) {
  // 130 rows take bands of 64, 64 and 2. Mirror and flip fill this result from its last row
  // upwards in memory, yet the reported positions must still rise.
  const PackedDib picture = Numbered(3, 130, false);
  RecordingProgress mirror, flip, turn;
  PackedDib out;
  ASSERT_TRUE(DibMirror(picture, out, &mirror));
  ASSERT_TRUE(DibFlip(picture, out, &flip));
  ASSERT_TRUE(DibRotate(picture, 90, out, &turn));
  EXPECT_EQ(mirror.positions, PassPositions(130));
  EXPECT_EQ(flip.positions, PassPositions(130));
  // Three result rows report 0, 33 and 66.
  EXPECT_EQ(turn.positions, PassPositions(3)) << "rows of the result: the source's width";
}

TEST(GeometricTransforms, RefuseBlocksOutsideTheModel) {
  PackedDib odd = Numbered(3, 2, false);
  DibHeader h = ReadDibHeader(odd.data());
  h.bitCount = 32;
  h.compression = 2;
  WriteDibHeader(odd.data(), h);
  const PackedDib good = Numbered(3, 2, false);
  PackedDib cut;
  cut.Assign(good.data(), good.size() - 1);
  for (const PackedDib* block : {&odd, &cut}) {
    // The output is filled before each call because a refused call empties it; without the refill,
    // the later checks would pass whatever their calls did.
    PackedDib out = Numbered(1, 1, false);
    EXPECT_FALSE(DibMirror(*block, out, nullptr));
    EXPECT_TRUE(out.empty());
    out = Numbered(1, 1, false);
    EXPECT_FALSE(DibFlip(*block, out, nullptr));
    EXPECT_TRUE(out.empty());
    out = Numbered(1, 1, false);
    EXPECT_FALSE(DibRotate(*block, 90, out, nullptr));
    EXPECT_TRUE(out.empty());
  }
}

TEST(GeometricTransforms, ResultMayReplaceItsSource) {
  PackedDib picture = Numbered(3, 2, false);
  // The source is read until the last row is written, so the result has to be built apart from it
  // and take its place only afterwards.
  ASSERT_TRUE(DibRotate(picture, -90, picture, nullptr));
  EXPECT_EQ(ReadDibHeader(picture.data()).width, 2);
  EXPECT_EQ(At(picture, 1, 0), 0);
  EXPECT_FALSE(DibRotate(picture, 7, picture, nullptr));
  EXPECT_FALSE(picture.empty()) << "a refused call leaves its source alone";
}
