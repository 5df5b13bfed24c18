/*
 * Checks the view arithmetic with plain numbers, so no window is needed. Most tests walk a table
 * whose rows hold inputs beside literal expected values, and SCOPED_TRACE adds the row's name to
 * its failures. The EXPECT macros let a test go on, so one run reports every failing row. Paint
 * plans rest on the point mappings, so a change in rounding there can fail both groups.
 */
#include "view/ViewGeometry.h"

#include <gtest/gtest.h>

namespace {

// One factor serves both axes, so the clip widening row with differing factors passes them
// directly instead.
ViewGeometry View(double zoom, Rect shown, int32_t hpos = 0, int32_t vpos = 0) {
  return ViewGeometry{zoom, zoom, shown, hpos, vpos};
}

// Larger than the 600 by 400 client of the paint cases at 1:1, yet only 250 by 200 at zoom 0.25,
// so it serves for cut and for fully visible pictures.
const Rect kBigPicture{0, 0, 1000, 800};

}  // namespace

// The row with a shown corner works out as 50 - 40 - 7 = 3 and 40 - 30 - 3 = 7. The negative row
// tells truncation from rounding down: -3 * 0.5 = -1.5 must give -1, where rounding down gives -2.
TEST(ViewMapping, PictureToClientScalesFromTheShownCornerAndScroll) {
  struct Case {
    const char* name;
    ViewGeometry view;
    Point picture;
    Point client;
  };
  // clang-format off
  const Case cases[] = {
      {"zoom 2", View(2, kBigPicture), {10, 5}, {20, 10}},
      {"zoom 1/2 drops the odd pixel", View(0.5, kBigPicture), {11, 11}, {5, 5}},
      {"shown control and scroll", View(1, {40, 30, 140, 80}, 7, 3), {50, 40}, {3, 7}},
      {"left of the origin truncates toward zero", View(0.5, kBigPicture), {-3, -1}, {-1, 0}},
      {"zoom 3 with scroll", View(3, kBigPicture, 10, 20), {12, 25}, {6, 15}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureToClient(c.view, c.picture), c.client);
  }
}

// Client 20 and 21 at zoom 2 both lie on picture pixel 10. At zoom 4, -3 / 4 truncates to 0, not
// -1. The last row adds up to INT32_MAX + 15, which has to be held at the limit.
TEST(ViewMapping, ClientToPictureFindsThePixelUnderAClientPoint) {
  struct Case {
    const char* name;
    ViewGeometry view;
    Point client;
    Point picture;
  };
  // clang-format off
  const Case cases[] = {
      {"zoom 2, first client pixel of a picture pixel", View(2, kBigPicture), {20, 10}, {10, 5}},
      {"zoom 2, last client pixel of it", View(2, kBigPicture), {21, 11}, {10, 5}},
      {"zoom 1/2", View(0.5, kBigPicture), {5, 5}, {10, 10}},
      {"zoom 1/2 with shown corner and scroll", View(0.5, {40, 30, 140, 80}, 7, 3), {5, 5},
       {57, 43}},
      {"zoom 4 rounds toward zero on both sides", View(4, kBigPicture), {-3, 7}, {0, 1}},
      {"sum beyond 32 bits saturates", View(1, {INT32_MAX - 5, 0, INT32_MAX, 10}, 10, 0),
       {10, 0}, {INT32_MAX, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClientToPicture(c.view, c.client), c.picture);
  }
  // The rectangle forms map each corner on its own.
  EXPECT_EQ(ClientToPictureRect(View(2, kBigPicture), {20, 10, 41, 31}), (Rect{10, 5, 20, 15}));
  // The scroll is taken off before scaling: (10 - 1) * 2 = 18 and (20 - 1) * 2 = 38, so the width
  // doubles from 10 to 20.
  EXPECT_EQ(PictureToClientRect(View(2, kBigPicture, 1, 1), {10, 5, 20, 15}),
            (Rect{18, 8, 38, 28}));
}

// At zoom 3, 4 falls to 3 and 10 rises to 12. With factors 3 and 1 even the x edges stay put,
// since both must exceed 1. In the last row the next multiple of 16 lies beyond 32 bits, so the
// right edge stays at INT32_MAX while the bottom rises from 1 to 16.
TEST(ClipWidening, RoundsOutToWholePixelsOnlyAboveOneToOne) {
  struct Case {
    const char* name;
    double zoomX;
    double zoomY;
    Rect clip;
    Rect widened;
  };
  // clang-format off
  const Case cases[] = {
      {"zoom 3", 3, 3, {4, 5, 10, 11}, {3, 3, 12, 12}},
      {"already on pixel edges", 4, 4, {8, 4, 16, 12}, {8, 4, 16, 12}},
      {"fractional zoom uses its whole part", 2.5, 2.5, {3, 3, 5, 5}, {2, 2, 6, 6}},
      {"zoom 1 left alone", 1, 1, {4, 5, 10, 11}, {4, 5, 10, 11}},
      {"zoom below 1 left alone", 0.5, 0.5, {4, 5, 10, 11}, {4, 5, 10, 11}},
      {"only one factor above 1", 3, 1, {4, 5, 10, 11}, {4, 5, 10, 11}},
      {"edge near the top of the range", 16, 16, {0, 0, INT32_MAX, 1}, {0, 0, INT32_MAX, 16}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WidenClipToWholePixels(c.clip, c.zoomX, c.zoomY), c.widened);
  }
}

// In the scroll strip row, client 590 at zoom 2 and scroll 10 leads to picture 305 and back to
// 590. The row cut at the client edge has a destination 12 high but copies 10, because the client
// ends at 400.
TEST(PicturePaint, CopiesTheVisiblePartAndFillsTheBackgroundAroundIt) {
  const Rect client{0, 0, 600, 400};
  struct Case {
    const char* name;
    ViewGeometry view;
    Rect clip;
    bool draw;
    bool stretch;
    Rect source;
    Rect destination;
    int32_t copyWidth;
    int32_t copyHeight;
    std::optional<Rect> fillRight;
    std::optional<Rect> fillBelow;
  };
  // clang-format off
  const Case cases[] = {
      {"small picture at 1:1", View(1, {0, 0, 100, 50}), client, true, false, {0, 0, 100, 50},
       {0, 0, 100, 50}, 100, 50, Rect{100, 0, 600, 400}, Rect{0, 50, 600, 400}},
      {"selected control starts at the client origin", View(1, {40, 30, 140, 80}), client, true,
       false, {40, 30, 140, 80}, {0, 0, 100, 50}, 100, 50, Rect{100, 0, 600, 400},
       Rect{0, 50, 600, 400}},
      {"zoom 3 widens a small clip box", View(3, kBigPicture), {4, 5, 10, 11}, true, true,
       {1, 1, 4, 4}, {3, 3, 12, 12}, 9, 9, std::nullopt, std::nullopt},
      {"strip uncovered by a scroll", View(2, kBigPicture, 10, 0), {590, 0, 600, 400}, true, true,
       {305, 0, 310, 200}, {590, 0, 600, 400}, 10, 400, std::nullopt, std::nullopt},
      {"stretched copy is cut at the client edge", View(3, kBigPicture), {590, 390, 600, 400},
       true, true, {196, 130, 200, 134}, {588, 390, 600, 402}, 12, 10, std::nullopt,
       std::nullopt},
      {"clip box wholly in the background", View(1, {0, 0, 100, 50}), {200, 100, 300, 200},
       false, false, {}, {}, 0, 0, Rect{200, 100, 300, 200}, Rect{200, 100, 300, 200}},
      {"reduced picture shrinks the covered part", View(0.25, kBigPicture), client, true, true,
       {0, 0, 1000, 800}, {0, 0, 250, 200}, 250, 200, Rect{250, 0, 600, 400},
       Rect{0, 200, 600, 400}},
      {"scrolled down, background below the last row", View(1, kBigPicture, 0, 500), client,
       true, false, {0, 500, 600, 800}, {0, 0, 600, 300}, 600, 300, std::nullopt,
       Rect{0, 300, 600, 400}},
      {"scrolled to the end leaves background only past the picture", View(1, kBigPicture, 400, 0),
       client, true, false, {400, 0, 1000, 400}, {0, 0, 600, 400}, 600, 400, std::nullopt,
       std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PicturePaintPlan plan = PlanPicturePaint(c.view, client, c.clip);
    EXPECT_EQ(plan.drawPicture, c.draw);
    // Without a drawn picture the source, destination and copy sizes are not compared. The fills
    // are checked either way, as a clip box wholly in the background still needs filling.
    if (c.draw) {
      EXPECT_EQ(plan.stretch, c.stretch);
      EXPECT_EQ(plan.source, c.source);
      EXPECT_EQ(plan.destination, c.destination);
      EXPECT_EQ(plan.copyWidth, c.copyWidth);
      EXPECT_EQ(plan.copyHeight, c.copyHeight);
    }
    EXPECT_EQ(plan.fillRight, c.fillRight);
    EXPECT_EQ(plan.fillBelow, c.fillBelow);
  }
}

// Zooming from 1 to 2 gives a maximum of (2000 - 600) / 2 = 700, and the old 200 of 400 becomes
// 350. The last row multiplies 100000 by 2999400, far beyond 32 bits.
TEST(ScrollBarLayout, BarCoversThePicturePixelsThatDoNotFit) {
  struct Case {
    const char* name;
    int64_t shown;
    double zoom;
    int64_t client;
    ScrollBarState old;
    bool reset;
    ScrollAxisLayout expected;
  };
  // clang-format off
  const Case cases[] = {
      {"1000 in 600 at zoom 1", 1000, 1, 600, {}, true, {true, 400, 0}},
      {"zooming to 2 keeps the relative position", 1000, 2, 600, {200, 0, 400}, false,
       {true, 700, 350}},
      {"reset puts the bar at the start", 1000, 2, 600, {200, 0, 400}, true, {true, 700, 0}},
      {"a partial column counts as not fitting", 1000, 2, 601, {}, true, {true, 700, 0}},
      {"reduced to 250 fits into 600", 1000, 0.25, 600, {200, 0, 400}, false, {false, 0, 0}},
      {"exact fit needs no bar", 600, 1, 600, {5, 0, 10}, false, {false, 0, 0}},
      {"a previously hidden bar scales by 1", 1000, 1, 600, {3, 0, 0}, false, {true, 400, 400}},
      {"scaled position is limited to the new maximum", 1000, 1, 600, {900, 0, 500}, false,
       {true, 400, 400}},
      {"position times range beyond 32 bits", 3000000, 1, 600, {100000, 0, 100000}, false,
       {true, 2999400, 2999400}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole layout is compared, so a hidden bar must also report maximum and position 0.
    EXPECT_EQ(LayoutScrollAxis(c.shown, c.zoom, c.client, c.old, c.reset), c.expected);
  }
}

// The axes exceed the client by different amounts, 1000 - 600 = 400 and 300 - 200 = 100, so
// swapped extents would not pass.
TEST(ScrollBarLayout, EachBarUsesItsOwnAxis) {
  const ViewGeometry view = View(1, {0, 0, 1000, 300});
  const ScrollBarsLayout bars = LayoutScrollBars(view, {0, 0, 600, 200}, {}, {}, true);
  EXPECT_EQ(bars.horizontal, (ScrollAxisLayout{true, 400, 0}));
  EXPECT_EQ(bars.vertical, (ScrollAxisLayout{true, 100, 0}));
}

// A positive delta goes with a lower position, a negative one with a higher. A page is half the
// client in picture pixels: 600 / 2 * 0.5 = 150 at zoom 2, which shifts by 300 client pixels.
TEST(ScrollRequest, MovesTheBarAndShiftsTheClientArea) {
  struct Case {
    const char* name;
    int code;
    int32_t thumb;
    ScrollBarState bar;
    double zoom;
    int64_t client;
    ScrollMove expected;
  };
  // Odd, so one line either way at zoom 1/2 lands on an even position and shifts by a pixel;
  // forward it reaches 4, which also shifts at zoom 1/4.
  const ScrollBarState at3{3, 0, 700};
  // clang-format off
  const Case cases[] = {
      {"line right at 1:1", kScrollLineForward, 0, {10, 0, 400}, 1, 600, {true, 11, -1, true}},
      {"line right at 1/2 onto an even position", kScrollLineForward, 0, at3, 0.5, 600,
       {true, 4, -1, true}},
      {"line right at 1/2 onto an odd position", kScrollLineForward, 0, {2, 0, 700}, 0.5, 600,
       {true, 3, 0, true}},
      {"line left at 1/2 onto an even position", kScrollLineBack, 0, at3, 0.5, 600,
       {true, 2, 1, true}},
      {"line right at 1/4 onto a multiple of 4", kScrollLineForward, 0, at3, 0.25, 600,
       {true, 4, -1, true}},
      {"line right at 1/4 past it", kScrollLineForward, 0, {4, 0, 700}, 0.25, 600,
       {true, 5, 0, true}},
      {"page right is half a client width at zoom 1", kScrollPageForward, 0, {0, 0, 400}, 1, 600,
       {true, 300, -300, true}},
      {"page right at zoom 2", kScrollPageForward, 0, {0, 0, 700}, 2, 600,
       {true, 150, -300, true}},
      {"page left stops at the minimum", kScrollPageBack, 0, {100, 0, 700}, 1, 600,
       {true, 0, 100, true}},
      {"page right stops at the maximum", kScrollPageForward, 0, {350, 0, 400}, 1, 600,
       {true, 400, -50, true}},
      {"thumb jump of a client width or more repaints", kScrollThumbTrack, 390, {0, 0, 700}, 2,
       600, {true, 390, -780, false}},
      {"thumb position is clamped", kScrollThumbPosition, 5000, {0, 0, 700}, 1, 600,
       {true, 700, -700, false}},
      {"line left at the minimum does nothing", kScrollLineBack, 0, {0, 0, 400}, 1, 600, {}},
      {"line right at the maximum does nothing", kScrollLineForward, 0, {400, 0, 400}, 1, 600, {}},
      {"end-scroll keeps the position", 8, 0, {10, 0, 400}, 1, 600, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollMove move = ApplyScrollRequest(c.code, c.thumb, c.bar, c.zoom, c.client);
    EXPECT_EQ(move.moved, c.expected.moved);
    // Rows that expect no move are written as an empty ScrollMove, and only the moved flag is
    // tested for them.
    if (!c.expected.moved) continue;
    EXPECT_EQ(move.newPos, c.expected.newPos);
    EXPECT_EQ(move.delta, c.expected.delta);
    EXPECT_EQ(move.shiftPixels, c.expected.shiftPixels);
  }
}
