/*
 * Checks the mapping in both directions with small pictures whose coordinates can be worked out by
 * hand. Steps come from OrientationStepFor, are chained by ComposeOrientation starting from the
 * identity, and are then applied to points or rectangles. Several tests send the forward result
 * back through the inverse, so an error in either direction shows up. The later tests build
 * coefficients directly to reach what turns and mirrors do not produce: inexact division, a zero
 * determinant and results outside 32 bits.
 */
#include "geometry/OrientationMapping.h"

#include <gtest/gtest.h>

#include <vector>

TEST(OrientationStep, MovesPointsAsEachTransformDoes) {
  struct Case {
    const char* name;
    OrientationStepKind kind;
    Point before;
    Point after;
  };
  // A picture 30 wide and 20 high.
  const Case cases[] = {
      {"mirror", OrientationStepKind::kMirror, {4, 7}, {26, 7}},
      {"flip", OrientationStepKind::kFlip, {4, 7}, {4, 13}},
      {"clockwise", OrientationStepKind::kRotateClockwise, {4, 7}, {13, 4}},
      {"counter-clockwise", OrientationStepKind::kRotateCounterClockwise, {4, 7}, {7, 26}},
      {"half turn", OrientationStepKind::kRotate180, {4, 7}, {26, 13}},
  };
  // Offsets come from the size before the transform: a clockwise turn gives x' = 20 - y and y' =
  // x, so (4, 7) lands on (13, 4), while counter-clockwise gives y' = 30 - x = 26.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OrientationMapping step = OrientationStepFor(c.kind, 30, 20);
    EXPECT_EQ(MapPointFromCapture(step, c.before), c.after);
    // Composed onto the identity, the step is the mapping itself.
    EXPECT_EQ(ComposeOrientation(kIdentityOrientation, step), step);
  }
}

TEST(OrientationMapping, ControlRectangleFollowsAClockwiseTurn) {
  const OrientationMapping m = ComposeOrientation(
      kIdentityOrientation, OrientationStepFor(OrientationStepKind::kRotateClockwise, 300, 200));
  // With x' = 200 - y and y' = x, the corners go to (180, 10) and (160, 60). The turn puts left
  // and right in reverse order, so the expected value holds only because the result is sorted.
  EXPECT_EQ(MapRectFromCapture(m, {10, 20, 60, 40}), (Rect{160, 10, 180, 60}));
  Rect back{160, 10, 180, 60};
  ASSERT_TRUE(MapRectToCapture(m, back));
  EXPECT_EQ(back, (Rect{10, 20, 60, 40}));
}

TEST(OrientationMapping, StepsApplyAfterThePresentMapping) {
  // Mirror a 10 x 5 picture, then turn the result clockwise: (2, 1) -> (8, 1) -> (4, 8).
  // The other order would give (6, 2).
  OrientationMapping m = kIdentityOrientation;
  m = ComposeOrientation(m, OrientationStepFor(OrientationStepKind::kMirror, 10, 5));
  // A mirror keeps the picture's size, so the turn is again given 10 x 5. The composed mapping is
  // x' = 5 - y, y' = 10 - x.
  m = ComposeOrientation(m, OrientationStepFor(OrientationStepKind::kRotateClockwise, 10, 5));
  EXPECT_EQ(MapPointFromCapture(m, {2, 1}), (Point{4, 8}));
  Point p{4, 8};
  // One reflection among the steps makes the determinant -1, so this inverse also covers division
  // by a negative number: x = -2 / -1 = 2.
  ASSERT_TRUE(MapPointToCapture(m, p));
  EXPECT_EQ(p, (Point{2, 1}));
}

// Each step must be given the size its predecessor left behind. After a clockwise turn 30 x 20
// becomes 20 x 30; repeating 30 x 20 would give wrong offsets, and the translation would not
// cancel.
TEST(OrientationMapping, SequencesThatUndoEachOtherGiveTheIdentity) {
  using K = OrientationStepKind;
  struct Step {
    K kind;
    int32_t width;
    int32_t height;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"four clockwise turns",
       {{K::kRotateClockwise, 30, 20},
        {K::kRotateClockwise, 20, 30},
        {K::kRotateClockwise, 30, 20},
        {K::kRotateClockwise, 20, 30}}},
      {"clockwise then counter-clockwise",
       {{K::kRotateClockwise, 30, 20}, {K::kRotateCounterClockwise, 20, 30}}},
      {"two mirrors", {{K::kMirror, 30, 20}, {K::kMirror, 30, 20}}},
      {"two half turns", {{K::kRotate180, 30, 20}, {K::kRotate180, 30, 20}}},
      {"flip, mirror, half turn",
       {{K::kFlip, 30, 20}, {K::kMirror, 30, 20}, {K::kRotate180, 30, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrientationMapping m = kIdentityOrientation;
    for (const Step& s : c.steps)
      m = ComposeOrientation(m, OrientationStepFor(s.kind, s.width, s.height));
    // Comparing whole mappings also checks dx and dy. Two clockwise turns give {-1, 0, 0, -1, 30,
    // 20}, the half turn, and two more bring both offsets back to 0.
    EXPECT_EQ(m, kIdentityOrientation);
  }
}

TEST(OrientationMapping, ComposedMappingMovesPointsLikeTheStepsOneByOne) {
  using K = OrientationStepKind;
  const std::vector<std::vector<K>> sequences = {
      {K::kRotateClockwise, K::kMirror, K::kRotateClockwise},
      {K::kFlip, K::kRotateCounterClockwise, K::kMirror, K::kRotate180},
      {K::kMirror, K::kRotateCounterClockwise, K::kFlip},
  };
  // (-7, 12) lies outside the picture on purpose: the mapping is plain arithmetic and does not
  // clip.
  const Point points[] = {{0, 0}, {3, 4}, {29, 1}, {-7, 12}};
  for (const std::vector<K>& steps : sequences) {
    SCOPED_TRACE(testing::Message() << "sequence of " << steps.size() << " steps");
    // A picture 30 x 20; quarter turns swap its sides for the next step.
    int32_t width = 30;
    int32_t height = 20;
    OrientationMapping composed = kIdentityOrientation;
    std::vector<OrientationMapping> applied;
    for (K kind : steps) {
      const OrientationMapping step = OrientationStepFor(kind, width, height);
      composed = ComposeOrientation(composed, step);
      applied.push_back(step);
      // The swap comes after the step is built, because a step takes the size before its own
      // transform. In the first sequence (3, 4) turns to (16, 3), and the mirror must then use
      // width 20 to give (4, 3); width 30 would give (14, 3).
      if (kind == K::kRotateClockwise || kind == K::kRotateCounterClockwise) {
        std::swap(width, height);
      }
    }
    for (Point p : points) {
      Point expected = p;
      for (const OrientationMapping& step : applied) expected = MapPointFromCapture(step, expected);
      EXPECT_EQ(MapPointFromCapture(composed, p), expected);
      Point back = expected;
      // The steps have determinant 1 or -1, and so do their products, so the division is exact and
      // the original point returns unchanged.
      ASSERT_TRUE(MapPointToCapture(composed, back));
      EXPECT_EQ(back, p);
    }
  }
}

TEST(OrientationMapping, MirroredRectangleCoversTheMirroredPixels) {
  const OrientationMapping m = OrientationStepFor(OrientationStepKind::kMirror, 10, 4);
  // Columns 0 and 1 land on columns 9 and 8.
  EXPECT_EQ(MapRectFromCapture(m, {0, 1, 2, 3}), (Rect{8, 1, 10, 3}));
}

TEST(OrientationMapping, InverseDividesTowardZero) {
  const OrientationMapping twice{2, 0, 0, 2, 0, 0};
  struct Case {
    Point current;
    Point capture;
  };
  const Case cases[] = {{{3, -3}, {1, -1}}, {{-1, 1}, {0, 0}}, {{4, 5}, {2, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current.x << "," << c.current.y);
    Point p = c.current;
    // The determinant is 4 and the numerators are doubled coordinates: 3 gives 6 / 4 = 1 and -1
    // gives -2 / 4 = 0. Rounding down would turn -1 into -1 and -3 into -2.
    ASSERT_TRUE(MapPointToCapture(twice, p));
    EXPECT_EQ(p, c.capture);
  }
}

TEST(OrientationMapping, InverseFailuresLeaveTheArgumentAlone) {
  struct Case {
    const char* name;
    OrientationMapping m;
    Rect rect;
  };
  const Case cases[] = {
      {"zero determinant", {1, 1, 1, 1, 0, 0}, {1, 2, 3, 4}},
      {"all zero", {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4}},
      // (INT32_MAX - INT32_MIN) / -1 does not fit 32 bits.
      {"preimage outside 32 bits", {-1, 0, 0, 1, INT32_MIN, 0}, {0, 0, INT32_MAX, 5}},
      {"products overflow 64 bits",
       {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
       {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect r = c.rect;
    // In the case outside 32 bits the top-left corner does convert, to (INT32_MIN, 0), and only
    // the bottom-right one fails. The rectangle must still be unchanged, so nothing may be written
    // before both corners succeed.
    EXPECT_FALSE(MapRectToCapture(c.m, r));
    EXPECT_EQ(r, c.rect);
    // The bottom-right corner is used because it fails in each of these cases.
    Point p{c.rect.right, c.rect.bottom};
    EXPECT_FALSE(MapPointToCapture(c.m, p));
    EXPECT_EQ(p, (Point{c.rect.right, c.rect.bottom}));
  }
}

TEST(OrientationMapping, ForwardMapSaturatesInsteadOfWrapping) {
  const OrientationMapping shift{1, 0, 0, -1, INT32_MAX, INT32_MIN};
  EXPECT_EQ(MapRectFromCapture(shift, {10, 10, 20, 20}),
            (Rect{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}));
}
