/*
 * Compares MainFramePlacement with expected rectangles, first on one screen and then on a desktop
 * reaching left of and above the origin.
 */
#include "app/FramePlacement.h"

#include <gtest/gtest.h>

TEST(MainFramePlacement, SavedFrameIsCutToTheScreenOrReplaced) {
  const Rect screen{0, 0, 1920, 1080};
  struct Case {
    const char* name;
    Rect saved;
    Rect placed;
  };
  // Each edge is cut on its own: the maximised frame loses 8 at the left, top and right but keeps
  // its bottom of 1048. Touching at x = 1920 leaves zero width, which counts as empty.
  const Case cases[] = {
      {"on the screen", {100, 50, 900, 650}, {100, 50, 900, 650}},
      {"maximised at exit", {-8, -8, 1928, 1048}, {0, 0, 1920, 1048}},
      {"partly below the screen", {100, 900, 700, 1300}, {100, 900, 700, 1080}},
      {"wholly right of the screen", {2000, 10, 2600, 500}, kDefaultMainFrame},
      {"touching the right edge only", {1920, 10, 2600, 500}, kDefaultMainFrame},
      {"nothing saved", {0, 0, 0, 0}, kDefaultMainFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MainFramePlacement(screen, c.saved), c.placed);
  }
}

TEST(MainFramePlacement, AFrameOnAMonitorLeftOfThePrimaryOneStaysThere) {
  // Negative coordinates are valid here, so only what lies left of -1280 is cut.
  const Rect desk{-1280, -200, 1920, 1080};
  struct Case {
    const char* name;
    Rect saved;
    Rect placed;
  };
  const Case cases[] = {
      {"on the left monitor", {-1000, -150, -200, 600}, {-1000, -150, -200, 600}},
      {"across both monitors", {-300, 100, 500, 700}, {-300, 100, 500, 700}},
      {"partly left of every monitor", {-1500, 100, -1000, 700}, {-1280, 100, -1000, 700}},
      {"wholly left of every monitor", {-3000, 100, -1280, 700}, kDefaultMainFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MainFramePlacement(desk, c.saved), c.placed);
  }
}
