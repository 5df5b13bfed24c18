#include "cursor/StripLayout.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

const StripMetrics kMetrics{32, 32, 17};  // slots 40 wide, band 40 high

}  // namespace

TEST(StripLayout, FittedStripHoldsWholeSlotsAndAScrollBar) {
  struct Case {
    Rect place;
    Rect fitted;
  };
  const Case cases[] = {
      // 3 + 9 slots of 40 fit in 370: the spare 7 pixels go.
      {{5, 6, 375, 40}, {5, 6, 368, 66}},
      {{0, 0, 363, 10}, {0, 0, 363, 60}},
      {{0, 0, 362, 10}, {0, 0, 323, 60}},
      {{10, 20, 53, 30}, {10, 20, 53, 80}},
      // Too narrow for one slot, or collapsed: only the border.
      {{10, 20, 40, 30}, {10, 20, 13, 80}},
      {{10, 20, 10, 20}, {10, 20, 13, 80}},
      {{10, 20, -200, 20}, {10, 20, 13, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "place width " << c.place.Width());
    EXPECT_EQ(FitStripRect(c.place, kMetrics), c.fitted);
  }
  // Other icon sizes change slot width and band height alike.
  EXPECT_EQ(FitStripRect({0, 0, 400, 0}, StripMetrics{48, 40, 20}), (Rect{0, 0, 395, 71}));
}

TEST(StripLayout, ControlsBelowMoveOnlyAsFarAsTheStripReachesOverThem) {
  struct Case {
    int stripBottom, margin, firstBelow, room;
  };
  // A strip ending at 65 with a 5-pixel margin over a check box at 54; one that ends well
  // above the controls; one that ends exactly at the margin.
  const Case cases[] = {{65, 5, 54, 16}, {40, 5, 54, 0}, {49, 5, 54, 0}, {50, 5, 54, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stripBottom << " " << c.firstBelow);
    EXPECT_EQ(RoomBelowStrip(c.stripBottom, c.margin, c.firstBelow), c.room);
  }
  EXPECT_EQ(RoomBelowStrip(INT32_MAX, INT32_MAX, INT32_MIN), INT32_MAX);
}

TEST(StripLayout, VisibleSlotsCountWholeSlotsInsideTheBorder) {
  struct Case {
    int width;
    int visible;
  };
  const Case cases[] = {{363, 9}, {362, 8}, {402, 9}, {43, 1}, {42, 0}, {3, 0}, {0, 0}, {-50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width);
    EXPECT_EQ(VisibleSlots(c.width, kMetrics), c.visible);
  }
}

TEST(StripLayout, ReleaseInTheBandPicksTheImageOfItsSlot) {
  struct Case {
    const char* name;
    int x, y, scroll, count;
    std::optional<int> picked;
  };
  const Case cases[] = {
      {"first slot", 10, 10, 0, 20, 0},
      {"left border counts as the first slot", 0, 10, 3, 20, 3},
      {"last pixel of a slot", 41, 10, 0, 20, 0},
      {"first pixel of the next slot", 42, 10, 0, 20, 1},
      {"scrolled", 42, 10, 7, 20, 8},
      {"last visible slot", 2 + 8 * 40 + 39, 10, 11, 20, 19},
      {"top border row still counts", 10, 0, 0, 20, 0},
      {"lowest row of the hit band", 10, 39, 0, 20, 0},
      {"below the hit band", 10, 40, 0, 20, std::nullopt},
      {"slot without an image", 2 + 3 * 40, 10, 0, 3, std::nullopt},
      {"empty strip", 10, 10, 0, 0, std::nullopt},
      {"right border beyond the last slot", 2 + 9 * 40, 10, 0, 20, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClickedImage(c.x, c.y, c.scroll, 9, c.count, kMetrics), c.picked);
  }
}

TEST(StripLayout, SelectingScrollsJustEnoughToShowTheImage) {
  struct Case {
    int index, scroll, expected;
  };
  const Case cases[] = {
      {15, 0, 7},   // the selected image becomes the last visible one
      {8, 0, 0},    // already the last visible one
      {9, 0, 1},
      {3, 5, 3},    // left of the shown ones: it becomes the first
      {5, 5, 5},
      {13, 5, 5},
      {14, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " from " << c.scroll);
    EXPECT_EQ(ScrollPositionShowing(c.index, c.scroll, 9), c.expected);
  }
  // Before the strip has a width no slot is visible: the selection leads, never passes.
  EXPECT_EQ(ScrollPositionShowing(4, 0, 0), 4);
  EXPECT_EQ(ScrollPositionShowing(4, 6, 0), 4);
}

TEST(StripLayout, ScrollRequestsMoveWithinTheRange) {
  using R = StripScrollRequest;
  struct Case {
    R request;
    int current, thumb;
    std::optional<int> expected;
  };
  // Nine slots visible, range 0 .. 11: pages move by four.
  const Case cases[] = {
      {R::LineLeft, 5, 0, 4},    {R::LineLeft, 0, 0, 0},     {R::LineRight, 5, 0, 6},
      {R::LineRight, 11, 0, 11}, {R::PageLeft, 5, 0, 1},     {R::PageLeft, 3, 0, 0},
      {R::PageRight, 5, 0, 9},   {R::PageRight, 10, 0, 11},  {R::Thumb, 2, 7, 7},
      {R::Thumb, 2, 40, 11},     {R::Thumb, 2, -3, 0},       {R::Other, 5, 9, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << static_cast<int>(c.request) << " from "
                                    << c.current);
    EXPECT_EQ(ScrollRequestPosition(c.request, c.current, c.thumb, 9, 0, 11), c.expected);
  }
  // A range that collapsed to nothing keeps every request at its start.
  EXPECT_EQ(ScrollRequestPosition(R::LineRight, 0, 0, 9, 0, -2), 0);
}

TEST(StripLayout, StampAdvanceWrapsAfterTheLastImage) {
  struct Case {
    int current, count, next;
  };
  const Case cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {0, 1, 0}, {-1, 0, 0}, {-1, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
    EXPECT_EQ(NextImageAfterStamp(c.current, c.count), c.next);
  }
}
