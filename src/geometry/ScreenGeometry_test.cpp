/*
 * Runs the monitor functions over four fixed desks, without asking the platform for its real
 * monitors. The desks cover a single monitor, negative coordinates to the left and above, and gaps
 * between monitors. Monitor choices are expected as indexes into these lists, so reordering a desk
 * changes the expected numbers. The remaining tests use plain rectangles for clipping, for moving
 * to picture coordinates and for keeping a window inside an area.
 */
#include "geometry/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Made-up desks. The primary monitor is listed first in some and last in others: the order the
// platform reports them in carries no meaning.
const std::vector<MonitorAreas> kSingle{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
// A smaller monitor left of the primary one, bottom edges level.
const std::vector<MonitorAreas> kLeft{{{-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}},
                                      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
// A monitor above the primary one, shifted right.
const std::vector<MonitorAreas> kAbove{{{0, 0, 1920, 1080}, {0, 40, 1920, 1080}},
                                       {{400, -900, 2000, 0}, {400, -900, 2000, 0}}};
// Three monitors with gaps: one left and above, one right and below the primary.
const std::vector<MonitorAreas> kGaps{{{-2000, -700, -100, 300}, {-2000, -700, -100, 260}},
                                      {{2200, 500, 3000, 1100}, {2200, 500, 3000, 1100}},
                                      {{0, 0, 1600, 900}, {60, 0, 1600, 900}}};

}  // namespace

TEST(ScreenGeometry, VirtualScreenHoldsEveryMonitor) {
  struct Case {
    const char* name;
    std::vector<MonitorAreas> monitors;
    Rect expected;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"one", kSingle, {0, 0, 1920, 1080}},
      {"left of the primary", kLeft, {-1280, 0, 1920, 1080}},
      {"above the primary", kAbove, {0, -900, 2000, 1080}},
      {"gaps between them", kGaps, {-2000, -700, 3000, 1100}},
  };
  // The result may cover places no monitor shows: in the desk with gaps, each outer edge comes
  // from one of the two secondary monitors.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VirtualScreenOf(c.monitors), c.expected);
  }
}

TEST(ScreenGeometry, GrabClipKeepsRealScreensAndCutsWhatCouldOverflow) {
  struct Case {
    const char* name;
    Rect area;
    Rect expected;
  };
  const Case cases[] = {
      {"primary only", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      {"negative origin", {-2000, -700, 3000, 1100}, {-2000, -700, 3000, 1100}},
      {"the whole 32-bit range",
       {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       {-(1 << 30), -(1 << 30), (1 << 30) - 1, (1 << 30) - 1}},
      {"empty", {10, 10, 10, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect clip = GrabClip(c.area);
    EXPECT_EQ(clip, c.expected);
    // Every rectangle inside the clip moves to picture coordinates within 32 bits.
    EXPECT_LE(clip.Width(), INT32_MAX);
    // The widest clip runs from -2^30 to 2^30 - 1, so its width is 2^31 - 1, exactly INT32_MAX.
    // One more unit at either end would break this bound.
    EXPECT_LE(clip.Height(), INT32_MAX);
  }
}

// Moving to picture coordinates subtracts the grabbed corner, so a negative origin adds: with the
// top at -900, screen y 5 becomes 905. Points outside the grabbed part are not clipped and may
// come out negative.
TEST(ScreenGeometry, PicturePixelZeroIsTheGrabbedTopLeftCorner) {
  struct Case {
    const char* name;
    Rect grabbed;
    Point screen;
    Point picture;
  };
  const Case cases[] = {
      {"desktop of one monitor", {0, 0, 1920, 1080}, {300, 200}, {300, 200}},
      {"desktop with a monitor on the left", {-1280, 0, 1920, 1080}, {-1280, 0}, {0, 0}},
      {"desktop with a monitor above", {0, -900, 2000, 1080}, {10, 5}, {10, 905}},
      {"window across two monitors", {-200, 100, 300, 400}, {0, 100}, {200, 0}},
      {"point left of the grabbed part", {-200, 100, 300, 400}, {-250, 90}, {-50, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScreenToPicture(c.screen, c.grabbed), c.picture);
    // A 7 x 3 rectangle at the same point checks that the rectangle overload shifts both corners
    // alike and keeps the size.
    const Rect onScreen{c.screen.x, c.screen.y, c.screen.x + 7, c.screen.y + 3};
    EXPECT_EQ(ScreenToPicture(onScreen, c.grabbed),
              (Rect{c.picture.x, c.picture.y, c.picture.x + 7, c.picture.y + 3}));
  }
}

// Overlap decides first, and distance counts only when no monitor overlaps the window. In the tie
// each monitor shows 300 x 400 pixels, and the first one stays because a later one must be
// strictly better. For the window beside the upper monitor, the primary is 200 and 100 away
// (squared distance 50000) against 600 and 0 (360000), so index 0 wins.
TEST(ScreenGeometry, ChoosesTheMonitorShowingMostOfTheWindowElseTheNearest) {
  struct Case {
    const char* name;
    std::vector<MonitorAreas> monitors;
    Rect window;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {"no monitors", {}, {0, 0, 10, 10}, std::nullopt},
      {"on the only monitor", kSingle, {100, 100, 500, 400}, 0},
      {"off the only monitor", kSingle, {5000, -3000, 5100, -2900}, 0},
      {"wholly on the left monitor", kLeft, {-900, 300, -100, 700}, 0},
      {"mostly on the primary", kLeft, {-100, 300, 500, 700}, 1},
      {"mostly on the left monitor", kLeft, {-500, 300, 100, 700}, 0},
      {"halves tie: the one listed first", kLeft, {-300, 300, 300, 700}, 0},
      {"on the monitor above", kAbove, {500, -500, 900, -100}, 1},
      {"above the primary but beside the upper one", kAbove, {-600, -400, -200, -100}, 0},
      {"in the gap nearer the primary", kGaps, {1700, 200, 1800, 300}, 2},
      {"in the gap nearer the right one", kGaps, {2050, 600, 2150, 700}, 1},
      {"far up-left", kGaps, {-9000, -9000, -8000, -8000}, 0},
      {"an empty window inside the right one", kGaps, {2500, 700, 2500, 700}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An expected 0 means the first monitor, which differs from the empty result for a list
    // without monitors.
    EXPECT_EQ(ChooseMonitor(c.window, c.monitors), c.expected);
  }
}

TEST(ScreenGeometry, KeepInsideMovesTheWindowJustOntoTheArea) {
  const Rect left{-1280, 56, 0, 1080};
  struct Case {
    const char* name;
    Rect area;
    Point wanted;
    Point expected;
  };
  const Case cases[] = {
      {"already inside", left, {-900, 300}, {-900, 300}},
      {"touching the right edge", left, {-100, 300}, {-100, 300}},
      {"beyond the right edge", left, {-50, 300}, {-100, 300}},
      {"on another monitor to the right", left, {700, 300}, {-100, 300}},
      {"left of the area", left, {-5000, 300}, {-1280, 300}},
      {"above the area", left, {-900, 0}, {-900, 56}},
      {"below the area", left, {-900, 1050}, {-900, 1000}},
      {"far off both ways", {0, 0, 1920, 1040}, {-100000, 100000}, {0, 960}},
      {"the extremes", {0, 0, 1920, 1040}, {INT32_MAX, INT32_MIN}, {1820, 0}},
  };
  // These cases share a 100 x 80 window. In the left area its last allowed start is x = 0 - 100 =
  // -100 and y = 1080 - 80 = 1000, so wanting x = -50 gives -100, while -100 itself stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeepInside(c.wanted, 100, 80, c.area), c.expected);
  }
  // A window larger than the area keeps its top-left corner on the area's.
  EXPECT_EQ(KeepInside({500, 500}, 3000, 2000, left), (Point{-1280, 56}));
}
