#include "view/RectSelLayout.h"

#include <gtest/gtest.h>

TEST(RectSelLayout, At96DpiTheWindowKeepsItsEightyPixelLayout) {
  const RectSelLayout layout = RectSelLayoutForDpi(96);
  EXPECT_EQ(layout.ClientSize(), 80);
  EXPECT_EQ(layout.InPixels(Rect{4, 2, 6, 4}), (Rect{32, 16, 48, 32}));
  EXPECT_EQ(layout.BlockOrigin(1), (Point{48, 0}));
  EXPECT_EQ(layout.BlockOrigin(2), (Point{0, 48}));
  EXPECT_EQ(layout.CellRect(3, 1, 2), (Rect{64, 56, 72, 64}));
  EXPECT_EQ(layout.OutsideOutline(), (Rect{15, 15, 65, 65}));
  EXPECT_EQ(layout.InsideOutline(), (Rect{16, 16, 64, 64}));
}

TEST(RectSelLayout, EveryScaleKeepsTheOutlineOnTheCellBoundaries) {
  struct Case {
    int dpi;
    int cell;
  };
  const Case cases[] = {{96, 8}, {120, 10}, {144, 12}, {168, 14}, {192, 16}, {0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const RectSelLayout layout = RectSelLayoutForDpi(c.dpi);
    EXPECT_EQ(layout.cell, c.cell);
    EXPECT_EQ(layout.ClientSize(), 10 * c.cell);
    // The white line is the first pixel of the third cell of the top-left block and the last
    // of the second cell of the bottom-right block: inside the range on both sides.
    EXPECT_EQ(layout.InsideOutline().left, layout.CellRect(0, 0, 2).left);
    EXPECT_EQ(layout.InsideOutline().right, layout.CellRect(3, 0, 1).right);
    EXPECT_EQ(layout.OutsideOutline().left, layout.CellRect(0, 0, 1).right - 1);
    EXPECT_EQ(layout.OutsideOutline().bottom, layout.CellRect(3, 2, 0).top + 1);
    // The blocks end where the button arms begin, and the last cell meets the client edge.
    EXPECT_EQ(layout.CellRect(0, 3, 3).right, layout.InPixels(Rect{4, 4, 6, 6}).left);
    EXPECT_EQ(layout.CellRect(3, 3, 3).right, layout.ClientSize());
    EXPECT_GT(layout.ArrowRoom(), 0);
  }
}
