/*
 * Checks the exclusive-edge rule, the zero result for rectangles that only touch, and widths
 * beyond 32 bits.
 */
#include "geometry/Rect.h"

#include <gtest/gtest.h>

TEST(Rect, EmptinessFollowsTheExclusiveEdgeRule) {
  EXPECT_TRUE((Rect{5, 5, 5, 10}).IsEmpty());
  EXPECT_TRUE((Rect{5, 5, 4, 10}).IsEmpty());
  EXPECT_FALSE((Rect{5, 5, 6, 6}).IsEmpty());
}

TEST(Rect, IntersectionOfDisjointRectanglesIsAllZero) {
  EXPECT_EQ(IntersectRects({0, 0, 10, 10}, {10, 0, 20, 10}), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(IntersectRects({0, 0, 10, 10}, {-5, 3, 4, 30}), (Rect{0, 3, 4, 10}));
}

TEST(Rect, WidthDoesNotOverflowAtTheExtremes) {
  Rect r{INT32_MIN, 0, INT32_MAX, 1};
  // INT32_MAX - INT32_MIN is 2^32 - 1, which needs the 64-bit width.
  EXPECT_EQ(r.Width(), int64_t{UINT32_MAX});
  EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (Rect{0, 5, 10, 20}));
}
