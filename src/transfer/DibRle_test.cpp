/*
 * Checks the run-length decoder against hand-written pictures. PlainLayout supplies the geometry,
 * Decode runs a stream over a buffer of garbage, and PlainRows builds the expected block from
 * lists of indices; CheckCases compares the two byte for byte, so padding counts as well. Two
 * tables cover 8 and 4 bits, and two further tests cut one stream at every shorter length and pass
 * a bit count the decoder does not paint.
 */
#include "transfer/DibRle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// Colour indices of each line, bottom line (the stream's first) first.
using Lines = std::vector<Bytes>;

// A refused header is reported but does not stop the test: gtest's ASSERT macros cannot be used in
// a function that returns a value.
DibLayout PlainLayout(int32_t width, int32_t height, uint16_t bits) {
  DibHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = bits;
  DibLayout layout;
  EXPECT_TRUE(DibComputeLayout(header, layout));
  return layout;
}

// The rows a plain bottom-up block holds for `lines`, padding zero.
Bytes PlainRows(const DibLayout& layout, const Lines& lines) {
  // Starting from zero is what lets a case leave out lines or the end of a line. The lists must
  // fit the layout, as nothing here checks them against its width or height.
  Bytes rows(layout.imageBytes, 0);
  for (size_t y = 0; y < lines.size(); ++y) {
    uint8_t* row = rows.data() + y * layout.rowBytes;
    for (size_t x = 0; x < lines[y].size(); ++x) {
      if (layout.bitCount == 8) {
        row[x] = lines[y][x];
      } else {
        // Even pixels go to the high nibble and odd ones to the low: indices 1 and 2 make 0x10,
        // then 0x12. The OR relies on the byte having started at zero.
        row[x / 2] = static_cast<uint8_t>(row[x / 2] | (lines[y][x] << (x % 2 == 0 ? 4 : 0)));
      }
    }
  }
  return rows;
}

// Decodes into a buffer of exactly the picture's size that arrives holding garbage, so that
// a write outside it is seen by the sanitizer and a pixel left unwritten shows.
Bytes Decode(const Bytes& stream, const DibLayout& layout, uint32_t colors) {
  // 0xCC is non-zero in both nibbles, so at 4 bits a single uncleared pixel still differs from an
  // expected 0.
  Bytes rows(layout.imageBytes, 0xCC);
  // A copy of exactly the stream's length, so a read past its end is seen too.
  const Bytes exact(stream);
  DecodeRleRows(exact.data(), exact.size(), layout, colors, rows.data());
  return rows;
}

struct StreamCase {
  const char* name;
  Bytes stream;
  uint32_t colors;
  Lines lines;  // lines not given are all index 0
};

void CheckCases(const std::vector<StreamCase>& cases, const DibLayout& layout) {
  for (const StreamCase& c : cases) {
    // The trace names the case in a failure message, and EXPECT lets the remaining cases run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.stream, layout, c.colors), PlainRows(layout, c.lines));
  }
}

}  // namespace

TEST(DecodeRleRows, Rle8PaintsRunsAndLeavesSkippedPixelsAtZero) {
  const DibLayout layout = PlainLayout(6, 3, 8);  // rows of 8 bytes: two of padding
  const std::vector<StreamCase> cases = {
      {"encoded runs, end of line, end of bitmap",
       {3, 1, 3, 2, 0, 0, 6, 9, 0, 1, 6, 7},
       256,
       {{1, 1, 1, 2, 2, 2}, {9, 9, 9, 9, 9, 9}}},
      {"absolute runs of odd and even length, the odd one padded",
       {0, 3, 4, 5, 6, 0xEE, 2, 7, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1},
       256,
       {{4, 5, 6, 7, 7, 0}, {1, 2, 3, 4, 0, 0}}},
      {"a move right and up",
       {2, 1, 0, 2, 1, 1, 2, 3, 0, 1},
       256,
       {{1, 1, 0, 0, 0, 0}, {0, 0, 0, 3, 3, 0}}},
      {"an early end of line",
       {2, 5, 0, 0, 1, 6, 0, 1},
       256,
       {{5, 5, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0}}},
      {"no end-of-bitmap code: the stream's end ends it",
       {0, 0, 0, 0, 6, 4},
       256,
       {{}, {}, {4, 4, 4, 4, 4, 4}}},
      {"a run past the row's end is cut, not wrapped",
       {8, 1, 2, 2, 0, 0, 1, 3},
       256,
       {{1, 1, 1, 1, 1, 1}, {3, 0, 0, 0, 0, 0}}},
      {"an absolute run past the row's end is cut and its bytes stepped over",
       {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 1, 3},
       256,
       {{1, 2, 3, 4, 5, 6}, {3, 0, 0, 0, 0, 0}}},
      {"a move past the right edge stops at it", {0, 2, 200, 0, 2, 4, 0, 0, 1, 5}, 256, {{}, {5}}},
      {"a move past the last line ends the picture", {1, 1, 0, 2, 0, 200, 3, 3}, 256, {{1}}},
      {"ends of line past the last line", {0, 0, 0, 0, 0, 0, 0, 0, 2, 2}, 256, {}},
      {"the stream ends inside an absolute run", {1, 7, 0, 5, 8, 9}, 256, {{7, 8, 9}}},
      {"the stream ends inside a move", {1, 7, 0, 2, 3}, 256, {{7}}},
      {"the stream ends on an odd byte", {2, 1, 3}, 256, {{1, 1}}},
      {"indices past a table of four read as 0", {2, 9, 0, 3, 1, 5, 3, 0}, 4, {{0, 0, 1, 0, 3, 0}}},
      {"the empty stream", {}, 256, {}},
  };
  CheckCases(cases, layout);
}

TEST(DecodeRleRows, Rle4AlternatesNibblesAndPadsAbsoluteRunsToWords) {
  const DibLayout layout = PlainLayout(7, 2, 4);  // 3.5 bytes of pixels, half a byte of padding
  // An absolute run of 5 takes (5 + 1) / 2 = 3 bytes, made even by a fourth; the low nibble of
  // 0x5F would be a sixth index and is dropped. The nibbles alternate from the start of the run
  // and not by pixel position: 0x56 from pixel 1 paints 5, 6, 5.
  const std::vector<StreamCase> cases = {
      {"encoded runs draw high and low nibble in turn",
       {5, 0x12, 0, 0, 7, 0x33, 0, 1},
       16,
       {{1, 2, 1, 2, 1, 0, 0}, {3, 3, 3, 3, 3, 3, 3}}},
      {"a run starting at an odd pixel starts with the high nibble",
       {1, 0x40, 3, 0x56},
       16,
       {{4, 5, 6, 5}}},
      {"absolute run of 3: two bytes, no padding",
       {0, 3, 0x45, 0x60, 2, 0x78},
       16,
       {{4, 5, 6, 7, 8}}},
      {"absolute run of 5: three bytes and one of padding, the spare nibble ignored",
       {0, 5, 0x12, 0x34, 0x5F, 0xEE, 1, 0x90},
       16,
       {{1, 2, 3, 4, 5, 9}}},
      {"a move right and up", {1, 0x10, 0, 2, 2, 1, 2, 0xAB}, 16, {{1}, {0, 0, 0, 0xA, 0xB}}},
      {"a run past the row's end is cut and the padding nibble stays clear",
       {9, 0x12, 0, 0, 2, 0xFF},
       16,
       {{1, 2, 1, 2, 1, 2, 1}, {0xF, 0xF}}},
      {"an absolute run past the row's end",
       {0, 9, 0x12, 0x34, 0x56, 0x78, 0x9A, 0, 0, 0, 1, 0xC0},
       16,
       {{1, 2, 3, 4, 5, 6, 7}, {0xC}}},
      {"indices past a table of three read as 0",
       {4, 0x15, 0, 3, 0x23, 0x40},
       3,
       {{1, 0, 1, 0, 2, 0, 0}}},
      {"the stream ends inside an absolute run", {0, 6, 0x12}, 16, {{1, 2}}},
  };
  CheckCases(cases, layout);
}

TEST(DecodeRleRows, AnyCutOfAStreamPaintsAPrefixOfItsPixels) {
  // Every code kind in one stream; cut anywhere, each pixel is either what the whole stream
  // paints or index 0.
  const Bytes stream = {3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 1,
                        0, 2, 9, 0, 0, 0, 4, 7, 8, 7, 8, 0, 1};
  // With 8 bits a byte is one pixel, so the loop below can compare bytes directly.
  const DibLayout layout = PlainLayout(8, 3, 8);
  const Bytes whole = Decode(stream, layout, 256);
  // The full picture is pinned first, since the cuts are compared only with it and an error common
  // to both would otherwise pass.
  ASSERT_EQ(whole, PlainRows(layout, {{1, 1, 1, 4, 5, 6}, {0, 9, 9}, {7, 8, 7, 8}}));
  // The first 5 bytes, for example, hold a run of three 1s and an absolute run of 3 with only its
  // index 4 present, which paints 1, 1, 1, 4.
  for (size_t length = 0; length < stream.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "first " << length << " bytes");
    const Bytes cut =
        Decode(Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(length)), layout, 256);
    for (size_t i = 0; i < cut.size(); ++i) {
      if (cut[i] != 0) {
        ASSERT_EQ(cut[i], whole[i]) << "byte " << i;
      }
    }
  }
}

TEST(DecodeRleRows, OtherBitCountsOnlyClearTheRows) {
  const DibLayout layout = PlainLayout(3, 2, 24);
  // At 8 bits this stream would paint three pixels. Here the garbage must turn to zeros and stay
  // so, because the decoder clears the rows before it looks at the bit count.
  EXPECT_EQ(Decode({3, 1, 0, 1}, layout, 256), Bytes(layout.imageBytes, 0));
}
