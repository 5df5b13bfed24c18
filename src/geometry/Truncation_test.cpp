/*
 * Checks rounding toward zero, saturation at both ends and the NaN result of the conversion
 * helpers.
 */
#include "geometry/Truncation.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TruncToInt32, DropsTheFractionTowardZeroAndSaturates) {
  struct Case {
    double value;
    int32_t expected;
  };
  const Case cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {-0.5, 0},
      {2147483646.7, 2147483646},
      {2147483647.0, INT32_MAX},
      {1e300, INT32_MAX},
      {std::numeric_limits<double>::infinity(), INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-1e300, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  // 2147483646.7 lies just below the upper bound, so it is still truncated rather than pinned.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(TruncToInt32(c.value), c.expected);
  }
}

TEST(TruncToInt64, SaturatesAtTheEndsOfTheRange) {
  EXPECT_EQ(TruncToInt64(-7.99), -7);
  // 1e19 exceeds 2^63, about 9.22e18, so it must saturate.
  EXPECT_EQ(TruncToInt64(1e19), INT64_MAX);
  EXPECT_EQ(TruncToInt64(-1e19), INT64_MIN);
  EXPECT_EQ(TruncToInt64(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ClampToInt32, KeepsInRangeValuesAndPinsTheRest) {
  EXPECT_EQ(ClampToInt32(-5), -5);
  // Widening before adding 1 keeps the test's own sum from overflowing.
  EXPECT_EQ(ClampToInt32(int64_t{INT32_MAX} + 1), INT32_MAX);
  EXPECT_EQ(ClampToInt32(int64_t{INT32_MIN} - 1), INT32_MIN);
}
