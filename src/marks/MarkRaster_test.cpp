/*
 * Checks the integer arithmetic against facts that can be worked out apart from it: the defining
 * inequality of a floored root, blends computed by hand, and the areas of discs and bars. Floating
 * point appears only here, for the expected areas, which are compared within a tolerance. The
 * pixel checks on symmetry, limits and full or zero coverage are exact.
 */
#include "marks/MarkRaster.h"

#include <gtest/gtest.h>

#include <random>

TEST(IntegerSqrt, IsTheFloorOfTheRootForEveryKindOfValue) {
  struct Case {
    uint64_t v;
    uint32_t root;
  };
  // The last two rows sit on either side of the largest square in 64 bits: (2^32 - 1)^2 has the
  // root 2^32 - 1, and one less already drops to 2^32 - 2.
  const Case cases[] = {{0, 0},
                        {1, 1},
                        {2, 1},
                        {3, 1},
                        {4, 2},
                        {15, 3},
                        {16, 4},
                        {17, 4},
                        {65535, 255},
                        {65536, 256},
                        {~uint64_t{0}, 0xFFFFFFFFu},
                        {uint64_t{0xFFFFFFFF} * 0xFFFFFFFF, 0xFFFFFFFFu},
                        {uint64_t{0xFFFFFFFF} * 0xFFFFFFFF - 1, 0xFFFFFFFEu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(IntegerSqrt(c.v), c.root);
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Shifting by 0 to 63 bits spreads the values over all magnitudes; without it nearly all of
    // them would be close to the top of the range.
    const uint64_t v = rng() >> (rng() % 64);
    const uint64_t r = IntegerSqrt(v);
    ASSERT_LE(r * r, v) << v;
    ASSERT_GT((r + 1) * (r + 1), v) << v;  // r < 2^32, so (r + 1)^2 fits unless r is the top
  }
}

TEST(BlendChannel, RunsFromTheColourUnderToTheColourOver) {
  struct Case {
    uint8_t under, over;
    int32_t coverage;
    uint8_t result;
  };
  // Worked for 200 under 0 at coverage 64: (200 * 192 + 0 * 64 + 128) >> 8 = 38528 >> 8 = 150. The
  // added 128 does the rounding: 255 * 1 + 128 = 383 gives 1, where plain cutting would give 0.
  const Case cases[] = {{10, 200, 0, 10},    {10, 200, kFullCoverage, 200},
                        {0, 255, 128, 128},  {255, 0, 128, 128},
                        {100, 100, 77, 100}, {0, 255, 1, 1},
                        {255, 0, 255, 1},    {200, 0, 64, 150}};
  for (const Case& c : cases) {
    // The casts make the channels print as numbers; a uint8_t would print as a character.
    SCOPED_TRACE(testing::Message() << int(c.under) << " " << int(c.over) << " " << c.coverage);
    EXPECT_EQ(BlendChannel(c.under, c.over, c.coverage), c.result);
  }
}

TEST(StadiumCoverage, ADiscIsRoundSymmetricAndHasItsArea) {
  // Discs centred on a pixel corner and on a pixel centre, of several radii.
  for (int64_t radius : {int64_t{3} * kFixedOne, kFixedOne * 21 / 2, int64_t{40} * kFixedOne}) {
    for (int64_t centre : {int64_t{50} * kFixedOne, int64_t{50} * kFixedOne + kFixedOne / 2}) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << " centre " << centre);
      const Stadium disc{centre, centre, centre, radius};
      int64_t total = 0;
      // The mirror of pixel x about the centre: centre * 2 / kFixedOne - 1 - x.
      const int32_t mirror = int32_t(centre * 2 / kFixedOne) - 1;
      // Pixels 0 to 100 hold the largest disc whole: 40 around 50.5 ends at 90.5. The total is
      // thus its full area.
      for (int32_t y = 0; y <= 100; ++y) {
        for (int32_t x = 0; x <= 100; ++x) {
          const int32_t c = StadiumCoverage(disc, x, y);
          ASSERT_GE(c, 0);
          ASSERT_LE(c, kFullCoverage);
          total += c;
          // With the centre at 50 the mirror of x is 99 - x, so pixels 49 and 50 pair up and pixel
          // 100 has no partner in the range. With the centre at 50.5 it is 100 - x, and pixel 50
          // is its own mirror.
          if (mirror - x >= 0 && mirror - y >= 0) {
            ASSERT_EQ(c, StadiumCoverage(disc, mirror - x, y)) << x << "," << y;
            ASSERT_EQ(c, StadiumCoverage(disc, x, mirror - y)) << x << "," << y;
            ASSERT_EQ(c, StadiumCoverage(disc, y, x)) << "round: the same across the diagonal";
          }
        }
      }
      const double r = double(radius) / kFixedOne;
      const double area = double(total) / kFullCoverage;
      EXPECT_NEAR(area, 3.14159265 * r * r, 0.02 * 3.14159265 * r * r + 1.0);
      // Fully inside at the centre, nothing a pixel beyond the edge, falling off outward.
      const int32_t c0 = int32_t(centre / kFixedOne);
      EXPECT_EQ(StadiumCoverage(disc, c0, c0), kFullCoverage);
      EXPECT_EQ(StadiumCoverage(disc, c0 + int32_t(radius / kFixedOne) + 2, c0), 0);
      for (int32_t x = c0; x < 100; ++x) {
        EXPECT_GE(StadiumCoverage(disc, x, c0), StadiumCoverage(disc, x + 1, c0));
      }
      // Partly covered pixels exist: the edge is smooth, not stepped.
      bool partial = false;
      for (int32_t x = c0; x < 100; ++x) {
        const int32_t c = StadiumCoverage(disc, x, c0 + 1);
        partial = partial || (c > 0 && c < kFullCoverage);
      }
      EXPECT_TRUE(partial);
    }
  }
}

TEST(StadiumCoverage, ABarInABoxCoversTheBoxLessItsRoundedEnds) {
  struct Case {
    Rect box;
    int64_t inset;
  };
  const Case cases[] = {{{10, 10, 32, 32}, 0},
                        {{10, 10, 52, 32}, 0},
                        {{5, 7, 50, 31}, kFixedOne * 2},
                        {{0, 0, 12, 12}, kFixedOne * 3 / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.left << "," << c.box.top << " " << c.box.Width() << "x"
                                    << c.box.Height() << " inset " << c.inset);
    const Stadium s = StadiumInBox(c.box, c.inset);
    const double r = double(c.box.Height()) / 2 - double(c.inset) / kFixedOne;
    const double straight = double(c.box.Width() - c.box.Height());
    // Two half discs and the rectangle between them. The inset shortens the radius but not the
    // straight part: {5, 7, 50, 31} with an inset of 2 has radius 12 - 2 = 10 and a straight part
    // of 45 - 24 = 21, about 314 + 420 = 734 pixels.
    const double expected = 3.14159265 * r * r + 2 * r * straight;
    int64_t total = 0;
    // Three pixels more on each side, so that coverage spilling out of the box would be seen.
    for (int32_t y = c.box.top - 3; y < c.box.bottom + 3; ++y) {
      for (int32_t x = c.box.left - 3; x < c.box.right + 3; ++x) {
        const int32_t coverage = StadiumCoverage(s, x, y);
        const bool inBox = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
        // Even without an inset this holds exactly: the nearest centre outside the box lies half a
        // pixel beyond the edge, just where the ramp reaches 0.
        if (!inBox) {
          EXPECT_EQ(coverage, 0) << "outside its box at " << x << "," << y;
        }
        total += coverage;
      }
    }
    EXPECT_NEAR(double(total) / kFullCoverage, expected, 0.03 * expected + 1.0);
  }
}

TEST(StadiumCoverage, FarPixelsAreNotCoveredAndDoNotOverflow) {
  const Stadium s{0, 1000 * kFixedOne, 0, 20 * kFixedOne};
  // These centres are about 2^39 in fixed point, and their squares would not fit in 64 bits, so
  // the early return has to catch them.
  EXPECT_EQ(StadiumCoverage(s, INT32_MAX, INT32_MAX), 0);
  EXPECT_EQ(StadiumCoverage(s, INT32_MIN, INT32_MIN), 0);
  EXPECT_EQ(StadiumCoverage(s, 500, 0), kFullCoverage);
  // The centre of row 30 is 30.5 pixels from the axis of a bar with radius 20.
  EXPECT_EQ(StadiumCoverage(s, 500, 30), 0);
}
