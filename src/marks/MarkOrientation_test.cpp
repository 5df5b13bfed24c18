/*
 * Checks that moved marks land where they belong, mostly by drawing in two orders: marking a
 * picture and then turning or cropping it must give the same colours as turning or cropping it
 * first and then drawing the moved marks. The other tests compare the rectangles themselves with
 * worked numbers, including a case at the end of the 32-bit range. Where pixels are compared, the
 * generator has a fixed seed, so the pictures are the same on each run.
 */
#include "marks/MarkOrientation.h"

#include <gtest/gtest.h>

#include <random>

#include "image/Transform.h"
#include "marks/MarkDrawing.h"
#include "marks/MarkTestPictures.h"

namespace {

// One step told in two ways: the kind goes to the orientation mapping, the angle to DibRotate.
// Both must describe the same turn, so clockwise goes with -90.
struct Step {
  OrientationStepKind kind;
  int angle;  // for DibRotate; 0 for mirror and flip
};

// The result is built in a separate picture and replaces the old one only on success, so a failed
// step leaves the picture as it was. The three rotations share the default branch.
bool Apply(const Step& step, PackedDib& picture) {
  PackedDib out;
  bool ok = false;
  switch (step.kind) {
    case OrientationStepKind::kMirror: ok = DibMirror(picture, out, nullptr); break;
    case OrientationStepKind::kFlip: ok = DibFlip(picture, out, nullptr); break;
    default: ok = DibRotate(picture, step.angle, out, nullptr); break;
  }
  if (ok) picture = std::move(out);
  return ok;
}

// Returns its results through references because ASSERT_TRUE needs a function that returns void. A
// failure leaves only this helper; the caller goes on with the values it had set before.
void SizeOf(const PackedDib& picture, int32_t& width, int32_t& height) {
  DibLayout l;
  ASSERT_TRUE(DibLayoutOf(picture, l));
  width = l.width;
  height = int32_t(l.height);
}

}  // namespace

TEST(MarksInPicture, FollowTheirControlsThroughEveryOrientation) {
  // Marks drawn on the capture and then turned equal the marks drawn on the turned picture
  // after their rectangles went through the orientation. Badges are left out: their label
  // stays upright, so they do not turn with the picture.
  const Step mirror{OrientationStepKind::kMirror, 0}, flip{OrientationStepKind::kFlip, 0},
      clockwise{OrientationStepKind::kRotateClockwise, -90},
      counter{OrientationStepKind::kRotateCounterClockwise, 90},
      half{OrientationStepKind::kRotate180, 180};
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"as captured", {}},
      {"mirror", {mirror}},
      {"flip", {flip}},
      {"clockwise", {clockwise}},
      {"counter-clockwise", {counter}},
      {"half turn", {half}},
      {"clockwise then mirror", {clockwise, mirror}},
      {"counter-clockwise then flip", {counter, flip}},
      {"mirror, flip, clockwise", {mirror, flip, clockwise}},
      {"four quarter turns", {clockwise, clockwise, clockwise, clockwise}},
  };
  std::mt19937 rng(28);
  // The sides differ, so a mapping that mixes up width and height shows in the colours.
  const PackedDib captured = MarkTestPicture(47, 31, 24, false, {}, &rng);
  Mark fill = MarkOn(MarkKind::kRedact, {{30, 2, 44, 9}});
  fill.style = RedactStyle::kFill;
  Mark spot = MarkOn(MarkKind::kSpotlight, {{3, 4, 20, 15}, {15, 10, 28, 29}});
  spot.grey = true;
  // The last frame reaches past the left and bottom edges, so cutting it off before the turn and
  // after it must agree too.
  const std::vector<Mark> marks{spot, fill, MarkOn(MarkKind::kFrame, {{5, 6, 18, 13}}),
                                MarkOn(MarkKind::kFrame, {{-3, 25, 12, 40}})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib markedFirst = CopyOf(captured);
    ASSERT_TRUE(DrawMarks(markedFirst, marks));
    PackedDib turned = CopyOf(captured);
    OrientationMapping orientation = kIdentityOrientation;
    for (const Step& step : c.steps) {
      int32_t width = 0, height = 0;
      // The size has to be read before the step is applied: the mapping of a step starts from the
      // picture it is given, and a quarter turn swaps width and height.
      SizeOf(turned, width, height);
      orientation = ComposeOrientation(orientation, OrientationStepFor(step.kind, width, height));
      ASSERT_TRUE(Apply(step, turned));
      ASSERT_TRUE(Apply(step, markedFirst));
    }
    int32_t width = 0, height = 0;
    SizeOf(turned, width, height);
    // The scope is the whole turned picture, so nothing is shifted and the orientation alone is
    // tested.
    const std::vector<Mark> mapped = MarksInPicture(marks, orientation, Rect{0, 0, width, height});
    ASSERT_TRUE(DrawMarks(turned, mapped));
    EXPECT_EQ(ColorsOf(turned), ColorsOf(markedFirst));
  }
}

TEST(MarksInPicture, MapsEveryRectangleAndMovesItToTheScope) {
  const OrientationMapping clockwise =
      OrientationStepFor(OrientationStepKind::kRotateClockwise, 300, 200);
  Mark number = MarkOn(MarkKind::kNumber, {{10, 20, 60, 40}, {60, 40, 10, 20}});
  number.targets[0].control = 3;
  number.corner = BadgeCorner::kBottomRight;
  const std::vector<Mark> marks{number, MarkOn(MarkKind::kFrame, {{0, 0, 300, 200}})};
  struct Case {
    const char* name;
    OrientationMapping orientation;
    Rect scope;
    Rect first, whole;
  };
  // Clockwise, a picture 200 high sends y to 200 - y as the new x, and x to the new y: {10, 20,
  // 60, 40} becomes {160, 10, 180, 60}. A scope that starts at x 150 then takes 150 off, which
  // gives {10, 10, 30, 60}. Only the scope's left and top count, and parts outside it keep their
  // full extent, as in {-5, -15, 295, 185}.
  const Case cases[] = {
      {"identity, whole",
       kIdentityOrientation,
       {0, 0, 300, 200},
       {10, 20, 60, 40},
       {0, 0, 300, 200}},
      {"identity, a part",
       kIdentityOrientation,
       {5, 15, 100, 100},
       {5, 5, 55, 25},
       {-5, -15, 295, 185}},
      {"clockwise, whole", clockwise, {0, 0, 200, 300}, {160, 10, 180, 60}, {0, 0, 200, 300}},
      {"clockwise, a part", clockwise, {150, 0, 200, 100}, {10, 10, 30, 60}, {-150, 0, 50, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Mark> out = MarksInPicture(marks, c.orientation, c.scope);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].targets[0].rect, c.first);
    EXPECT_EQ(out[0].targets[1].rect, c.first) << "given right to left, mapped the same";
    EXPECT_EQ(out[1].targets[0].rect, c.whole);
    // Everything but the rectangles stays.
    EXPECT_EQ(out[0].targets[0].control, 3);
    EXPECT_EQ(out[0].corner, BadgeCorner::kBottomRight);
    EXPECT_EQ(out[0].kind, MarkKind::kNumber);
    EXPECT_EQ(out[0].label, number.label);
  }
}

TEST(MarksInPicture, ACropOfTheMarkedPictureIsTheMarkedCrop) {
  std::mt19937 rng(4);
  const PackedDib picture = MarkTestPicture(60, 40, 32, true, {}, &rng);
  const std::vector<Mark> marks{MarkOn(MarkKind::kFrame, {{10, 10, 30, 25}}),
                                MarkOn(MarkKind::kSpotlight, {{12, 12, 28, 23}})};
  const Rect scope{8, 5, 41, 33};
  PackedDib whole = CopyOf(picture);
  ASSERT_TRUE(DrawMarks(whole, marks));
  PackedDib expected, part;
  ASSERT_TRUE(DibCrop(whole, scope, expected));
  ASSERT_TRUE(DibCrop(picture, scope, part));
  // The crop starts at (8, 5), so the frame's rectangle moves from {10, 10, 30, 25} to {2, 5, 22,
  // 20} before it is drawn.
  ASSERT_TRUE(DrawMarks(part, MarksInPicture(marks, kIdentityOrientation, scope)));
  EXPECT_EQ(ColorsOf(part), ColorsOf(expected));
}

TEST(MarksInPicture, SaturatesInsteadOfOverflowing) {
  const std::vector<Mark> marks{MarkOn(MarkKind::kFrame, {{INT32_MIN, INT32_MIN, 0, 0}})};
  const std::vector<Mark> out =
      MarksInPicture(marks, kIdentityOrientation, Rect{100, 100, 200, 200});
  // INT32_MIN - 100 stays at INT32_MIN instead of wrapping round to a large positive number; 0 -
  // 100 is an ordinary -100.
  EXPECT_EQ(out[0].targets[0].rect, (Rect{INT32_MIN, INT32_MIN, -100, -100}));
}
