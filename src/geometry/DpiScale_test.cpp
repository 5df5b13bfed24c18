/*
 * Table-driven checks of the DPI arithmetic and of the choice of art. The scaling tests come
 * first, since the cell sizes expected from PickArt and PickArtWithin rest on the same rounding.
 * The cases cluster around the places where a result changes: halves, the int32 limits, the switch
 * points between art sizes and the limits on a cell.
 */
#include "geometry/DpiScale.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DpiScale, SizesScaleWithTheDpiRoundedToTheNearestPixel) {
  struct Case {
    int32_t value;
    int dpi;
    int32_t expected;
  };
  const Case cases[] = {
      {16, 96, 16},  {16, 144, 24}, {16, 192, 32}, {15, 144, 23},  // 22.5 rounds up
      {13, 144, 20}, {13, 120, 16}, {6, 144, 9},   {80, 192, 160},
      {1, 144, 2},   {1, 120, 1},   {0, 192, 0},   {-15, 144, -23},  // halves away from zero
      {-6, 144, -9}, {100, 72, 75}, {16, 0, 16},   {16, -144, 16},   // unusable DPI: 1:1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
    EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.expected);
  }
}

TEST(DpiScale, HugeSizesSaturateInsteadOfOverflowing) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(ScaleToDpi(kMax, 192), kMax);
  EXPECT_EQ(ScaleToDpi(kMin, 192), kMin);
  EXPECT_EQ(ScaleToDpi(kMax, 96), kMax);
  // kMax / 2 + 1 is 2^30, whose double is one past kMax and is clamped; one less doubles to kMax -
  // 1 and must come through exact.
  EXPECT_EQ(ScaleToDpi(kMax / 2 + 1, 192), kMax);
  EXPECT_EQ(ScaleToDpi(kMax / 2, 192), kMax - 1);
}

TEST(DpiScale, RectanglesThatTouchStillTouchAfterScaling) {
  // The selection-frame window's cross: an arrow button and the one beside it.
  const Rect left{0, 32, 16, 48};
  // Its left edge equals the other's right edge, 16, so both scale to the same number, 20 at 120
  // DPI for instance.
  const Rect right{16, 32, 32, 48};
  for (int dpi : {96, 120, 144, 168, 192}) {
    SCOPED_TRACE(dpi);
    const Rect a = ScaleRectToDpi(left, dpi);
    const Rect b = ScaleRectToDpi(right, dpi);
    EXPECT_EQ(a.right, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
  }
  // 22.5 and 97.5 both round up, to 23 and 98.
  EXPECT_EQ(ScaleRectToDpi(Rect{15, 15, 65, 65}, 144), (Rect{23, 23, 98, 98}));
}

TEST(DpiScale, ArtIsPickedNearestTheDisplayDpi) {
  struct Case {
    int dpi;
    int art;
  };
  // 119 and 120, then 167 and 168, sit on either side of the switch points; 288 stays with the
  // largest art.
  const Case cases[] = {{96, 96},   {0, 96},    {72, 96},   {119, 96},  {120, 144},
                        {144, 144}, {167, 144}, {168, 192}, {192, 192}, {288, 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(ArtDpiFor(c.dpi), c.art);
  }
}

TEST(DpiScale, ArtChoiceNamesTheStripAndItsCell) {
  // The toolbar's strip: 16 x 15 images, drawn at 1.5 times as 24 x 23 (22.5 rounded up).
  const ScaledArt toolbar{128, 150, 151, 16, 15};
  struct Case {
    int dpi;
    ArtChoice expected;
  };
  // At 110 DPI the cell stays 16 x 15, because it is scaled to the DPI of the chosen art, not to
  // the display's.
  const Case cases[] = {{96, {128, 16, 15}},  {110, {128, 16, 15}}, {120, {150, 24, 23}},
                        {144, {150, 24, 23}}, {192, {151, 32, 30}}, {288, {151, 32, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(PickArt(toolbar, c.dpi), c.expected);
  }
}

TEST(DpiScale, ArtWithinALimitStepsDownToADrawingThatFits) {
  const ScaledArt arrows{140, 154, 155, 13, 13};
  struct Case {
    int dpi;
    int limit;
    ArtChoice expected;
  };
  // At 192 within 25, the 26-pixel cell is too large, so the 144 art is taken, its cell 19.5
  // rounded up to 20.
  const Case cases[] = {
      {192, 29, {155, 26, 26}}, {192, 25, {154, 20, 20}}, {144, 21, {154, 20, 20}},
      {120, 17, {140, 13, 13}}, {144, 5, {140, 13, 13}},  // nothing fits: the smallest
      {96, 100, {140, 13, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " within " << c.limit);
    EXPECT_EQ(PickArtWithin(arrows, c.dpi, c.limit, c.limit), c.expected);
  }
}
