/*
 * Draws marks into small pictures and compares the result pixel by pixel with colours the tests
 * work out for themselves, from rectangles, block means and glyph bits. Pictures are plain or
 * random from a fixed seed, so a failure repeats. Drawing changes the picture it is given, so a
 * test that needs the earlier pixels keeps a copy or a second picture. The first tests take one
 * kind of mark at a time; the later ones compare whole pictures that must agree after a change of
 * format, a move, a mirroring or a widening to 24 bits.
 */
#include "marks/MarkDrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "image/ColorConvert.h"
#include "image/Transform.h"
#include "marks/MarkFont.h"
#include "marks/MarkTestPictures.h"

namespace {

constexpr MarkColor kPaper{240, 240, 240};

// Right and bottom edges are exclusive, as in the clipping the tests expect: a rectangle from 5 to
// 15 holds columns 5 to 14.
bool In(const Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct Format {
  const char* name;
  int bits;
  bool topDown;
};
// Both depths that are drawn in place, each in both row orders, so that a mix-up of rows or of
// bytes per pixel shows up in at least one of them.
constexpr Format kFormats[] = {{"24 bits bottom-up", 24, false},
                               {"24 bits top-down", 24, true},
                               {"32 bits bottom-up", 32, false},
                               {"32 bits top-down", 32, true}};

}  // namespace

// Takes the frame as an outer rectangle minus an inner one. For the control {10, 8, 30, 20} with
// width 3 and gap 2 the inner one is {8, 6, 32, 22} and the outer one {5, 3, 35, 25}, so on a
// middle row columns 5 to 7 are line while 8 and 9 stay paper.
TEST(DrawMarks, FrameIsTheRingBetweenGapAndGapPlusWidth) {
  struct Case {
    const char* name;
    Rect control;
    int32_t width, gap;
  };
  // The frame around the whole picture has its ring entirely outside, so there every pixel must
  // stay paper. The two corner cases leave only the part of the ring that falls inside.
  const Case cases[] = {
      {"inside the picture", {10, 8, 30, 20}, 3, 2},
      {"no gap, thin", {10, 8, 30, 20}, 1, 0},
      {"over the top-left corner", {-4, -6, 8, 5}, 2, 1},
      {"over the bottom-right corner", {30, 22, 60, 50}, 4, 3},
      {"around the whole picture", {0, 0, 40, 30}, 2, 0},
      {"given right to left", {30, 20, 10, 8}, 3, 2},
  };
  for (const Format& f : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
      PackedDib picture = MarkTestPicture(40, 30, f.bits, f.topDown, kPaper);
      Mark frame = MarkOn(MarkKind::kFrame, {c.control});
      frame.width = c.width;
      frame.gap = c.gap;
      ASSERT_TRUE(DrawMarks(picture, {frame}));
      // One case gives its corners swapped; the expected ring is built from the ordered rectangle,
      // since growing {30, 20, 10, 8} as it stands would move its edges the wrong way.
      const Rect r = NormalizeRect(c.control);
      const Rect inner{r.left - c.gap, r.top - c.gap, r.right + c.gap, r.bottom + c.gap};
      const Rect outer{inner.left - c.width, inner.top - c.width, inner.right + c.width,
                       inner.bottom + c.width};
      for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
          const bool line = In(outer, x, y) && !In(inner, x, y);
          ASSERT_EQ(ColorAt(picture, x, y), line ? frame.color : kPaper) << x << "," << y;
        }
      }
    }
  }
}

// Expects one dimming for the whole mark, not one for each region: with two regions at 50 per
// cent, red 200 outside both must become 100, where dimming region by region would give 50.
TEST(DrawMarks, SpotlightDimsEverythingOutsideItsRegionsOnce) {
  struct Case {
    const char* name;
    std::vector<Rect> regions;
    int32_t dim;
    bool grey;
    MarkColor outside;  // what (200, 100, 50) becomes outside the regions
  };
  // The expected values are rounded to the nearest: at 75 per cent blue 50 keeps a quarter, 12.5,
  // and becomes 13. Grey comes before or together with the dimming: 116 alone, 58 at 50 per cent.
  const Case cases[] = {
      {"half", {{5, 5, 15, 12}}, 50, false, {100, 50, 25}},
      {"two overlapping regions are one light",
       {{5, 5, 15, 12}, {10, 8, 25, 20}},
       50,
       false,
       {100, 50, 25}},
      {"three apart, one on the edge",
       {{0, 0, 4, 4}, {20, 3, 40, 9}, {8, 15, 12, 30}},
       75,
       false,
       {50, 25, 13}},
      {"no dimming", {{5, 5, 15, 12}}, 0, false, {200, 100, 50}},
      {"all dark", {{5, 5, 15, 12}}, 100, false, {0, 0, 0}},
      {"grey", {{5, 5, 15, 12}}, 0, true, {116, 116, 116}},
      {"grey and dimmed", {{5, 5, 15, 12}, {2, 2, 6, 6}}, 50, true, {58, 58, 58}},
      {"region outside the picture: all dimmed", {{50, 50, 60, 60}}, 50, false, {100, 50, 25}},
  };
  for (const Format& f : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
      // Three different channel values, so that swapped channels or a grey that is not applied
      // cannot pass unnoticed.
      const MarkColor colour{200, 100, 50};
      PackedDib picture = MarkTestPicture(40, 30, f.bits, f.topDown, colour);
      Mark spot = MarkOn(MarkKind::kSpotlight, c.regions);
      spot.dim = c.dim;
      spot.grey = c.grey;
      ASSERT_TRUE(DrawMarks(picture, {spot}));
      for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
          bool lit = false;
          // A pixel is lit when at least one region holds it, so overlaps count once and a region
          // beyond the picture lights nothing.
          for (const Rect& r : c.regions) lit = lit || In(r, x, y);
          ASSERT_EQ(ColorAt(picture, x, y), lit ? colour : c.outside) << x << "," << y;
        }
      }
    }
  }
}

// Checks both sides of the area's border: pixels outside must keep their exact colour, and pixels
// inside must be the fill colour or the rounded mean of their block.
TEST(DrawMarks, RedactionFillsOrPixelatesExactlyItsArea) {
  struct Case {
    const char* name;
    Rect area;
    RedactStyle style;
    int32_t block;
  };
  const Case cases[] = {
      {"fill", {6, 4, 20, 11}, RedactStyle::kFill, 8},
      {"fill past the edge", {30, -5, 50, 6}, RedactStyle::kFill, 8},
      {"pixelate, whole blocks", {4, 4, 20, 12}, RedactStyle::kPixelate, 4},
      {"pixelate, part blocks", {3, 5, 22, 16}, RedactStyle::kPixelate, 5},
      {"pixelate past the top-left", {-7, -3, 9, 8}, RedactStyle::kPixelate, 6},
      {"pixelate past the bottom-right", {33, 25, 52, 39}, RedactStyle::kPixelate, 4},
      {"pixelate, block larger than the area", {10, 10, 13, 12}, RedactStyle::kPixelate, 16},
  };
  for (const Format& f : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
      // Seeded anew for each case, so that a case sees the same random values whichever cases run
      // before it.
      std::mt19937 rng(11);
      const PackedDib original = MarkTestPicture(40, 30, f.bits, f.topDown, {}, &rng);
      // The means have to come from pixels that are not yet redacted, so the drawing goes into a
      // copy.
      PackedDib picture = CopyOf(original);
      Mark redact = MarkOn(MarkKind::kRedact, {c.area});
      redact.style = c.style;
      redact.block = c.block;
      redact.color = MarkColor{1, 2, 3};
      ASSERT_TRUE(DrawMarks(picture, {redact}));
      const Rect visible = IntersectRects(c.area, Rect{0, 0, 40, 30});
      for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
          if (!In(visible, x, y)) {
            ASSERT_EQ(ColorAt(picture, x, y), ColorAt(original, x, y)) << x << "," << y;
            continue;
          }
          if (c.style == RedactStyle::kFill) {
            ASSERT_EQ(ColorAt(picture, x, y), redact.color) << x << "," << y;
            continue;
          }
          // The mean of the pixel's block: blocks start at the area's corner and end at the
          // area's and the picture's edges.
          const int64_t bx = c.area.left + (x - c.area.left) / c.block * c.block;
          // The grid hangs on the area's own corner even when that lies outside the picture. For
          // the area {-7, -3, 9, 8} and blocks of 6, pixel (0, 0) gives bx = -7 + 7 / 6 * 6 = -1
          // and by = -3, so its block is cut from {-1, -3, 5, 3} to {0, 0, 5, 3}. The division
          // never sees a negative number, because x and y are inside the visible part.
          const int64_t by = c.area.top + (y - c.area.top) / c.block * c.block;
          const Rect block = IntersectRects(
              Rect{int32_t(bx), int32_t(by), int32_t(bx + c.block), int32_t(by + c.block)},
              visible);
          // The count cannot stay zero: the block holds at least the pixel (x, y) it was found
          // from.
          uint64_t sum[3] = {0, 0, 0}, count = 0;
          for (int32_t v = block.top; v < block.bottom; ++v) {
            for (int32_t u = block.left; u < block.right; ++u, ++count) {
              const MarkColor o = ColorAt(original, u, v);
              sum[0] += o.red;
              sum[1] += o.green;
              sum[2] += o.blue;
            }
          }
          // Adding half the count rounds to the nearest: a sum of 100 over 15 pixels is (100 + 7)
          // / 15 = 7, where plain division would give 6.
          const MarkColor mean{uint8_t((sum[0] + count / 2) / count),
                               uint8_t((sum[1] + count / 2) / count),
                               uint8_t((sum[2] + count / 2) / count)};
          ASSERT_EQ(ColorAt(picture, x, y), mean) << x << "," << y;
        }
      }
    }
  }
}

// Looks at three zones in turn: outside the badge's box nothing changes, inside the glyph's box
// each pixel follows the font's bits exactly, and in between the disc and rim colours are counted,
// because smoothed pixels there have no single expected value.
TEST(DrawMarks, BadgeIsADiscWithARimAndItsLabelInside) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    PackedDib picture = MarkTestPicture(80, 60, f.bits, f.topDown, kPaper);
    const Mark number = MarkOn(MarkKind::kNumber, {{40, 20, 70, 40}});
    MarkLayout layout;
    ASSERT_TRUE(LayOutMarks({number}, 80, 60, 7, layout));
    ASSERT_TRUE(DrawMarks(picture, {number}, layout));
    const Rect place = layout.badges[0].place;
    ASSERT_EQ(place.Width(), 22);
    // The label is centred: "7" is 5 x 7 cells of 2 x 2 pixels.
    const int32_t cell = BadgeCellSize(22);
    ASSERT_EQ(cell, 2);
    // The glyph is 10 by 14 pixels in a box of 22 by 22, which leaves (22 - 10) / 2 = 6 on the
    // left and (22 - 14) / 2 = 4 at the top.
    const Rect glyph{place.left + 6, place.top + 4, place.left + 16, place.top + 18};
    int text = 0, fill = 0, rim = 0;
    for (int32_t y = 0; y < 60; ++y) {
      for (int32_t x = 0; x < 80; ++x) {
        const MarkColor c = ColorAt(picture, x, y);
        if (!In(place, x, y)) {
          ASSERT_EQ(c, kPaper) << "outside the badge at " << x << "," << y;
        } else if (In(glyph, x, y)) {
          const int32_t column = (x - glyph.left) / cell, row = (y - glyph.top) / cell;
          // Bit 4 is the leftmost cell, so column 0 shifts by 4 and column 4 by 0.
          const bool set = (MarkGlyph('7')[row] >> (4 - column) & 1) != 0;
          ASSERT_EQ(c, set ? number.textColor : number.color) << x << "," << y;
          text += set;
          fill += !set;
        } else {
          // A blended edge pixel equals neither colour and is counted in neither sum.
          fill += c == number.color;
          rim += c == number.ringColor;
        }
      }
    }
    // The box's corners lie outside the disc.
    EXPECT_EQ(ColorAt(picture, place.left, place.top), kPaper);
    EXPECT_EQ(ColorAt(picture, place.right - 1, place.bottom - 1), kPaper);
    // The 7 has 11 cells set, each 2 by 2 pixels, so 44 pixels of text. The other 24 cells give 96
    // pixels of fill, so the bound of 150 below also needs fill outside the glyph's box.
    EXPECT_EQ(text, 11 * cell * cell);
    EXPECT_GT(fill, 150);
    EXPECT_GT(rim, 40);
  }
}

// Draws one set of marks on the same colours stored in different ways, then on a larger picture
// with everything shifted, and expects equal pixels each time.
TEST(DrawMarks, SameMarksGiveTheSamePixelsInEveryLayoutAndPlace) {
  std::mt19937 rng(5);
  const PackedDib base = MarkTestPicture(90, 70, 24, false, {}, &rng);
  std::vector<Mark> marks{MarkOn(MarkKind::kSpotlight, {{10, 10, 50, 40}, {40, 30, 80, 60}}),
                          MarkOn(MarkKind::kRedact, {{55, 5, 85, 20}}),
                          MarkOn(MarkKind::kFrame, {{10, 10, 50, 40}}),
                          MarkOn(MarkKind::kNumber, {{10, 10, 50, 40}, {40, 30, 80, 60}})};
  marks[0].grey = true;
  PackedDib reference = CopyOf(base);
  ASSERT_TRUE(DrawMarks(reference, marks));
  const std::vector<MarkColor> expected = ColorsOf(reference);

  // The same picture as 32 bits, either row order, and with BI_BITFIELDS 8-8-8 masks.
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    PackedDib picture = MarkTestPicture(90, 70, f.bits, f.topDown, {});
    for (int32_t y = 0; y < 70; ++y) {
      for (int32_t x = 0; x < 90; ++x) {
        DibLayout l;
        ASSERT_TRUE(DibLayoutOf(picture, l));
        const MarkColor c = ColorAt(base, x, y);
        // MemoryRowOf turns a row counted from the top into its place in memory, so one loop fills
        // both row orders. Pixels are stored as blue, green, red; the fourth byte of a 32-bit
        // pixel is left as it was.
        uint8_t* p = picture.data() + l.pixelOffset + l.MemoryRowOf(uint32_t(y)) * l.rowBytes +
                     size_t(x) * size_t(f.bits / 8);
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
      }
    }
    ASSERT_TRUE(DrawMarks(picture, marks));
    EXPECT_EQ(ColorsOf(picture), expected);
  }
  // Moved by whole pixels, the marks draw the same pixels moved. The badge rule keeps a
  // badge's place relative to its control as long as the picture's edges do not get in
  // the way, so the larger picture has the same picture in its middle.
  const int32_t dx = 13, dy = 9;
  // A margin on all sides keeps the shifted marks as far from the edges as before or farther. It
  // is top-down, which lets the copy below use y + dy directly as the memory row.
  PackedDib larger = MarkTestPicture(90 + 2 * dx, 70 + 2 * dy, 24, true, {0, 0, 0});
  for (int32_t y = 0; y < 70; ++y) {
    for (int32_t x = 0; x < 90; ++x) {
      DibLayout l;
      ASSERT_TRUE(DibLayoutOf(larger, l));
      const MarkColor c = ColorAt(base, x, y);
      uint8_t* p = larger.data() + l.pixelOffset + size_t(y + dy) * l.rowBytes + size_t(x + dx) * 3;
      p[0] = c.blue;
      p[1] = c.green;
      p[2] = c.red;
    }
  }
  std::vector<Mark> moved = marks;
  for (Mark& m : moved) {
    for (MarkTarget& t : m.targets) t.rect = OffsetRectBy(t.rect, dx, dy);
  }
  // The spotlight dims the margin too; leave it out of both for this comparison.
  moved.erase(moved.begin());
  // Starts at the second mark to match the list above, which has lost its first one, the
  // spotlight.
  std::vector<Mark> unlit(marks.begin() + 1, marks.end());
  PackedDib plain = CopyOf(base);
  ASSERT_TRUE(DrawMarks(plain, unlit));
  ASSERT_TRUE(DrawMarks(larger, moved));
  for (int32_t y = 0; y < 70; ++y) {
    for (int32_t x = 0; x < 90; ++x) {
      ASSERT_EQ(ColorAt(larger, x + dx, y + dy), ColorAt(plain, x, y)) << x << "," << y;
    }
  }
}

TEST(DrawMarks, SymmetricLabelsGiveSymmetricBadges) {
  // A badge on the middle of a plain picture, with labels whose glyphs are symmetric: the
  // picture mirrored left to right is the picture itself.
  for (const char* label : {"8", "H", "88", "XOX", "+"}) {
    for (int32_t size : {kMinBadgeSize, 22, 31, 48}) {
      SCOPED_TRACE(testing::Message() << label << " size " << size);
      // The one-pixel target serves only to get a layout with a badge in it; the badge's place is
      // set by hand further down.
      Mark number = MarkOn(MarkKind::kNumber, {{20, 20, 20 + 1, 20 + 1}});
      number.label = label;
      number.size = size;
      const int32_t width = BadgeWidth(label, size);
      const int32_t text = int32_t(6 * std::strlen(label) - 1) * BadgeCellSize(size);
      // For example, \"8\" at size 31 has text 10 pixels wide in a badge of 31, and the 21 left
      // over cannot be split evenly, so its mirror image would differ by a pixel.
      if ((width - text) % 2 != 0) continue;  // the label sits half a pixel off centre
      PackedDib picture = MarkTestPicture(width + 40, size + 40, 24, false, kPaper);
      MarkLayout layout;
      ASSERT_TRUE(LayOutMarks({number}, width + 40, size + 40, 1, layout));
      Badge badge;
      badge.label = label;
      badge.width = width;
      badge.height = size;
      badge.shown = true;
      badge.place = Rect{20, 20, 20 + width, 20 + size};
      // Replaces what the layout chose, so that the badge has exactly 20 pixels of paper on every
      // side. Its mark index stays 0, which is the only mark in the list.
      layout.badges = {badge};
      ASSERT_TRUE(DrawMarks(picture, {number}, layout));
      PackedDib mirrored;
      ASSERT_TRUE(DibMirror(picture, mirrored, nullptr));
      EXPECT_EQ(ColorsOf(mirrored), ColorsOf(picture));
      // Some pixels are neither paper, rim, disc nor text: the edge is smoothed.
      int smooth = 0;
      for (const MarkColor& c : ColorsOf(picture)) {
        smooth += !(c == kPaper || c == number.color || c == number.ringColor);
      }
      EXPECT_GT(smooth, 4);
    }
  }
}

// Runs over all the formats of the helper list and expects the depth to stay where drawing is done
// in place and to become 24 bits elsewhere, with the same colours either way.
TEST(DrawMarks, OtherDepthsAreDrawnAt24Bits) {
  std::mt19937 rng(3);
  const std::vector<Mark> marks{MarkOn(MarkKind::kFrame, {{4, 4, 20, 12}}),
                                MarkOn(MarkKind::kNumber, {{4, 4, 20, 12}})};
  for (const PictureFormat& f : AllPictureFormats()) {
    SCOPED_TRACE(f.name);
    const PackedDib original = MakeRandomPicture(rng, f, 33, 21);
    PackedDib picture = CopyOf(original);
    ASSERT_TRUE(DrawMarks(picture, marks));
    DibLayout before, after;
    ASSERT_TRUE(DibLayoutOf(original, before));
    ASSERT_TRUE(DibLayoutOf(picture, after));
    const bool inPlace = MarksDrawInPlace(original);
    // A 32-bit format is drawn in place only with red in 0xFF0000; the three masks listed are the
    // red masks in the list that are laid out otherwise.
    EXPECT_EQ(inPlace, f.bits == 24 || (f.bits == 32 && f.masks[0] != 0x3FF00000 &&
                                        f.masks[0] != 0xFF && f.masks[0] != 0xFFFFFFFF));
    EXPECT_EQ(after.bitCount, inPlace ? f.bits : 24);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    // The same as widening first and drawing then.
    PackedDib wide;
    // Widening by hand before drawing is the yardstick: the conversion inside DrawMarks must lose
    // or shift no colour compared with it.
    ASSERT_TRUE(DibTo24Bits(original, wide, nullptr));
    ASSERT_TRUE(DrawMarks(wide, marks));
    EXPECT_EQ(ColorsOf(picture), ColorsOf(wide));

    // Without marks (or with none valid) nothing changes, not even the depth.
    PackedDib untouched = CopyOf(original);
    Mark broken = marks[0];
    // A frame of width 0 fails CheckMark, as does a redaction without targets, so the list is not
    // empty and yet there is nothing to draw.
    broken.width = 0;
    ASSERT_TRUE(DrawMarks(untouched, {}));
    ASSERT_TRUE(DrawMarks(untouched, {broken, MarkOn(MarkKind::kRedact, {})}));
    EXPECT_EQ(DibPixelBytes(untouched), DibPixelBytes(original));
    EXPECT_EQ(untouched.size(), original.size());
  }
}

TEST(DrawMarks, RefusesABlockOutsideTheModelAndAFailedNumbering) {
  PackedDib broken;
  ASSERT_TRUE(broken.Allocate(20, true));
  EXPECT_FALSE(DrawMarks(broken, {MarkOn(MarkKind::kFrame, {{0, 0, 1, 1}})}));
  PackedDib picture = MarkTestPicture(10, 10, 24, false, kPaper);
  // NumberBadges refuses a negative start, so the call must fail before a pixel is changed.
  EXPECT_FALSE(DrawMarks(picture, {MarkOn(MarkKind::kNumber, {{0, 0, 5, 5}})}, -1));
  EXPECT_EQ(ColorsOf(picture), ColorsOf(MarkTestPicture(10, 10, 24, false, kPaper)));
}

TEST(DrawMarks, HugeRectanglesAreClippedWithoutOverflow) {
  std::mt19937 rng(9);
  PackedDib picture = MarkTestPicture(16, 12, 32, true, {}, &rng);
  // The width of this rectangle is 2^32 - 1, more than an int32_t holds, and adding a gap or a
  // frame width to its edges would overflow as well.
  const Rect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  std::vector<Mark> marks{MarkOn(MarkKind::kFrame, {huge}), MarkOn(MarkKind::kSpotlight, {huge}),
                          MarkOn(MarkKind::kRedact, {huge}), MarkOn(MarkKind::kNumber, {huge})};
  marks[0].width = kMaxFrameWidth;
  marks[0].gap = kMaxFrameGap;
  ASSERT_TRUE(DrawMarks(picture, marks));
  // The pixelation's first block starts at the picture's corner; the badge, inside the corner,
  // leaves the top two lines alone.
  EXPECT_EQ(ColorAt(picture, 0, 0), ColorAt(picture, 7, 0));
  EXPECT_EQ(ColorAt(picture, 0, 0), ColorAt(picture, 7, 1));
  // Blocks are counted from the left edge at -2^31, a multiple of 8, so one begins exactly at
  // column 0 and the next at column 8.
  EXPECT_NE(ColorAt(picture, 0, 0), ColorAt(picture, 8, 0));
}
