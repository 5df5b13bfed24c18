/*
 * Tests comparing and drawing on made-up pictures whose differences are known in advance. Noise
 * makes a repeatable random picture and Changed alters chosen rectangles of it, so counts, boxes
 * and control names can be worked out by hand and set against what ComparePictures returns. The
 * drawing test goes one step further: it paints the diff, reads the block back with
 * ComparedPictureFromDib and looks at single pixels. Random content matters, because a row or
 * column read from the wrong place would show up as changed pixels.
 */
#include "report/PictureDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The same seed gives the same picture on every run. The mask keeps the top byte zero, which the
// comparison would otherwise take into account.
ComparedPicture Noise(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  ComparedPicture p{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (uint32_t& pixel : p.pixels) pixel = rng() & 0xFFFFFF;
  return p;
}

// `picture` with every pixel inside `rects` changed.
ComparedPicture Changed(const ComparedPicture& picture, const std::vector<Rect>& rects) {
  ComparedPicture out = picture;
  for (const Rect& r : rects) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        out.pixels[size_t(y) * size_t(out.width) + size_t(x)] ^= 0x010203;
      }
    }
  }
  return out;
}

// Overlaps would be counted twice here, which is one more reason to keep the rectangles of a case
// apart.
uint64_t Pixels(const std::vector<Rect>& rects) {
  uint64_t n = 0;
  for (const Rect& r : rects) n += uint64_t(r.Width() * r.Height());
  return n;
}

std::vector<Rect> Boxes(const PictureDiff& diff) {
  std::vector<Rect> boxes;
  for (const ChangedArea& a : diff.areas) boxes.push_back(a.box);
  return boxes;
}

// A 200 x 100 window: a group box holding a button and a label beside it.
ControlMap SampleMap() {
  // The root covers the whole of the 203 x 100 pictures used with this map, so a box that fits no
  // smaller control still gets the root. Positions and indices are the same here.
  ControlMap map;
  map.width = 203;
  map.height = 100;
  map.entries = {
      {0, -1, 0, u"", u"", CTLKIND_DIALOG, u"Options", u"#32770", {0, 0, 203, 100}},
      {1,
       0,
       1,
       u"\"Proxy\":Button",
       u"id=10",
       CTLKIND_GROUPBOX,
       u"Proxy",
       u"Button",
       {10, 10, 110, 90}},
      {2,
       1,
       2,
       u"\"Proxy\":Button/\"\":Edit",
       u"id=10/id=11",
       CTLKIND_EDIT,
       u"",
       u"Edit",
       {20, 20, 60, 40}},
      {3, 0, 1, u"\"Port\":Static", u"", CTLKIND_STATIC, u"Port", u"Static", {120, 10, 190, 30}},
  };
  return map;
}

}  // namespace

TEST(PictureDiff, ChangedPixelsAreCountedAndGroupedIntoFewTightBoxes) {
  // 203 wide: the last column of grid cells is a partial one.
  const ComparedPicture before = Noise(203, 100, 1);
  // The expected boxes are listed in the order of the report, top to bottom and then left to
  // right, whatever the order of the changes.
  struct Case {
    const char* name;
    std::vector<Rect> changes;
    std::vector<Rect> boxes;
  };
  // At 203 pixels a row has 12 whole chunks of 16 and 11 pixels left over from 192, so the thin
  // line runs through both ways of comparing and must still give one box. The two blocks that
  // become one are 20 - 10 = 10 pixels apart, under the gap of 16. The far pair is given in the
  // wrong order to show the sorting.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 7, 6, 8}}, {{5, 7, 6, 8}}},
      {"a block inside one cell", {{2, 3, 12, 6}}, {{2, 3, 12, 6}}},
      {"a block across four cells", {{14, 14, 40, 20}}, {{14, 14, 40, 20}}},
      {"two blocks far apart",
       {{150, 60, 160, 70}, {5, 5, 10, 10}},
       {{5, 5, 10, 10}, {150, 60, 160, 70}}},
      {"two blocks closer than the gap become one",
       {{5, 5, 10, 10}, {20, 5, 30, 8}},
       {{5, 5, 30, 10}}},
      {"the last, partial column", {{198, 90, 203, 100}}, {{198, 90, 203, 100}}},
      {"the first and the last pixel",
       {{0, 0, 1, 1}, {202, 99, 203, 100}},
       {{0, 0, 1, 1}, {202, 99, 203, 100}}},
      {"a thin line across the whole picture", {{0, 50, 203, 51}}, {{0, 50, 203, 51}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureDiff diff = ComparePictures(before, Changed(before, c.changes), nullptr);
    EXPECT_FALSE(diff.SizeChanged());
    EXPECT_EQ(diff.Same(), c.changes.empty());
    EXPECT_EQ(diff.changedPixels, Pixels(c.changes));
    EXPECT_EQ(Boxes(diff), c.boxes);
    // Merging must neither lose nor repeat a pixel, so the counts of the boxes add up to the
    // total.
    uint64_t inBoxes = 0;
    for (const ChangedArea& a : diff.areas) inBoxes += a.pixels;
    EXPECT_EQ(inBoxes, diff.changedPixels);
  }
}

TEST(PictureDiff, ScatteredChangesStayAFewBoxesThatHoldEveryChangedPixel) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint32_t seed;
    int every;  // one pixel in `every` changed, at random
  };
  // The shapes strain the grid in different ways: 17 pixels leave a second column one pixel wide,
  // and the single row of 1000 has 62 whole chunks and 8 pixels over.
  const Case cases[] = {
      {"a sprinkle", 300, 200, 2, 500},
      {"a dense rain", 300, 200, 3, 7},
      {"a tall narrow picture", 17, 900, 4, 60},
      {"one row", 1000, 1, 5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ComparedPicture before = Noise(c.width, c.height, c.seed);
    ComparedPicture after = before;
    // A seed of its own, so that the choice of pixels does not follow the picture's random values.
    std::mt19937 rng(c.seed + 100);
    uint64_t changed = 0;
    for (uint32_t& pixel : after.pixels) {
      if (rng() % uint32_t(c.every) == 0) {
        pixel ^= 0x800000;
        ++changed;
      }
    }
    const PictureDiff diff = ComparePictures(before, after, nullptr);
    EXPECT_EQ(diff.changedPixels, changed);
    // Fatal, because the checks below would have nothing to look at without boxes.
    ASSERT_FALSE(diff.areas.empty());
    EXPECT_LE(diff.areas.size(), kMaxChangedAreas);
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        if (before.At(x, y) == after.At(x, y)) continue;
        bool held = false;
        for (const ChangedArea& a : diff.areas) {
          held |= x >= a.box.left && x < a.box.right && y >= a.box.top && y < a.box.bottom;
        }
        ASSERT_TRUE(held) << x << "," << y;
      }
    }
    // No two boxes are left closer than the gap.
    for (size_t i = 0; i < diff.areas.size(); ++i) {
      for (size_t j = i + 1; j < diff.areas.size(); ++j) {
        const Rect& a = diff.areas[i].box;
        const Rect& b = diff.areas[j].box;
        const int64_t dx = int64_t{std::max(a.left, b.left)} - std::min(a.right, b.right);
        const int64_t dy = int64_t{std::max(a.top, b.top)} - std::min(a.bottom, b.bottom);
        // The larger distance is not raised to 0 here, so overlapping boxes give a negative number
        // and fail as well.
        EXPECT_GE(std::max(dx, dy), kChangedAreaGap);
      }
    }
  }
}

TEST(PictureDiff, IgnoredRectanglesAndSizeChangesLeavePixelsOut) {
  const ComparedPicture before = Noise(120, 80, 6);
  struct Case {
    const char* name;
    std::vector<Rect> changes;
    std::vector<Rect> ignore;
    uint64_t changedPixels;
  };
  // The change is 100 pixels. Ignoring x from 15 on leaves 5 columns of 10 rows, so 50. In the
  // doubled case the first rectangle leaves x from 15 to 20 and the second takes the rows above 15
  // from that, so 5 x 5 = 25 remain; the part both cover is left out only once.
  const Case cases[] = {
      {"a change wholly ignored", {{10, 10, 20, 20}}, {{5, 5, 30, 30}}, 0},
      {"half of it ignored", {{10, 10, 20, 20}}, {{15, 0, 120, 80}}, 50},
      {"ignored twice over", {{10, 10, 20, 20}}, {{10, 10, 15, 20}, {12, 10, 20, 15}}, 25},
      {"an ignored rectangle given backwards", {{10, 10, 20, 20}}, {{30, 30, 5, 5}}, 0},
      {"an ignored rectangle outside the picture", {{10, 10, 20, 20}}, {{500, 0, 600, 80}}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureDiff diff = ComparePictures(before, Changed(before, c.changes), nullptr, c.ignore);
    EXPECT_EQ(diff.changedPixels, c.changedPixels);
    EXPECT_EQ(diff.Same(), c.changedPixels == 0);
    // A rectangle wholly outside the common area must be dropped from the list, not kept as an
    // empty one.
    for (const Rect& r : diff.ignored) EXPECT_FALSE(IntersectRects(r, diff.CommonArea()).IsEmpty());
  }

  // A picture that grew to the right and shrank at the bottom: the common area is compared,
  // and what lies outside it in either picture is no changed pixel.
  ComparedPicture grown = Noise(150, 60, 7);
  for (int32_t y = 0; y < 60; ++y) {
    // Rows of the new picture are 150 pixels long, so the copy steps by 150. Columns 120 to 149
    // keep their noise and must not be counted.
    for (int32_t x = 0; x < 120; ++x) grown.pixels[size_t(y) * 150 + size_t(x)] = before.At(x, y);
  }
  // A difference in the lowest bit of one pixel, at x 40 and y 30, has to be enough.
  grown.pixels[size_t(30) * 150 + 40] ^= 1;
  const PictureDiff diff = ComparePictures(before, grown, nullptr);
  EXPECT_TRUE(diff.SizeChanged());
  EXPECT_FALSE(diff.Same());
  EXPECT_EQ(diff.CommonArea(), (Rect{0, 0, 120, 60}));
  EXPECT_EQ(diff.changedPixels, 1u);
  EXPECT_EQ(Boxes(diff), (std::vector<Rect>{{40, 30, 41, 31}}));

  // Unchanged pixels in pictures of different sizes: changed, with no box.
  ComparedPicture cut = Noise(120, 40, 8);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 120; ++x) cut.pixels[size_t(y) * 120 + size_t(x)] = before.At(x, y);
  }
  const PictureDiff shrunk = ComparePictures(before, cut, nullptr);
  // The size alone makes the pictures differ, although no pixel in the common area does.
  EXPECT_FALSE(shrunk.Same());
  EXPECT_EQ(shrunk.changedPixels, 0u);
  EXPECT_TRUE(shrunk.areas.empty());
}

TEST(PictureDiff, EachBoxIsNamedByTheDeepestControlThatHoldsIt) {
  const ControlMap map = SampleMap();
  const ComparedPicture before = Noise(203, 100, 9);
  struct Case {
    const char* name;
    Rect change;
    int32_t control;
    const char16_t* path;
  };
  // A control has to hold the whole box. The change from 55 to 65 crosses the edit's right edge at
  // 60 and falls back to the group, which ends at 110; the one from 100 to 125 leaves the group
  // and starts before the label at 120, so only the root holds it.
  const Case cases[] = {
      {"inside the edit", {25, 25, 30, 30}, 2, u"\"Proxy\":Button/\"\":Edit"},
      {"on the edit's edges", {20, 20, 60, 40}, 2, u"\"Proxy\":Button/\"\":Edit"},
      {"in the group, beside the edit", {70, 50, 80, 60}, 1, u"\"Proxy\":Button"},
      {"across the edit's edge", {55, 35, 65, 45}, 1, u"\"Proxy\":Button"},
      {"across the group and the label", {100, 12, 125, 20}, 0, u""},
      {"in the label", {130, 12, 140, 20}, 3, u"\"Port\":Static"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureDiff diff = ComparePictures(before, Changed(before, {c.change}), &map);
    // Fatal, since the lines below read the first area.
    ASSERT_EQ(diff.areas.size(), 1u);
    EXPECT_EQ(diff.areas[0].control, c.control);
    EXPECT_EQ(diff.areas[0].path, c.path);
    EXPECT_EQ(diff.areas[0].ids, map.entries[size_t(c.control)].ids);
  }
  // Without a map, or past every control of a smaller map, a box has no name.
  ControlMap small = map;
  // Keeps the root and the group, and the root is then cut to 100 x 50, so neither holds a change
  // that starts at x 150.
  small.entries.resize(2);
  small.entries[0].rect = Rect{0, 0, 100, 50};
  const ControlMap* const maps[] = {nullptr, &small};
  for (const ControlMap* m : maps) {
    const PictureDiff diff = ComparePictures(before, Changed(before, {{150, 60, 160, 70}}), m);
    ASSERT_EQ(diff.areas.size(), 1u);
    EXPECT_EQ(diff.areas[0].control, -1);
    EXPECT_TRUE(diff.areas[0].path.empty());
  }
}

TEST(PictureDiff, TheDiffPictureShowsChangesOverTheFadedOldPicture) {
  const ComparedPicture before = Noise(64, 48, 10);
  const ComparedPicture after = Changed(before, {{36, 20, 40, 22}, {0, 0, 3, 3}});
  const std::vector<Rect> ignore = {{40, 30, 60, 45}};
  const PictureDiff diff = ComparePictures(before, after, nullptr, ignore);
  // The changes are 33 pixels apart, so they stay two boxes, and the ignored rectangle touches
  // neither of them.
  ASSERT_EQ(diff.areas.size(), 2u);
  PackedDib block;
  ASSERT_TRUE(DrawDiffPicture(before, after, diff, block));
  ComparedPicture shown;
  ASSERT_TRUE(ComparedPictureFromDib(block, shown));
  ASSERT_EQ(shown.width, 64);
  ASSERT_EQ(shown.height, 48);
  // The red part is taken without a mask, so anything in the top byte fails the test too. The
  // floor of 192 is the darkest grey that fading gives, which sets faded pixels apart from the
  // hatch lines at 0xA0.
  auto isGrey = [](uint32_t p) {
    const uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = p >> 16;
    return r == g && g == b && r >= 192;
  };
  EXPECT_EQ(shown.At(37, 21), kDiffChangedColor);
  EXPECT_EQ(shown.At(1, 1), kDiffChangedColor);
  // The ring two pixels outside each box; at the picture's corner it is cut off.
  EXPECT_EQ(shown.At(34, 18), kDiffBoxColor);
  // The box from 36, 20 to 40, 22 has a ring that reaches 42 and 24, both exclusive, so this pixel
  // is one of its corners.
  EXPECT_EQ(shown.At(41, 22), kDiffBoxColor);
  EXPECT_EQ(shown.At(3, 0), kDiffBoxColor);
  // The box ends at row 3, so its ring takes rows 3 and 4.
  EXPECT_EQ(shown.At(2, 4), kDiffBoxColor);
  EXPECT_EQ(shown.At(2, 2), kDiffChangedColor);
  EXPECT_TRUE(isGrey(shown.At(10, 10)));
  EXPECT_TRUE(isGrey(shown.At(30, 40)));
  // A pixel of an ignored rectangle is either a hatch line or faded.
  EXPECT_EQ(shown.At(41, 31), 0xA0A0A0u);
  // Hatching follows x + y modulo 8, where 0 and 1 are lines: 41 + 31 = 72 gives 0, a line, and 44
  // + 30 = 74 gives 2, the first faded pixel after one.
  EXPECT_TRUE(isGrey(shown.At(44, 30)));
  // Darker old pixels stay darker when faded.
  ComparedPicture flat{2, 1, {0x000000, 0xFFFFFF}};
  // Equal pictures give a diff without boxes, which can still be drawn. Black fades to 192 and
  // white to 255.
  const PictureDiff none = ComparePictures(flat, flat, nullptr);
  ASSERT_TRUE(DrawDiffPicture(flat, flat, none, block));
  ASSERT_TRUE(ComparedPictureFromDib(block, shown));
  EXPECT_LT(shown.At(0, 0) & 0xFF, shown.At(1, 0) & 0xFF);

  // Pictures that are not the ones compared, or share no area, are refused.
  EXPECT_FALSE(DrawDiffPicture(after, Noise(10, 10, 1), diff, block));
  // The block still held the picture drawn before, so this shows that a refusal empties it.
  EXPECT_TRUE(block.empty());
  const ComparedPicture empty;
  EXPECT_FALSE(DrawDiffPicture(empty, after, ComparePictures(empty, after, nullptr), block));
}

TEST(PictureDiff, PastTheMostBoxesTheClosestAreMergedFirst) {
  const ComparedPicture before = Noise(2000, 40, 11);
  // Ten dots 200 pixels apart, but the sixth 50 pixels after the fifth and the ninth 60 after
  // the eighth: two merges leave eight boxes.
  std::vector<Rect> dots;
  // The close pairs lie 851 - 801 = 50 and 1461 - 1401 = 60 pixels apart. Both are beyond the gap
  // of 16, so only the limit of eight boxes can join them.
  for (int32_t i = 0; i < 10; ++i) {
    int32_t x = 200 * i;
    if (i == 5) x = 200 * 4 + 51;
    if (i == 8) x = 200 * 7 + 61;
    dots.push_back({x, 20, x + 1, 21});
  }
  const PictureDiff diff = ComparePictures(before, Changed(before, dots), nullptr);
  std::vector<Rect> expected;
  for (int32_t i = 0; i < 10; ++i) {
    // Dots 5 and 8 have no box of their own; the dot before each takes it in.
    if (i == 5 || i == 8) continue;
    Rect box = dots[size_t(i)];
    // The first joined box runs from 800 to 852.
    if (i == 4 || i == 7) box.right = dots[size_t(i) + 1].right;
    expected.push_back(box);
  }
  EXPECT_EQ(Boxes(diff), expected);
  // Joining boxes takes in unchanged pixels between them, but these must not raise the count.
  EXPECT_EQ(diff.changedPixels, 10u);
}
