/*
 * Checks the byte geometry of packed DIB blocks: row padding, colour table size, layout offsets,
 * cropping, the 14 bytes a BMP file adds in front, and the clearing of unused row bits. Most tests
 * build a block with MakeTestDib, run one operation on it and compare header fields or raw bytes
 * with values worked out by hand. DibLayoutOf gives the offsets, and MemoryRowOf turns a line
 * counted from the top into a row in memory, so the pixel helpers need not know which way up a
 * block is stored.
 */
#include "image/PackedDib.h"

#include <gtest/gtest.h>

#include "image/Bytes.h"
#include "image/DibTestPictures.h"

// A row is padded to a multiple of 4 bytes: 33 pixels of 1 bit need two words, 8 bytes, and 13
// pixels of 24 bits take 39 bytes, padded to 40. An unsupported depth such as 2 and a zero width
// both give 0.
TEST(DibRowBytes, RoundsEachDepthUpToWholeWords) {
  struct Case {
    int bits;
    int64_t width;
    int64_t expected;
  };
  // The INT32_MAX case gives 8589934588 bytes, which fits no 32-bit type, so the calculation has
  // to stay in 64 bits.
  const Case cases[] = {{1, 1, 4},   {1, 33, 8},  {4, 9, 8},
                        {8, 5, 8},   {16, 3, 8},  {24, 13, 40},
                        {24, 4, 12}, {32, 7, 28}, {2, 100, 0},
                        {24, 0, 0},  {1, 32, 4},  {32, int64_t{INT32_MAX}, 4 * int64_t{INT32_MAX}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
    EXPECT_EQ(DibRowBytes(c.width, c.bits), c.expected);
  }
}

TEST(DibColorCount, DependsOnBitCountAndCompressionOnly) {
  DibHeader h;
  h.bitCount = 8;
  // The table has its full size for the depth, whatever clrUsed says: 256 entries here, not 16.
  h.clrUsed = 16;
  EXPECT_EQ(DibColorCount(h), 256);
  EXPECT_EQ(DibColorCount(1, 7), 2);
  EXPECT_EQ(DibColorCount(4, 0), 16);
  EXPECT_EQ(DibColorCount(16, kBiBitfields), 3);
  EXPECT_EQ(DibColorCount(32, kBiRgb), 0);
  // The result -1 marks a refused combination, while 0 means an accepted one without table or
  // masks.
  EXPECT_EQ(DibColorCount(32, 1), -1);
  EXPECT_EQ(DibColorCount(24, 3), 0);
  EXPECT_EQ(DibColorCount(2, 0), -1);
}

TEST(DibLayout, BitfieldsRowsStartAfterTheThreeMasks) {
  PackedDib dib = MakeTestDib(3, 2, 16, kBiBitfields, {}, std::vector<uint8_t>(12, 0));
  DibLayout layout;
  ASSERT_TRUE(DibLayoutOf(dib, layout));
  // 40 header bytes plus three 4-byte masks make 52. A row of 3 pixels of 16 bits is 6 bytes,
  // padded to 8, so two rows add 16.
  EXPECT_EQ(layout.pixelOffset, 52u);
  EXPECT_EQ(layout.rowBytes, 8u);
  EXPECT_EQ(layout.totalBytes, 52u + 16u);
}

TEST(DibLayout, RefusesHeadersOutsideTheModelAndShortBlocks) {
  // A row takes 12 bytes, so the block is 40 + 48 = 88 bytes. It must be accepted unspoiled, or
  // the refusals below would prove nothing.
  PackedDib good = MakeTestDib(4, 4, 24, kBiRgb, {});
  DibLayout layout;
  ASSERT_TRUE(DibLayoutOf(good, layout));

  struct Case {
    const char* name;
    void (*spoil)(DibHeader&);
  };
  // Each entry spoils one aspect of the valid header. In the last one the header is plausible in
  // itself, but five rows need 60 bytes and the block holds only 48.
  const Case cases[] = {
      {"32 bits with compression 1",
       [](DibHeader& h) {
         h.bitCount = 32;
         h.compression = 1;
       }},
      {"2 bits", [](DibHeader& h) { h.bitCount = 2; }},
      {"V5 header size", [](DibHeader& h) { h.size = 124; }},
      {"negative width", [](DibHeader& h) { h.width = -4; }},
      {"height INT32_MIN", [](DibHeader& h) { h.height = INT32_MIN; }},
      {"row size times height beyond the limit",
       [](DibHeader& h) {
         // 65536 rows of 262144 bytes come to 2^34 bytes.
         h.width = 65536;
         h.height = 65536;
         h.bitCount = 32;
       }},
      {"widest row times tallest height",
       [](DibHeader& h) {
         // The product is just under 2^64, beyond a signed 64-bit integer, so a size check that
         // multiplies first in that type would overflow.
         h.width = INT32_MAX;
         h.height = -INT32_MAX;
         h.bitCount = 32;
       }},
      {"taller than the block", [](DibHeader& h) { h.height = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibHeader h = ReadDibHeader(good.data());
    c.spoil(h);
    WriteDibHeader(good.data(), h);
    EXPECT_FALSE(DibLayoutOf(good, layout));
    PackedDib out;
    EXPECT_FALSE(DibCrop(good, {0, 0, 2, 2}, out));
    EXPECT_TRUE(out.empty());
    std::vector<uint8_t> file;
    EXPECT_FALSE(DibEncodeBmpFile(good, file));
    // Puts a valid header back, so the next case, and the size checks after the loop, start from a
    // good block.
    h = ReadDibHeader(MakeTestDib(4, 4, 24, kBiRgb, {}).data());
    WriteDibHeader(good.data(), h);
  }
  // 39 bytes is one short of the header; the next call is one byte short of the last row.
  EXPECT_FALSE(DibLayoutOf(good.data(), 39, layout));
  EXPECT_FALSE(DibLayoutOf(good.data(), good.size() - 1, layout));
}

namespace {

// 24-bit picture whose pixel at (x, y) (y counted from the top) is (x, y, 7).
PackedDib MakeCoordinatePicture(int32_t width, int32_t height) {
  PackedDib dib = MakeTestDib(width, height, 24, kBiRgb, {});
  DibLayout layout;
  // EXPECT rather than ASSERT, because the fatal macros can only be used in functions returning
  // void.
  EXPECT_TRUE(DibLayoutOf(dib, layout));
  for (uint32_t y = 0; y < layout.height; ++y) {
    uint8_t* row = dib.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      // The coordinates are stored in single bytes, so they identify a pixel only while width and
      // height are at most 256.
      row[3 * x] = uint8_t(x);
      row[3 * x + 1] = uint8_t(y);
      row[3 * x + 2] = 7;
    }
  }
  return dib;
}

struct Pixel24 {
  int x, y, z;
};

// Computes the layout from the block it is given, since a crop has its own row size: 60 bytes for
// the 20-pixel source, 16 for a 5-pixel crop.
Pixel24 PixelAt(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(dib, layout));
  const uint8_t* p =
      dib.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes + 3 * x;
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(DibCrop, NormalisesAndClipsTheRectangle) {
  const PackedDib picture = MakeCoordinatePicture(20, 15);
  struct Case {
    const char* name;
    Rect rect;
    int32_t width, height;
    int firstX, firstY;
  };
  // Right and bottom are exclusive: columns 2 to 7 give width 5. A rectangle wholly outside still
  // succeeds with width 0, and firstX -1 then skips the pixel checks.
  const Case cases[] = {
      {"plain", {2, 3, 7, 9}, 5, 6, 2, 3},
      {"right < left, bottom < top", {7, 9, 2, 3}, 5, 6, 2, 3},
      {"reaching out top-left", {-5, -5, 10, 10}, 10, 10, 0, 0},
      {"reaching out bottom-right", {15, 10, 40, 40}, 5, 5, 15, 10},
      {"wholly right of the picture", {25, 0, 30, 5}, 0, 5, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib out;
    ASSERT_TRUE(DibCrop(picture, c.rect, out));
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(out, layout));
    const DibHeader h = ReadDibHeader(out.data());
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.sizeImage, layout.imageBytes);
    EXPECT_EQ(out.size(), layout.totalBytes);
    if (c.firstX >= 0) {
      const Pixel24 p = PixelAt(out, 0, 0);
      EXPECT_EQ(p.x, c.firstX);
      EXPECT_EQ(p.y, c.firstY);
      // The opposite corner catches a wrong row step that the first pixel would not show. In the
      // plain case, (4, 5) of the result must be (6, 8) of the source.
      const Pixel24 q = PixelAt(out, uint32_t(c.width - 1), uint32_t(c.height - 1));
      EXPECT_EQ(q.x, c.firstX + c.width - 1);
      EXPECT_EQ(q.y, c.firstY + c.height - 1);
    }
  }
  PackedDib out;
  // A rectangle with no extent of its own is refused, unlike one that only becomes empty by
  // clipping.
  EXPECT_FALSE(DibCrop(picture, {3, 3, 3, 8}, out));
  EXPECT_FALSE(DibCrop(picture, {3, 3, 9, 3}, out));
}

TEST(DibCrop, TopDownBlocksStayTopDown) {
  // Two rows of 8 bits, top row first in memory: top line 1 2 3, bottom line 4 5 6.
  const PackedDib picture =
      MakeTestDib(3, -2, 8, kBiRgb, {1, 2, 3, 0, 4, 5, 6, 0}, std::vector<uint8_t>(1024, 9));
  PackedDib out;
  ASSERT_TRUE(DibCrop(picture, {1, 0, 3, 1}, out));
  // The sign of the height carries the row order, so a one-line crop of a top-down block has
  // height -1.
  EXPECT_EQ(ReadDibHeader(out.data()).height, -1);
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{2, 3, 0, 0}));
  // Byte 40 is the first after the header, where the table filled with nines begins.
  EXPECT_EQ(out.data()[40], 9) << "the colour table is copied";
}

TEST(DibCrop, BottomUpResultKeepsTheTopLineInItsLastMemoryRow) {
  // 8-bit, bottom-up: memory row 0 is the bottom line (4 5 6), row 1 the top line (1 2 3).
  const PackedDib picture = MakeTestDib(3, 2, 8, kBiRgb, {4, 5, 6, 0, 1, 2, 3, 0});
  PackedDib out;
  ASSERT_TRUE(DibCrop(picture, {0, 0, 2, 2}, out));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{4, 5, 0, 0, 1, 2, 0, 0}));
}

TEST(DibCrop, RepacksOneAndFourBitRowsFromTheFirstBit) {
  // 1 bit, 20 pixels: pixel x is set when x is 3, 4, 10 or 19.
  // Bits: 00011000 00100000 00010000 -> bytes 0x18 0x20 0x10.
  const PackedDib mono = MakeTestDib(20, 1, 1, kBiRgb, {0x18, 0x20, 0x10, 0x00});
  PackedDib out;
  // The crop starts inside a byte, so bits must move across byte borders: 0, 1 and 7 set give
  // 0xC1, and 16 is the top bit of the third byte.
  ASSERT_TRUE(DibCrop(mono, {3, 0, 20, 1}, out));
  // From x = 3: pixels 3, 4, 10, 19 land at 0, 1, 7, 16; 17 pixels, the rest cleared.
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0xC1, 0x00, 0x80, 0x00}));

  // 4 bits, 5 pixels 1 2 3 4 5: cropping from x = 1 gives 2 3 4 5 with no stray nibble.
  const PackedDib nibbles = MakeTestDib(5, 1, 4, kBiRgb, {0x12, 0x34, 0x50, 0x00});
  // Columns 1 to 3 hold 2, 3 and 4, which move up by one nibble into 0x23 0x40.
  ASSERT_TRUE(DibCrop(nibbles, {1, 0, 4, 1}, out));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x23, 0x40, 0x00, 0x00}));
  // This crop starts on a byte border, yet the 4 sharing a byte with the 3 must still be cleared:
  // 0x34 becomes 0x30.
  ASSERT_TRUE(DibCrop(nibbles, {0, 0, 3, 1}, out));
  EXPECT_EQ(DibPixelBytes(out), (std::vector<uint8_t>{0x12, 0x30, 0x00, 0x00}));
}

TEST(DibCrop, ExhaustiveOverDepthsWidthsAndOffsets) {
  // Every depth x widths 1..9 x every start column: the crop equals a pixel-by-pixel copy.
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (int32_t width = 1; width <= 9; ++width) {
      const int64_t rowBytes = DibRowBytes(width, bits);
      std::vector<uint8_t> rows(size_t(rowBytes) * 2);
      const int64_t usedBits = int64_t(width) * bits;
      for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t bitInRow = int64_t(i % size_t(rowBytes)) * 8;
        // The factor 37 is odd and there are at most 72 bytes, so the pattern bytes differ from
        // each other before masking and a copy from the wrong place shows up.
        rows[i] = bitInRow < usedBits ? uint8_t(i * 37 + 11) : 0;
      }
      if (usedBits % 8 != 0) {  // keep the bits after the last pixel clear
        for (size_t r = 0; r < 2; ++r) {
          // With 3 used bits in the last byte, 0xFF00 >> 3 has the low byte 0xE0, which keeps the
          // top three bits.
          rows[r * size_t(rowBytes) + size_t(usedBits / 8)] &= uint8_t(0xFF00u >> (usedBits % 8));
        }
      }
      const PackedDib picture = MakeTestDib(width, 2, uint16_t(bits), kBiRgb, rows);
      for (int32_t left = 0; left < width; ++left) {
        SCOPED_TRACE(testing::Message() << bits << " bits, width " << width << ", left " << left);
        PackedDib out;
        ASSERT_TRUE(DibCrop(picture, {left, 0, width, 2}, out));
        const std::vector<uint8_t> got = DibPixelBytes(out);
        const int32_t newWidth = width - left;
        const size_t newRow = size_t(DibRowBytes(newWidth, bits));
        ASSERT_EQ(got.size(), newRow * 2);
        for (size_t r = 0; r < 2; ++r) {
          for (int64_t bit = 0; bit < int64_t(newRow) * 8; ++bit) {
            // Bit 0 is the most significant bit of the first byte, matching the left-to-right
            // pixel order.
            const auto bitOf = [](const uint8_t* row, int64_t b) {
              return (row[b / 8] >> (7 - b % 8)) & 1;
            };
            // Bit b of a cropped row is bit b + left * bits of the source row; for 4 bits and left
            // 3 the shift is 12. Beyond the new width, padding included, each bit must be 0.
            const int expected =
                bit < int64_t(newWidth) * bits
                    ? bitOf(rows.data() + r * size_t(rowBytes), bit + int64_t(left) * bits)
                    : 0;
            ASSERT_EQ(bitOf(got.data() + r * newRow, bit), expected) << "bit " << bit;
          }
        }
      }
    }
  }
}

TEST(BmpFile, HeaderValuesFollowTheBlockLayout) {
  struct Case {
    int bits;
    uint32_t compression;
    int32_t width, height;
    uint32_t offBits;
  };
  // The pixel offset is 14 + 40 plus the table or masks: 2 entries of 4 bytes give 62, 16 give
  // 118, 256 give 1078, and three masks give 66.
  const Case cases[] = {{1, kBiRgb, 9, 2, 62},        {4, kBiRgb, 5, 3, 118},
                        {8, kBiRgb, 3, 3, 1078},      {16, kBiRgb, 3, 3, 54},
                        {24, kBiRgb, 640, 480, 54},   {32, kBiRgb, 2, 2, 54},
                        {16, kBiBitfields, 2, 2, 66}, {32, kBiBitfields, 2, 2, 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits");
    const PackedDib dib = MakeTestDib(c.width, c.height, uint16_t(c.bits), c.compression, {});
    std::vector<uint8_t> file;
    ASSERT_TRUE(DibEncodeBmpFile(dib, file));
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(LoadU32(&file[2]), 14 + dib.size());
    EXPECT_EQ(LoadU32(&file[6]), 0u);
    EXPECT_EQ(LoadU32(&file[10]), c.offBits);
    EXPECT_EQ(file.size(), 14 + dib.size());
    EXPECT_TRUE(std::equal(dib.data(), dib.data() + dib.size(), file.begin() + 14));
  }
  const PackedDib vga = MakeTestDib(640, 480, 24, kBiRgb, {});
  std::vector<uint8_t> file;
  ASSERT_TRUE(DibEncodeBmpFile(vga, file));
  // 480 rows of 1920 bytes plus 54 bytes of headers.
  EXPECT_EQ(LoadU32(&file[2]), 921654u);
}

TEST(DibCopyRowsClearingPadding, KeepsEveryPixelBitAndClearsTheRest) {
  struct Case {
    int bits;
    int32_t width;
    std::vector<uint8_t> expectedRow;  // of a source row of 0xFF bytes
  };
  // Five 1-bit pixels keep the top five bits, 0xF8; three 4-bit pixels end in the middle of the
  // second byte, 0xF0.
  const Case cases[] = {
      {1, 5, {0xF8, 0, 0, 0}},           {1, 32, {0xFF, 0xFF, 0xFF, 0xFF}},
      {4, 3, {0xFF, 0xF0, 0, 0}},        {8, 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
      {16, 1, {0xFF, 0xFF, 0, 0}},       {24, 1, {0xFF, 0xFF, 0xFF, 0}},
      {32, 1, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(MakeTestDib(c.width, 2, uint16_t(c.bits), kBiRgb, {}), layout));
    const std::vector<uint8_t> source(layout.rowBytes * 2, 0xFF);
    // The filler differs from both 0xFF and 0, so a byte the copy leaves unwritten is noticed.
    std::vector<uint8_t> copy(layout.rowBytes * 2, 0x55);
    DibCopyRowsClearingPadding(source.data(), copy.data(), 2, layout);
    std::vector<uint8_t> expected = c.expectedRow;
    // Inserts from c.expectedRow, not from expected itself, whose iterators may not be used as the
    // source of its own insert.
    expected.insert(expected.end(), c.expectedRow.begin(), c.expectedRow.end());
    EXPECT_EQ(copy, expected);
  }
}

// There is no space and no singular form, so 1 gives "1Bits".
TEST(BitsText, IsTheNumberDirectlyFollowedByBits) {
  EXPECT_EQ(FormatBitsText(1), "1Bits");
  EXPECT_EQ(FormatBitsText(16), "16Bits");
  EXPECT_EQ(FormatBitsText(32), "32Bits");
}
