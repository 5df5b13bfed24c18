#include "capture/ShotArea.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ShotArea, TheTopmostStrangerOverTheAreaCovers) {
  const Rect area{100, 100, 400, 300};
  struct Case {
    const char* name;
    std::vector<StackedWindow> above;
    std::optional<size_t> covering;
  };
  const StackedWindow over{1, Rect{350, 250, 500, 400}, true, false, false};
  const std::vector<Case> cases = {
      {"nothing above", {}, std::nullopt},
      {"a corner over the area", {over}, 0u},
      {"wholly over", {{1, Rect{0, 0, 1000, 1000}, true, false, false}}, 0u},
      {"beside, sharing an edge only",
       {{1, Rect{400, 100, 500, 300}, true, false, false}},
       std::nullopt},
      {"hidden", {{1, over.rect, false, false, false}}, std::nullopt},
      {"minimised", {{1, over.rect, true, true, false}}, std::nullopt},
      {"the target's own pop-up", {{1, over.rect, true, false, true}}, std::nullopt},
      {"the first stranger counts",
       {{1, over.rect, true, false, true},
        {2, Rect{0, 0, 50, 50}, true, false, false},
        {3, over.rect, true, false, false},
        {4, over.rect, true, false, false}},
       2u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindCoveringWindow(c.above, area), c.covering);
  }
}

TEST(ShotArea, PopupsJoinWhenTheyTouchTheWindowOrEachOther) {
  const Rect window{100, 100, 400, 300};
  struct Case {
    const char* name;
    std::vector<Rect> candidates;
    std::vector<size_t> taken;
  };
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"a menu under the menu bar", {Rect{110, 120, 200, 220}}, {0}},
      {"a list hanging below the window", {Rect{300, 300, 420, 400}}, {0}},
      {"a tooltip far away", {Rect{700, 700, 760, 720}}, {}},
      {"a sub-menu beside its menu, outside the window",
       {Rect{400, 150, 500, 250}, Rect{500, 160, 600, 260}, Rect{900, 900, 950, 950}},
       {0, 1}},
      {"a chain reached in any order",
       {Rect{700, 0, 800, 50}, Rect{600, 40, 700, 60}, Rect{350, 50, 600, 100}},
       {0, 1, 2}},
      {"empty rectangles never touch", {Rect{150, 150, 150, 200}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TouchingPopups(window, c.candidates), c.taken);
  }
}

TEST(ShotArea, UnionIgnoresEmptyRectangles) {
  EXPECT_EQ(UnionOfRects(Rect{0, 0, 10, 10}, Rect{5, -5, 20, 8}), (Rect{0, -5, 20, 10}));
  EXPECT_EQ(UnionOfRects(Rect{}, Rect{5, 5, 6, 6}), (Rect{5, 5, 6, 6}));
  EXPECT_EQ(UnionOfRects(Rect{5, 5, 6, 6}, Rect{100, 100, 100, 200}), (Rect{5, 5, 6, 6}));
  EXPECT_TRUE(UnionOfRects(Rect{}, Rect{}).IsEmpty());
}

TEST(ShotArea, DifferenceBoundsHoldEveryChangedPixel) {
  constexpr int32_t kWidth = 7, kHeight = 5;
  struct Case {
    const char* name;
    std::vector<Point> changed;
    Rect bounds;
  };
  const std::vector<Case> cases = {
      {"equal", {}, Rect{}},
      {"one pixel", {{3, 2}}, Rect{3, 2, 4, 3}},
      {"corners", {{0, 0}, {6, 4}}, Rect{0, 0, 7, 5}},
      {"two apart", {{5, 1}, {1, 3}}, Rect{1, 1, 6, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> a(kWidth * kHeight);
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint32_t(i * 2654435761u);
    std::vector<uint32_t> b = a;
    for (const Point& p : c.changed) b[size_t(p.y * kWidth + p.x)] ^= 0x10;
    EXPECT_EQ(DifferenceBounds(a, b, kWidth, kHeight), c.bounds);
  }
  const std::vector<uint32_t> small(3);
  EXPECT_EQ(DifferenceBounds(small, small, kWidth, kHeight), (Rect{0, 0, kWidth, kHeight}));
}

TEST(ShotArea, TheCaretFreeLookMatchesItsSurroundings) {
  // A caret of two columns between neighbour columns, on several backgrounds; the caret is
  // drawn by inverting the pixels under it.
  struct Case {
    const char* name;
    uint32_t background;
    uint32_t underCaret;
  };
  const Case cases[] = {
      {"white edit", 0xFFFFFF, 0xFFFFFF},
      {"dark edit", 0x202020, 0x202020},
      {"coloured edit", 0x3366CC, 0x3366CC},
      {"a letter's stroke under part of it", 0xFFFFFF, 0x000000},
  };
  constexpr int32_t kWidth = 4, kHeight = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> without(kWidth * kHeight, c.background);
    // The stroke covers one row of the caret only: most of what lies under it is background.
    for (int32_t x = 1; x < 3; ++x) without[size_t(2 * kWidth + x)] = c.underCaret;
    std::vector<uint32_t> with = without;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 1; x < 3; ++x) with[size_t(y * kWidth + x)] ^= 0xFFFFFF;
    }
    EXPECT_EQ(CaretFreeLook(without, with, kWidth, kHeight), 0);
    EXPECT_EQ(CaretFreeLook(with, without, kWidth, kHeight), 1);
  }
}

TEST(ShotArea, RenderingsAgreeOnlyWhereNothingCoversThem) {
  constexpr int32_t kWidth = 6, kHeight = 4;
  std::vector<uint32_t> screen(kWidth * kHeight);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint32_t(i * 7 + 1);
  std::vector<uint32_t> rendered = screen;
  // The covered part shows another window on the screen.
  for (int32_t y = 1; y < 3; ++y) {
    for (int32_t x = 2; x < 5; ++x) screen[size_t(y * kWidth + x)] = 0xFF00FF;
  }
  const std::vector<Rect> covered = {Rect{2, 1, 5, 3}};
  struct Case {
    const char* name;
    std::vector<Rect> covered;
    Point changed;  // a pixel of the rendering that differs; (-1, -1) for none
    bool agree;
  };
  const std::vector<Case> cases = {
      {"agree outside the cover", covered, {-1, -1}, true},
      {"the cover not known", {}, {-1, -1}, false},
      {"a difference inside the cover", covered, {3, 2}, true},
      {"a difference outside the cover", covered, {0, 3}, false},
      {"everything covered", {Rect{0, 0, kWidth, kHeight}}, {-1, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> r = rendered;
    if (c.changed.x >= 0) r[size_t(c.changed.y * kWidth + c.changed.x)] ^= 1;
    EXPECT_EQ(AgreeOutside(screen, r, kWidth, kHeight, c.covered), c.agree);
  }
  EXPECT_FALSE(AgreeOutside(screen, std::vector<uint32_t>(3), kWidth, kHeight, covered));
}
