/*
 * Checks the row kernels in two stages: the portable set against values worked out by hand, then
 * the SSSE3 set against the portable one byte for byte. Agreement alone would miss a mistake
 * shared by both sets, so the first stage, and one pixel looked up directly in the turn test, tie
 * the results to the rules. Output buffers are filled with 0xCD beforehand, which shows stray
 * writes. Where Ssse3Rows() is null, the comparing tests are skipped, not failed.
 */
#include "image/RowKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Runs one kernel of both sets on the same row and compares the whole output buffer, guard
// bytes included, so a kernel that writes past its end is caught too.
void ExpectSameOutput(void (*portable)(const uint8_t*, uint8_t*, size_t),
                      void (*fast)(const uint8_t*, uint8_t*, size_t), size_t outBytes,
                      const std::vector<uint8_t>& row, size_t width) {
  std::vector<uint8_t> a(outBytes + 16, 0xCD), b(outBytes + 16, 0xCD);
  portable(row.data(), a.data(), width);
  fast(row.data(), b.data(), width);
  EXPECT_EQ(a, b);
  // Equality with b would still hold if both kernels overran in the same way, so the guard bytes
  // of a are compared with the fill value as well.
  for (size_t i = outBytes; i < a.size(); ++i) ASSERT_EQ(a[i], 0xCD) << "written past the end";
}

}  // namespace

TEST(RowKernels, PortableKernelsFollowTheChannelRules) {
  const RowKernels& k = PortableRows();
  // Pixels (blue, green, red): (7, 128, 255), (127, 127, 128), (128, 128, 127).
  const std::vector<uint8_t> row = {7, 128, 255, 127, 127, 128, 128, 128, 127};
  uint8_t grey[9], words[6], wide[12], mono[1], reversed[9], low[6];
  k.greyscale24(row.data(), grey, 3);
  EXPECT_EQ(std::vector<uint8_t>(grey, grey + 9),
            (std::vector<uint8_t>{130, 130, 130, 127, 127, 127, 127, 127, 127}));
  k.to555(row.data(), words, 3);
  // Red 255 gives 31 << 10 = 0x7C00, green 128 gives 16 << 5 = 0x0200, and blue 7 loses all its
  // bits to the shift.
  EXPECT_EQ(words[0] | words[1] << 8, 0x7E00);
  k.to32(row.data(), wide, 3);
  EXPECT_EQ(std::vector<uint8_t>(wide, wide + 4), (std::vector<uint8_t>{7, 128, 255, 0}));
  k.toMono(row.data(), mono, 3);
  EXPECT_EQ(mono[0], 0b10100000) << "sums 390, 382, 383";
  k.lowBits(row.data(), low, 3);
  EXPECT_EQ(low[0] | low[1] << 8, (7 << 6) | (0 << 3) | 7) << "red 255, green 128, blue 7";
  EXPECT_EQ(low[2] | low[3] << 8, (0 << 6) | (7 << 3) | 7) << "red 128, green 127, blue 127";
  k.reverse24(row.data(), reversed, 3);
  EXPECT_EQ(std::vector<uint8_t>(reversed, reversed + 9),
            (std::vector<uint8_t>{128, 128, 127, 127, 127, 128, 7, 128, 255}));
}

TEST(RowKernels, Ssse3KernelsGiveThePortableBytes) {
  const RowKernels* fast = Ssse3Rows();
  if (fast == nullptr) GTEST_SKIP() << "no SSSE3 on this processor";
  const RowKernels& slow = PortableRows();
  std::mt19937 rng(17);
  // Widths below 16 use the portable tail alone, 16, 32, 48 and 64 the vector loop alone, and the
  // others both, so each remainder from 0 to 15 occurs.
  for (size_t width = 0; width <= 70; ++width) {
    for (int trial = 0; trial < 4; ++trial) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", trial " << trial);
      // The extra byte keeps the vector from being empty at width 0.
      std::vector<uint8_t> row(3 * width + 1);
      // Trial 0 draws bytes from 127 to 129, so sums run from 381 to 387 around the limit of 383,
      // and 127 and 128 fall on either side of a 5-bit step.
      for (uint8_t& b : row) {
        // Sums near the 1-bit threshold and channel values at 5-bit edges come up often.
        b = trial == 0 ? uint8_t(127 + rng() % 3) : uint8_t(rng());
      }
      ExpectSameOutput(slow.greyscale24, fast->greyscale24, 3 * width, row, width);
      ExpectSameOutput(slow.to555, fast->to555, 2 * width, row, width);
      ExpectSameOutput(slow.to32, fast->to32, 4 * width, row, width);
      ExpectSameOutput(slow.toMono, fast->toMono, (width + 7) / 8, row, width);
      ExpectSameOutput(slow.reverse24, fast->reverse24, 3 * width, row, width);
      ExpectSameOutput(slow.lowBits, fast->lowBits, 2 * width, row, width);
    }
  }
}

TEST(RowKernels, TurnStripsAgree) {
  const RowKernels* fast = Ssse3Rows();
  if (fast == nullptr) GTEST_SKIP() << "no SSSE3 on this processor";
  std::mt19937 rng(23);
  for (size_t bytes : {size_t{3}, size_t{4}}) {
    // A source of 40 rows of 30 pixels; columns of the result walk down or up it.
    const ptrdiff_t rowBytes = ptrdiff_t(30 * bytes);
    std::vector<uint8_t> source(size_t(40 * rowBytes) + 16);
    for (uint8_t& b : source) b = uint8_t(rng());
    const auto strip = [bytes](const RowKernels& k) {
      return bytes == 3 ? k.turnStrip24 : k.turnStrip32;
    };
    for (bool upwards : {false, true}) {
      for (ptrdiff_t step : {rowBytes, -rowBytes}) {
        for (size_t blocks : {size_t{0}, size_t{1}, size_t{3}, size_t{8}}) {
          SCOPED_TRACE(testing::Message()
                       << bytes << " bytes, " << upwards << " " << step << " " << blocks);
          // A negative step starts in row 39 and climbs. Eight blocks visit 32 of the 40 rows, and
          // from pixel 7 a 16-byte load ends at byte 37 of 90, or 44 of 120, so no read leaves the
          // source.
          const uint8_t* first =
              source.data() + (step > 0 ? 0 : 39 * rowBytes) + 7 * ptrdiff_t(bytes);
          const size_t stride = 150;
          std::vector<uint8_t> a(4 * stride, 0xCD), b(4 * stride, 0xCD);
          strip(PortableRows())(first, step, upwards, a.data(), stride, blocks);
          strip (*fast)(first, step, upwards, b.data(), stride, blocks);
          EXPECT_EQ(a, b);
          // The longest result row is 4 x 4 x 8 = 128 bytes of the 150-byte stride; the gap behind
          // each row has to keep its fill.
          for (size_t k = 0; k < 4; ++k) {
            for (size_t i = 4 * bytes * blocks; i < stride; ++i) ASSERT_EQ(b[k * stride + i], 0xCD);
          }
          // Column c of row k is source pixel k (or 3 - k) of the c-th place.
          if (blocks > 0) {
            // Row 1 tells the two directions apart: it takes source pixel 1, or pixel 2 when
            // upwards. The last column also depends on step having been applied 4 x blocks - 1
            // times.
            const size_t c = 4 * blocks - 1, k = 1;
            const uint8_t* want =
                first + ptrdiff_t(c) * step + ptrdiff_t(bytes * (upwards ? 3 - k : k));
            EXPECT_TRUE(std::equal(want, want + bytes, a.data() + k * stride + bytes * c));
          }
        }
      }
    }
  }
}

TEST(RowKernels, EveryColourThroughTheFastKernels) {
  // All 2^24 colours would be slow; every red and green with a spread of blues covers every
  // value of each channel and every sum.
  const RowKernels* fast = Ssse3Rows();
  if (fast == nullptr) GTEST_SKIP() << "no SSSE3 on this processor";
  const RowKernels& slow = PortableRows();
  std::vector<uint8_t> row;
  for (int r = 0; r < 256; ++r) {
    // 13 is odd, so for a fixed red the blue byte takes all 256 values as green runs through its
    // own.
    for (int g = 0; g < 256; ++g)
      row.insert(row.end(), {uint8_t((r * 7 + g * 13) & 255), uint8_t(g), uint8_t(r)});
  }
  // 65536 pixels are a multiple of 16, so the vector loops handle the whole row and the portable
  // tail gets width 0.
  const size_t width = row.size() / 3;
  ExpectSameOutput(slow.greyscale24, fast->greyscale24, 3 * width, row, width);
  ExpectSameOutput(slow.to555, fast->to555, 2 * width, row, width);
  ExpectSameOutput(slow.toMono, fast->toMono, (width + 7) / 8, row, width);
  ExpectSameOutput(slow.lowBits, fast->lowBits, 2 * width, row, width);
}
