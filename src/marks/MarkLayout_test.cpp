/*
 * Checks how number badges get their widths, their labels and their places in a picture. The
 * PlaceBadges tests build their badges by hand with BadgeOn, so they need no marks, and read back
 * shown, place and covers. The LayOutMarks tests go from marks to placed badges in one call.
 * ExpectNoneCovers holds the rule that the crowded scenes share: a badge may lie on an earlier one
 * only when its covers flag says so.
 */
#include "marks/MarkLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "marks/MarkTestPictures.h"

namespace {

// Fills in just what placing reads: the target rectangle, the corner and the size. The width is
// worked out from b.label, because the parameter has already been moved from at that point.
Badge BadgeOn(Rect target, BadgeCorner corner, int32_t size = 22, std::string label = "1") {
  Badge b;
  b.label = std::move(label);
  b.target.rect = target;
  b.corner = corner;
  b.height = size;
  b.width = BadgeWidth(b.label, size);
  return b;
}

bool Inside(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Meet(const Rect& a, const Rect& b) {
  return !IntersectRects(a, b).IsEmpty();
}

// The later badge of a pair has to carry the flag. If badges 0 and 3 overlap, covers on badge 3
// excuses the pair, while covers on badge 0 alone does not. Hidden badges are left out, as their
// place means nothing.
void ExpectNoneCovers(const std::vector<Badge>& badges) {
  for (size_t i = 0; i < badges.size(); ++i) {
    for (size_t j = i + 1; j < badges.size(); ++j) {
      if (!badges[i].shown || !badges[j].shown || badges[j].covers) continue;
      EXPECT_FALSE(Meet(badges[i].place, badges[j].place)) << "badges " << i << " and " << j;
    }
  }
}

}  // namespace

TEST(BadgeWidth, RoundForShortLabelsLongerForWideOnes) {
  // Both ends of the size range are included, since rounding the cell size matters most for the
  // smallest badge.
  for (int32_t size : {kMinBadgeSize, 16, 22, 40, kMaxBadgeSize}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(BadgeWidth("1", size), size);
    const int32_t cell = BadgeCellSize(size);
    EXPECT_GE(cell, 1);
    EXPECT_LE(7 * cell, size) << "the glyphs fit the badge's height";
    int32_t previous = 0;
    for (const char* label : {"1", "12", "123"}) {
      const int32_t width = BadgeWidth(label, size);
      // The text takes six cells for each character less one at the end: 5, 11 and 17 cells for
      // the three labels.
      const int32_t text = int32_t((6 * std::strlen(label) - 1)) * cell;
      EXPECT_GE(width, size);
      EXPECT_GT(width, text) << label << ": the label needs room beside it";
      // A longer label may keep the same width but must not get a smaller one. The first round
      // compares with 0 and so passes by itself.
      EXPECT_GE(width, previous);
      previous = width;
    }
  }
}

TEST(NumberBadges, CountUpInTheOrderGivenFromTheStart) {
  Mark two = MarkOn(MarkKind::kNumber, {{0, 0, 10, 10}, {20, 0, 30, 10}});
  two.targets[0].control = 4;
  two.targets[1].control = 7;
  Mark lettered = MarkOn(MarkKind::kNumber, {{0, 20, 10, 30}, {20, 20, 30, 30}});
  lettered.label = "A";
  const Mark frame = MarkOn(MarkKind::kFrame, {{0, 0, 5, 5}});
  Mark broken = MarkOn(MarkKind::kNumber, {{0, 40, 10, 50}});
  broken.size = 1;  // refused by CheckMark: no badge, no number
  const Mark one = MarkOn(MarkKind::kNumber, {{40, 40, 50, 50}});
  const Mark none = MarkOn(MarkKind::kNumber, {});

  struct Case {
    const char* name;
    std::vector<Mark> marks;
    int32_t start;
    bool ok;
    std::vector<std::string> labels;
    int32_t next;
  };
  // The next number is the start plus the count of targets that took a number: three of them from
  // 4 give 4, 5, 6 and then 7. Lettered targets add nothing to it. The limit applies to the
  // numbers handed out, not to the start: two targets from 999 would need 1000 and are refused,
  // while a start of 5000 passes when no target takes a number.
  const Case cases[] = {
      {"from one", {two, frame, one}, 1, true, {"1", "2", "3"}, 4},
      {"a procedure goes on", {two, one}, 4, true, {"4", "5", "6"}, 7},
      {"labels take no number", {two, lettered, one}, 1, true, {"1", "2", "A", "A", "3"}, 4},
      {"invalid and empty marks are skipped", {broken, none, one}, 9, true, {"9"}, 10},
      {"from zero", {one}, 0, true, {"0"}, 1},
      {"nothing to number", {frame}, 5, true, {}, 5},
      {"the last three-digit number", {one}, kMaxBadgeNumber, true, {"999"}, 1000},
      {"past three digits", {two}, kMaxBadgeNumber, false, {}, 0},
      {"a label past three digits is fine", {lettered}, 5000, true, {"A", "A"}, 5000},
      {"negative start", {one}, -1, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list begins with one leftover badge, so the comparison of labels also proves that old
    // contents are dropped, on a refusal as well as on success.
    std::vector<Badge> badges(1);
    int32_t next = -7;
    ASSERT_EQ(NumberBadges(c.marks, c.start, badges, next), c.ok);
    std::vector<std::string> labels;
    for (const Badge& b : badges) labels.push_back(b.label);
    EXPECT_EQ(labels, c.labels);
    // After a refusal the next number is not compared, so the 0 in those rows is only a filler.
    if (c.ok) {
      EXPECT_EQ(next, c.next);
    }
  }
  // Each badge remembers its mark and target.
  std::vector<Badge> badges;
  int32_t next = 0;
  ASSERT_TRUE(NumberBadges({frame, two}, 1, badges, next));
  ASSERT_EQ(badges.size(), 2u);
  // The index counts all marks given, not just the numbered ones: the frame is mark 0 and gets no
  // badge, so the first badge belongs to mark 1.
  EXPECT_EQ(badges[0].mark, 1u);
  EXPECT_EQ(badges[1].target, two.targets[1]);
  EXPECT_EQ(badges[1].height, two.size);
  EXPECT_EQ(badges[1].width, BadgeWidth("2", two.size));
}

TEST(PlaceBadges, OutsideTheAskedCornerWhereItFitsElseInside) {
  // A 400 x 300 picture, badges 22 x 22, the margin 2.
  const int32_t m = kBadgeMargin, s = 22;
  struct Case {
    const char* name;
    Rect control;
    BadgeCorner corner;
    Point expected;  // the badge's top-left corner
    bool outside;
  };
  // The places are tried in the order beside, above or below, then inside. For a control at x 100
  // the badge beside it starts at 100 - 2 - 22 = 76 and lines up with the control's top or bottom.
  // At the picture's left edge that would be -24, so the badge goes above, to y 100 - 24 = 76, or
  // below, to y 150 + 2 = 152. In a corner of the picture both fail and it moves inside by the
  // margin.
  const Case cases[] = {
      {"top left: beside", {100, 100, 200, 150}, BadgeCorner::kTopLeft, {100 - m - s, 100}, true},
      {"top right: beside", {100, 100, 200, 150}, BadgeCorner::kTopRight, {200 + m, 100}, true},
      {"bottom left: beside",
       {100, 100, 200, 150},
       BadgeCorner::kBottomLeft,
       {100 - m - s, 150 - s},
       true},
      {"bottom right: beside",
       {100, 100, 200, 150},
       BadgeCorner::kBottomRight,
       {200 + m, 150 - s},
       true},
      {"left edge: above", {0, 100, 100, 150}, BadgeCorner::kTopLeft, {0, 100 - m - s}, true},
      {"right edge: above",
       {300, 100, 400, 150},
       BadgeCorner::kTopRight,
       {400 - s, 100 - m - s},
       true},
      {"left edge: below", {0, 100, 100, 150}, BadgeCorner::kBottomLeft, {0, 150 + m}, true},
      {"right edge, bottom corner: below",
       {300, 100, 400, 150},
       BadgeCorner::kBottomRight,
       {400 - s, 150 + m},
       true},
      {"top-left corner of the picture: inside",
       {0, 0, 100, 50},
       BadgeCorner::kTopLeft,
       {m, m},
       false},
      {"top-right corner: inside",
       {300, 0, 400, 50},
       BadgeCorner::kTopRight,
       {400 - m - s, m},
       false},
      {"bottom-left corner: inside",
       {0, 250, 100, 300},
       BadgeCorner::kBottomLeft,
       {m, 300 - m - s},
       false},
      {"bottom-right corner: inside",
       {300, 250, 400, 300},
       BadgeCorner::kBottomRight,
       {400 - m - s, 300 - m - s},
       false},
      {"whole picture: inside", {0, 0, 400, 300}, BadgeCorner::kTopLeft, {m, m}, false},
      {"control reaching past the left edge: its visible part",
       {-50, 100, 30, 150},
       BadgeCorner::kTopLeft,
       {0, 100 - m - s},
       true},
      {"control reaching past the top: beside its visible part",
       {100, -40, 200, 30},
       BadgeCorner::kTopLeft,
       {100 - m - s, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Badge> badges{BadgeOn(c.control, c.corner)};
    PlaceBadges(badges, 400, 300);
    const Badge& b = badges[0];
    ASSERT_TRUE(b.shown);
    EXPECT_FALSE(b.covers);
    // The extra parentheses keep the macro from reading the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ((Point{b.place.left, b.place.top}), c.expected);
    EXPECT_EQ(b.place.Width(), s);
    EXPECT_EQ(b.place.Height(), s);
    EXPECT_TRUE(Inside(Rect{0, 0, 400, 300}, b.place));
    // Placing works from the part of the control that lies in the picture. {-50, 100, 30, 150}
    // counts as {0, 100, 30, 150}, which leaves no room at its left and sends the badge above, to
    // (0, 76).
    const Rect visible = IntersectRects(c.control, Rect{0, 0, 400, 300});
    EXPECT_EQ(Meet(b.place, visible), !c.outside);
    if (!c.outside) {
      EXPECT_TRUE(Inside(visible, b.place));
    }
  }
}

TEST(PlaceBadges, ClipsWhenThePictureHasNoRoomAndSkipsControlsOutsideIt) {
  struct Case {
    const char* name;
    int32_t width, height;
    Rect control;
    bool shown;
    Rect expected;
  };
  const int32_t m = kBadgeMargin;
  // A badge is never shrunk to fit: in a 15 x 15 picture it still spans 2 to 24 and hangs over the
  // edge. Right and bottom are exclusive, so a control that ends at x 0 or starts at y 300 has no
  // pixel in the picture and gets no badge.
  const Case cases[] = {
      {"picture smaller than a badge", 15, 15, {0, 0, 15, 15}, true, {m, m, m + 22, m + 22}},
      {"a sliver of a picture", 400, 10, {0, 0, 400, 10}, true, {m, m, m + 22, m + 22}},
      {"control left of the picture", 400, 300, {-100, 0, 0, 50}, false, {}},
      {"control below the picture", 400, 300, {0, 300, 50, 350}, false, {}},
      {"empty control", 400, 300, {10, 10, 10, 40}, false, {}},
      {"empty picture", 0, 0, {0, 0, 10, 10}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Badge> badges{BadgeOn(c.control, BadgeCorner::kTopLeft)};
    PlaceBadges(badges, c.width, c.height);
    EXPECT_EQ(badges[0].shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(badges[0].place, c.expected);
      // The flag speaks of other badges only; being cut off by the picture's edge does not set it.
      EXPECT_FALSE(badges[0].covers);
    }
  }
}

TEST(PlaceBadges, NeverCoversAnotherBadge) {
  const int32_t m = kBadgeMargin, s = 22;
  // Two rows of controls closer than a badge is high: the second's beside place is taken.
  std::vector<Badge> rows{BadgeOn({100, 100, 200, 110}, BadgeCorner::kTopLeft),
                          BadgeOn({100, 112, 200, 122}, BadgeCorner::kTopLeft)};
  PlaceBadges(rows, 400, 300);
  EXPECT_EQ((Point{rows[0].place.left, rows[0].place.top}), (Point{100 - m - s, 100}));
  // Beside its control the second badge would span y 112 to 134 and meet the first, which spans
  // 100 to 122. Above, it spans 88 to 110, starting at x 100, and is clear of it. It then lies on
  // the first row's control, which is allowed: only badges are kept apart here.
  EXPECT_EQ((Point{rows[1].place.left, rows[1].place.top}), (Point{100, 112 - m - s}));
  ExpectNoneCovers(rows);

  // Several badges on one control, at each corner and size: each finds its own place, the
  // outside places first.
  for (BadgeCorner corner : {BadgeCorner::kTopLeft, BadgeCorner::kTopRight,
                             BadgeCorner::kBottomLeft, BadgeCorner::kBottomRight}) {
    // The second control, 10 x 6, is smaller than a badge, so there is no room inside it and the
    // places around it have to serve.
    for (const Rect control : {Rect{150, 120, 250, 160}, Rect{190, 140, 200, 146}}) {
      SCOPED_TRACE(testing::Message()
                   << "corner " << int(corner) << " control width " << control.Width());
      std::vector<Badge> badges;
      for (const char* label : {"1", "2", "3", "12", "ABC", "4"}) {
        badges.push_back(BadgeOn(control, corner, 22, label));
      }
      PlaceBadges(badges, 400, 300);
      for (const Badge& b : badges) {
        EXPECT_TRUE(b.shown);
        EXPECT_FALSE(b.covers);
        EXPECT_TRUE(Inside(Rect{0, 0, 400, 300}, b.place));
      }
      // Both controls stand far from the picture's edges, so at each corner the place beside and
      // the one above or below are free for the first two badges.
      EXPECT_FALSE(Meet(badges[0].place, control)) << "the first one outside";
      EXPECT_FALSE(Meet(badges[1].place, control)) << "the second one outside too";
      ExpectNoneCovers(badges);
    }
  }
}

TEST(PlaceBadges, RandomScenesKeepEveryFreeBadgeClearOfTheOthers) {
  // The fixed seed makes a failing scene come back on each run of the same build.
  std::mt19937 rng(2028);
  for (int scene = 0; scene < 200; ++scene) {
    const int32_t width = 20 + int32_t(rng() % 300), height = 20 + int32_t(rng() % 200);
    std::vector<Badge> badges;
    const int count = 1 + int(rng() % 30);
    for (int i = 0; i < count; ++i) {
      // Controls start up to 20 pixels outside the picture on either side, so some are cut by its
      // edge and some lie wholly outside.
      const int32_t x = int32_t(rng() % uint32_t(width + 40)) - 20;
      const int32_t y = int32_t(rng() % uint32_t(height + 40)) - 20;
      // At least one pixel wide and high, so no control is empty and whether its badge is shown
      // depends on its position alone.
      const Rect control{x, y, x + 1 + int32_t(rng() % 80), y + 1 + int32_t(rng() % 40)};
      // About half the labels have a single digit; the others run up to 999, which mixes narrow
      // and wide badges.
      const std::string label = std::to_string(rng() % (rng() % 2 ? 10 : 1000));
      // The cast relies on the four corners having the values 0 to 3.
      badges.push_back(
          BadgeOn(control, BadgeCorner(rng() % 4), kMinBadgeSize + int32_t(rng() % 20), label));
    }
    SCOPED_TRACE(testing::Message() << "scene " << scene);
    PlaceBadges(badges, width, height);
    for (const Badge& b : badges) {
      const bool visible = !IntersectRects(b.target.rect, Rect{0, 0, width, height}).IsEmpty();
      EXPECT_EQ(b.shown, visible);
      if (!b.shown) continue;
      EXPECT_EQ(b.place.Width(), b.width);
      EXPECT_EQ(b.place.Height(), b.height);
      // Only an overlap with the picture is asked for, not a place wholly inside: the picture may
      // be as small as 20 pixels and has to take up to 30 badges.
      EXPECT_TRUE(Meet(b.place, Rect{0, 0, width, height})) << "a shown badge is in the picture";
    }
    ExpectNoneCovers(badges);
  }
}

TEST(PlaceBadges, ACrowdedPictureSaysWhichBadgesCoverOthers) {
  // Room for one badge only: the rest are still shown, clipped or flagged.
  std::vector<Badge> badges;
  // One 22 x 22 badge fits at (2, 2) and ends exactly at 24. A second one cannot lie wholly in the
  // picture without meeting it.
  for (int i = 0; i < 8; ++i) badges.push_back(BadgeOn({0, 0, 24, 24}, BadgeCorner::kTopLeft));
  PlaceBadges(badges, 24, 24);
  int covering = 0;
  for (const Badge& b : badges) {
    EXPECT_TRUE(b.shown);
    EXPECT_TRUE(Meet(b.place, Rect{0, 0, 24, 24}));
    covering += b.covers ? 1 : 0;
  }
  EXPECT_FALSE(badges[0].covers);
  // How many badges are flagged is left open, since one that hangs over the edge may still be
  // clear of the others.
  EXPECT_GT(covering, 0);
  ExpectNoneCovers(badges);
}

TEST(LayOutMarks, NumbersAndPlacesTogether) {
  const std::vector<Mark> marks{MarkOn(MarkKind::kNumber, {{100, 100, 200, 150}}),
                                MarkOn(MarkKind::kFrame, {{0, 0, 5, 5}}),
                                MarkOn(MarkKind::kNumber, {{100, 200, 200, 250}})};
  MarkLayout layout;
  ASSERT_TRUE(LayOutMarks(marks, 400, 300, 3, layout));
  ASSERT_EQ(layout.badges.size(), 2u);
  EXPECT_EQ(layout.badges[0].label, "3");
  EXPECT_EQ(layout.badges[1].label, "4");
  EXPECT_EQ(layout.nextNumber, 5);
  EXPECT_TRUE(layout.badges[1].shown);
  // The layout still holds the two badges of the call before, so this also shows that a refused
  // start empties the list.
  EXPECT_FALSE(LayOutMarks(marks, 400, 300, -2, layout));
  EXPECT_TRUE(layout.badges.empty());
}

TEST(LayOutMarks, ABadgeKeepsClearOfTheFrameOnItsControl) {
  const Rect control{100, 100, 200, 150};
  Mark frame = MarkOn(MarkKind::kFrame, {control});
  frame.gap = 3;
  frame.width = 4;
  // This frame is present in both layouts, so a shift between them can come only from the frame on
  // the badge's own control.
  const Mark elsewhere = MarkOn(MarkKind::kFrame, {{10, 10, 20, 20}});
  for (BadgeCorner corner : {BadgeCorner::kTopLeft, BadgeCorner::kBottomRight}) {
    SCOPED_TRACE(int(corner));
    Mark number = MarkOn(MarkKind::kNumber, {control});
    number.corner = corner;
    MarkLayout plain, framed;
    ASSERT_TRUE(LayOutMarks({number, elsewhere}, 400, 300, 1, plain));
    // The number comes before the frame in the list, so the layout has to look at later marks as
    // well to keep clear of it.
    ASSERT_TRUE(LayOutMarks({number, frame, elsewhere}, 400, 300, 1, framed));
    // The outer edge of the frame: the control grown by gap and width, 3 + 4 = 7, on each side.
    const Rect line{93, 93, 207, 157};
    EXPECT_TRUE(Meet(plain.badges[0].place, line)) << "without the frame it sits closer";
    EXPECT_FALSE(Meet(framed.badges[0].place, line));
    // The badge is placed as if the control were the framed rectangle. At the top left it moves
    // from (76, 100) to (93 - 24, 93) = (69, 93); at the bottom right it moves from (202, 128) to
    // (209, 135).
    const int32_t shift = corner == BadgeCorner::kTopLeft ? -7 : 7;
    EXPECT_EQ(framed.badges[0].place, OffsetRectBy(plain.badges[0].place, shift, shift));
  }
}
