/*
 * Checks the selection rules without a window, by calling the functions with plain values. Larger
 * sets of cases are tables whose loop puts the row's name or index into SCOPED_TRACE, so a failure
 * tells which row broke. Expected points and rectangles are written out as numbers, and each row
 * thus pins down one piece of arithmetic. The magnifier tests pass in a made-up pixel reader,
 * which lets them see which pixel ended up at which index.
 */
#include "view/SelectionLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One zoom serves both axes. At zoom 1 without scrolling, the picture pixel is the client point
// plus the shown area's top-left corner; the scroll positions add whole picture pixels to that.
ViewGeometry View(double zoom, Rect shown, int32_t hpos = 0, int32_t vpos = 0) {
  return ViewGeometry{zoom, zoom, shown, hpos, vpos};
}

// Starts at (0, 0), so in unscrolled rows at zoom 1 client and picture numbers are the same.
const Rect kPicture{0, 0, 1000, 800};

const ScrollRequest kLineLeft{ScrollAxis::kHorizontal, kScrollLineBack};
const ScrollRequest kLineRight{ScrollAxis::kHorizontal, kScrollLineForward};
const ScrollRequest kLineUp{ScrollAxis::kVertical, kScrollLineBack};
const ScrollRequest kLineDown{ScrollAxis::kVertical, kScrollLineForward};
// Converts to an empty optional of any type, which lets one name fill both the point and the
// scroll columns of the tables.
const std::nullopt_t kNone = std::nullopt;

}  // namespace

// The control's corner appears at client (0, 0). Client (99, 49) is then pixel (139, 79), the last
// one inside, while (100, 10) falls on column 140, the exclusive right edge.
TEST(PressTest, HitsOnlyPixelsInsideTheShownArea) {
  struct Case {
    const char* name;
    ViewGeometry view;
    Point client;
    std::optional<Point> pixel;
  };
  const Rect control{40, 30, 140, 80};
  // In the zoom 4 row, 9 / 4 and 13 / 4 drop their fractions to 2 and 3, and the scroll position
  // (10, 20) makes that (12, 23).
  const Case cases[] = {
      {"first pixel of a control", View(1, control), {0, 0}, Point{40, 30}},
      {"last pixel of a control", View(1, control), {99, 49}, Point{139, 79}},
      {"background right of a control", View(1, control), {100, 10}, std::nullopt},
      {"background below a control", View(1, control), {10, 50}, std::nullopt},
      {"zoom 4 with scroll", View(4, kPicture, 10, 20), {9, 13}, Point{12, 23}},
      {"no picture: nothing is inside", View(1, {}), {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole optionals checks hits and misses alike: a row with std::nullopt fails if any
    // pixel comes back.
    EXPECT_EQ(ShownPixelAt(c.view, c.client), c.pixel);
  }
}

TEST(DragRange, RunsFromTheAnchorToThePixelUnderThePointer) {
  struct Case {
    const char* name;
    ViewGeometry view;
    // Anchor and pointer use different coordinates, so their numbers cannot be compared directly.
    // In the scrolled row, client x 20 plus the offset 100 is column 120, which lies left of the
    // anchor's 150.
    Point anchor;   // picture pixel
    Point pointer;  // client point
    Rect range;
  };
  // The last two rows leave the control on both axes. Pointer (150, 90) stands for picture point
  // (190, 120) and is cut to (140, 80); pointer (-20, -5) stands for (20, 25) and is raised to
  // (40, 30).
  const Case cases[] = {
      {"no movement is an empty range", View(1, kPicture), {10, 10}, {10, 10}, {10, 10, 10, 10}},
      {"right and down", View(1, kPicture), {10, 10}, {20, 15}, {10, 10, 20, 15}},
      {"back up and left gives the same rectangle",
       View(1, kPicture),
       {20, 15},
       {10, 10},
       {10, 10, 20, 15}},
      {"zoom 4 ends on the column under the pointer",
       View(4, kPicture),
       {2, 3},
       {21, 30},
       {2, 3, 5, 7}},
      {"scrolled view", View(1, kPicture, 100, 0), {150, 10}, {20, 5}, {120, 5, 150, 10}},
      {"past the right and bottom of a control",
       View(1, {40, 30, 140, 80}),
       {130, 70},
       {150, 90},
       {130, 70, 140, 80}},
      {"past the left and top of a control",
       View(1, {40, 30, 140, 80}),
       {50, 40},
       {-20, -5},
       {40, 30, 50, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DragRange(c.view, c.anchor, c.pointer), c.range);
  }
}

TEST(Nudge, MovesOneEdgeAndRefusesEmptyOrUnchangedResults) {
  // Leaves room around `range` on all sides, so the eight direction rows are not cut. Only the
  // border rows bring an edge to 0 or 100.
  const Rect shown{0, 0, 100, 100};
  const Rect range{10, 10, 20, 20};
  struct Case {
    const char* name;
    Rect range;
    Nudge button;
    std::optional<Rect> result;
  };
  // The refused rows fail for different reasons. Moving left from 10 to 11 meets the right edge
  // and leaves no width; the empty range gains a row but still has no width; left -1 and bottom
  // 101 are cut back to the border, which gives the old range again.
  const Case cases[] = {
      {"top up", range, Nudge::kTopUp, Rect{10, 9, 20, 20}},
      {"top down", range, Nudge::kTopDown, Rect{10, 11, 20, 20}},
      {"bottom up", range, Nudge::kBottomUp, Rect{10, 10, 20, 19}},
      {"bottom down", range, Nudge::kBottomDown, Rect{10, 10, 20, 21}},
      {"left to the left", range, Nudge::kLeftLeft, Rect{9, 10, 20, 20}},
      {"left to the right", range, Nudge::kLeftRight, Rect{11, 10, 20, 20}},
      {"right to the right", range, Nudge::kRightRight, Rect{10, 10, 21, 20}},
      {"right to the left", range, Nudge::kRightLeft, Rect{10, 10, 19, 20}},
      {"one pixel wide cannot lose its last column",
       {10, 10, 11, 20},
       Nudge::kLeftRight,
       std::nullopt},
      {"empty range cannot be nudged", {10, 10, 10, 10}, Nudge::kBottomDown, std::nullopt},
      {"edge on the border stays", {0, 10, 20, 20}, Nudge::kLeftLeft, std::nullopt},
      {"bottom on the border stays", {10, 10, 20, 100}, Nudge::kBottomDown, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NudgeRange(c.range, shown, c.button), c.result);
  }
  // An edge at the end of the integer range does not wrap round to the other end.
  EXPECT_EQ(NudgeRange({10, INT32_MIN, 20, 20}, {0, INT32_MIN, 100, 100}, Nudge::kTopUp),
            std::nullopt);
  // Two clicks of "top down" go two pixels.
  const std::optional<Rect> once = NudgeRange(range, shown, Nudge::kTopDown);
  // Has to stop the test on failure, because the next line dereferences the optional.
  ASSERT_TRUE(once);
  // The first result is fed back in as the new range, since NudgeRange remembers nothing between
  // calls.
  EXPECT_EQ(NudgeRange(*once, shown, Nudge::kTopDown), (Rect{10, 12, 20, 20}));
}

TEST(ShownArea, ControlIsCutAtThePictureEdges) {
  const Rect full{0, 0, 300, 200};
  struct Case {
    const char* name;
    Rect control;
    Rect shown;
  };
  // For the control wholly right of the picture, both 350 and 400 are limited to 300, which leaves
  // zero width while top and bottom keep their values.
  const Case cases[] = {
      {"inside", {10, 20, 60, 40}, {10, 20, 60, 40}},
      {"reaching out on every side", {-5, -7, 400, 250}, {0, 0, 300, 200}},
      {"wholly right of the picture is empty", {350, 10, 400, 50}, {300, 10, 300, 50}},
      {"wholly above the picture is empty", {10, -50, 60, -10}, {10, 0, 60, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownAreaFor(&c.control, full), c.shown);
  }
  // A null control is different from an empty one: it selects the whole picture.
  EXPECT_EQ(ShownAreaFor(nullptr, full), full);
  EXPECT_EQ(EmptyRangeAt({10, 20, 60, 40}), (Rect{10, 20, 10, 20}));
  EXPECT_EQ(RangeWithin({50, 30, 80, 90}, {10, 20, 60, 40}), (Rect{50, 30, 60, 40}));
  // Only emptiness is checked here, so the test does not depend on which corners IntersectRects
  // gives when nothing overlaps.
  EXPECT_TRUE(RangeWithin({70, 30, 80, 90}, {10, 20, 60, 40}).IsEmpty());
}

TEST(SizeRect, PrefersTheRangeThenTheShownAreaThenThePicture) {
  const Rect picture{0, 0, 300, 200};
  EXPECT_EQ(SizeRect({5, 5, 9, 9}, {1, 1, 50, 50}, picture), (Rect{5, 5, 9, 9}));
  EXPECT_EQ(SizeRect({5, 5, 5, 5}, {1, 1, 50, 50}, picture), (Rect{1, 1, 50, 50}));
  // The shown area {1, 1, 1, 50} has height but no width. That is enough to count as empty, so the
  // choice falls through to the picture.
  EXPECT_EQ(SizeRect({5, 5, 5, 5}, {1, 1, 1, 50}, picture), picture);
}

namespace {

// A colour that says where it was read.
uint32_t ColorOf(Point p) {
  // The row goes above the low byte and the column into it, so (8, 9) becomes 0x0908. Colours stay
  // distinct as long as x is from 0 to 255.
  return static_cast<uint32_t>(p.y) << 8 | static_cast<uint32_t>(p.x);
}

}  // namespace

TEST(Magnifier, ReadsFourByFourAroundEachCornerRowByRow) {
  // Larger than any value ColorOf gives inside the 100 x 100 area, at most 0x6363, so a background
  // entry cannot pass for a pixel that was read.
  const uint32_t background = 0xABCDEF;
  const MagnifierColors colors =
      GatherMagnifierColors({10, 10, 20, 30}, {0, 0, 100, 100}, background, ColorOf);
  struct Case {
    size_t index;
    Point pixel;
  };
  // An index splits into 16 * corner + 4 * row + column. 63 is 48 + 12 + 3, the last pixel of the
  // bottom-right block: corner (20, 30) less two plus three gives (21, 31).
  const Case cases[] = {
      {0, {8, 8}},     // top-left block starts two left of and above the corner
      {1, {9, 8}},     // then along the row
      {4, {8, 9}},     // then the next row
      {15, {11, 11}},  // the block ends one right of and below the corner
      {16, {18, 8}},   // top-right block
      {32, {8, 28}},   // bottom-left block
      {48, {18, 28}},  // bottom-right block
      {63, {21, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(colors[c.index], ColorOf(c.pixel));
  }
}

TEST(Magnifier, PixelsOffTheShownAreaOrUnreadableShowTheBackground) {
  const uint32_t background = 0xABCDEF;
  // The range's top-left corner is the shown area's: two rows and columns lie outside.
  const MagnifierColors colors = GatherMagnifierColors({40, 30, 60, 50}, {40, 30, 140, 80},
                                                       background, [](Point p) -> uint32_t {
                                                         // This pixel lies inside the shown area, so the
                                                         // reader is asked for it, and its failure must turn
                                                         // into the background instead of being stored.
                                                         if (p == Point{41, 31})
                                                           return kInvalidColor;
                                                         return ColorOf(p);
                                                       });
  // The top-left block covers (38, 28) to (41, 31); index 4 * row + column.
  struct Case {
    const char* name;
    size_t index;
    uint32_t color;
  };
  // Index 6 is row 1, column 2, pixel (40, 29), just above the shown area; index 9 is row 2,
  // column 1, pixel (39, 30), just left of it. Index 48 begins the last block at (60 - 2, 50 - 2).
  const Case cases[] = {
      {"above and left of the shown area", 0, background},
      {"above it", 6, background},
      {"left of it", 9, background},
      {"the corner pixel", 10, ColorOf({40, 30})},
      {"beside it", 11, ColorOf({41, 30})},
      {"a pixel that cannot be read", 15, background},
      {"bottom-right block inside", 48, ColorOf({58, 48})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(colors[c.index], c.color);
  }
}

TEST(Magnifier, WithoutAShownAreaNothingIsRead) {
  // All four corners fall on (0, 0), yet no pixel is inside an empty shown area. The reader
  // reports a failure if it is called at all.
  const MagnifierColors colors =
      GatherMagnifierColors({0, 0, 0, 0}, {}, 0x123456, [](Point) -> uint32_t {
        ADD_FAILURE() << "read outside the shown area";
        return 0;
      });
  for (uint32_t c : colors) EXPECT_EQ(c, 0x123456u);
}

TEST(DragAutoScroll, ScrollsOneLineTowardThePointerWhereTheBarAllows) {
  const Rect client{0, 0, 600, 400};
  // The values are position, minimum and maximum. `middle` can scroll both ways, `start` only
  // forward and `end` only back.
  const ScrollBarState middle{10, 0, 400};
  const ScrollBarState start{0, 0, 400};
  const ScrollBarState end{400, 0, 400};
  // `h` and `v` are the bars going in, `horizontal` and `vertical` the requests expected back.
  // With both bars at the start, pointer (-5, 450) gets no line left, since position 0 is already
  // the minimum, but does get a line down.
  struct Case {
    const char* name;
    Point pointer;
    ScrollBarState h;
    ScrollBarState v;
    std::optional<ScrollRequest> horizontal;
    std::optional<ScrollRequest> vertical;
  };
  // clang-format off
  const Case cases[] = {
      {"left of the client area",                {-5, 200},  middle, middle, kLineLeft,  kNone},
      {"right of it",                            {601, 200}, middle, middle, kLineRight, kNone},
      {"on the right edge is not past it",       {600, 400}, middle, middle, kNone,      kNone},
      {"below, with the bar at its start",       {-5, 450},  start,  start,  kNone,      kLineDown},
      {"above and right, both bars at the ends", {700, -3},  end,    start,  kNone,      kNone},
      {"both axes at once",                      {-1, -1},   middle, middle, kLineLeft,  kLineUp},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DragAutoScroll s = AutoScrollForDrag(c.pointer, client, c.h, c.v);
    EXPECT_EQ(s.horizontal, c.horizontal);
    EXPECT_EQ(s.vertical, c.vertical);
  }
}

TEST(ArrowKeys, VisibleAreaLeavesOutTheBarsThatAreThere) {
  const Rect window{100, 100, 700, 500};
  // Present although its position is 0: only the difference between minimum and maximum counts.
  const ScrollBarState bar{0, 0, 50};
  const ScrollBarState none{0, 0, 0};
  EXPECT_EQ(VisibleClientArea(window, bar, bar, 17, 15), (Rect{100, 100, 683, 485}));
  // The pairing is crosswise. The vertical bar takes 17 off the right edge, 700 to 683, and
  // without a horizontal bar the bottom stays at 500.
  EXPECT_EQ(VisibleClientArea(window, none, bar, 17, 15), (Rect{100, 100, 683, 500}));
  EXPECT_EQ(VisibleClientArea(window, bar, none, 17, 15), (Rect{100, 100, 700, 485}));
}

TEST(ArrowKeys, MoveThePointerByAPictureOrScrollAtTheEdge) {
  // The right and bottom edges are exclusive, so 682 and 482 are the last coordinates the pointer
  // can be moved to.
  const Rect visible{100, 100, 683, 483};
  const ScrollBarState middle{10, 0, 50};
  const ScrollBarState end{50, 0, 50};
  struct Case {
    const char* name;
    int key;
    Point pointer;
    double zoom;
    ScrollBarState h;
    ScrollBarState v;
    // Below 1:1 the step is zero, but a pointer inside the area still gets a move, to its own
    // place. That differs from kNone, which means that the pointer was blocked.
    std::optional<Point> moveTo;
    std::optional<ScrollRequest> scroll;
  };
  // clang-format off
  const Case cases[] = {
      {"right at zoom 3",          kVkRight, {300, 300}, 3,   middle, middle, Point{303, 300}, kNone},
      {"up at zoom 3",             kVkUp,    {300, 300}, 3,   middle, middle, Point{300, 297}, kNone},
      {"left at zoom 1",           kVkLeft,  {300, 300}, 1,   middle, middle, Point{299, 300}, kNone},
      {"below 1:1 the pointer stays",
                                   kVkDown,  {300, 300}, 0.5, middle, middle, Point{300, 300}, kNone},
      {"down at the lower edge scrolls",
                                   kVkDown,  {300, 482}, 1,   middle, middle, kNone, kLineDown},
      {"down at the lower edge with the bar at its end",
                                   kVkDown,  {300, 482}, 1,   middle, end,    kNone, kNone},
      {"below 1:1 scrolls only when already outside",
                                   kVkRight, {90, 300},  0.5, middle, middle, kNone, kLineLeft},
      {"the horizontal direction is asked first",
                                   kVkUp,    {99, 99},   1,   middle, middle, kNone, kLineLeft},
      {"on the left edge the horizontal rule still comes first",
                                   kVkUp,    {100, 99},  1,   middle, middle, kNone, kLineLeft},
      {"right past the edge with the bar at its end falls to the vertical",
                                   kVkRight, {682, 483}, 1,   end,    middle, kNone, kLineDown},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ArrowKeyAction> a =
        PlanArrowKey(c.key, c.pointer, visible, c.zoom, c.zoom, c.h, c.v);
    // Guards the dereferences below; a missing action would otherwise be read through an empty
    // optional.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->movePointerTo, c.moveTo);
    EXPECT_EQ(a->scroll, c.scroll);
    // Whenever the pointer cannot move, the range follows the picture by a repeated move.
    EXPECT_EQ(a->repeatPointer, !c.moveTo.has_value());
  }
  // A key that is not an arrow gives no action at all, unlike a blocked arrow key, which still
  // asks for the repeated move.
  EXPECT_FALSE(PlanArrowKey(0x41, {300, 300}, visible, 1, 1, middle, middle));
}

TEST(SelectionFramePosition, LandsOnTheWorkAreaOfThePictureViewsMonitor) {
  // The primary monitor with a task bar at the bottom, a smaller one on its left whose work
  // area leaves a bar at the top, and one above the primary one.
  const std::vector<MonitorAreas> desk{
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
      {{-1280, 56, 0, 1080}, {-1280, 96, 0, 1080}},
      {{200, -1200, 2120, 0}, {200, -1200, 2120, 0}},
  };
  const Rect onPrimary{300, 300, 1200, 900};
  // Covers 900 columns of the left monitor and 100 of the primary one, so the larger share
  // decides.
  const Rect mostlyLeft{-900, 200, 100, 800};
  const Rect onTop{400, -1000, 1000, -300};
  struct Case {
    const char* name;
    Rect view;
    Point saved;
    Point placed;
  };
  // The window is 100 x 80, so the furthest corner on the primary work area is (1920 - 100, 1040 -
  // 80) = (1820, 960). On the left monitor x can reach -100 and y starts at 96. A view that
  // touches no monitor still gets one, here the left.
  const Case cases[] = {
      {"on the view's monitor", onPrimary, {300, 200}, {300, 200}},
      {"left of the primary monitor", onPrimary, {-50, 40}, {0, 40}},
      {"beyond the right edge", onPrimary, {5000, 40}, {1820, 40}},
      {"into the task bar", onPrimary, {10, 1000}, {10, 960}},
      {"on another monitor", onPrimary, {-600, 500}, {0, 500}},
      {"view mostly on the left monitor", mostlyLeft, {300, 200}, {-100, 200}},
      {"above the left monitor's work area", mostlyLeft, {-1000, 60}, {-1000, 96}},
      {"view on the monitor above", onTop, {-9000, 9000}, {200, -80}},
      {"view wholly off the desk", {-5000, -5000, -4800, -4800}, {0, 0}, {-100, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SelectionFramePosition(c.saved, 100, 80, c.view, desk), c.placed);
  }
  // The corner is off to the left on purpose: with no monitor to fit it to, it must come back
  // unchanged.
  EXPECT_EQ(SelectionFramePosition({-7, 9}, 100, 80, onPrimary, {}), (Point{-7, 9}))
      << "without monitors the saved corner stays";
}
