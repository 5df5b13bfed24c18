#include "shot/ShotScope.h"

#include <gtest/gtest.h>

namespace {

// A 300 x 200 capture: OK (10, 10)-(90, 35), Cancel (100, 10)-(180, 35), a list (10, 50)-(290, 190)
// and a second, unnamed edit twice.
ControlSnapshot Sample() {
  ControlSnapshot s;
  s.items = {ControlItem{-1, u"\"Options\":#32770", CTLKIND_DIALOG, 0},
             ControlItem{0, u"\"OK\":Button", CTLKIND_PUSHBUTTON, 1},
             ControlItem{0, u"\"Cancel\":Button", CTLKIND_PUSHBUTTON, 2},
             ControlItem{0, u"\"\":SysListView32", CTLKIND_LISTVIEW, 3},
             ControlItem{0, u"\"\":Edit", CTLKIND_EDIT, 4},
             ControlItem{0, u"\"\":Edit", CTLKIND_EDIT, 5}};
  s.controlRects = {Rect{0, 0, 300, 200},   Rect{10, 10, 90, 35},   Rect{100, 10, 180, 35},
                    Rect{10, 50, 290, 190}, Rect{200, 40, 290, 45}, Rect{200, 46, 290, 49}};
  return s;
}

}  // namespace

TEST(ShotScope, ControlsRangesAndMarginsLandInThePicture) {
  const ControlSnapshot s = Sample();
  const Rect picture{0, 0, 300, 200};
  // A quarter turn clockwise: (x, y) of the capture goes to (199 - y, x) of a 200 x 300 picture.
  const OrientationMapping clockwise{0, -1, 1, 0, 200, 0};
  const Rect turned{0, 0, 200, 300};
  struct Case {
    const char* name;
    ShotScope scope;
    const OrientationMapping& orientation;
    Rect picture;
    Rect rect;
    int32_t control;
    bool rangeCut;
  };
  const Case cases[] = {
      {"the whole picture", {}, kIdentityOrientation, picture, picture, -1, false},
      {"one control",
       {{u"\"OK\":Button"}},
       kIdentityOrientation,
       picture,
       {10, 10, 90, 35},
       1,
       false},
      {"the box round two controls",
       {{u"\"OK\":Button", u"\"Cancel\":Button"}},
       kIdentityOrientation,
       picture,
       {10, 10, 180, 35},
       -1,
       false},
      {"a margin on every side",
       {{u"\"OK\":Button"}, {}, false, {4, 5, 6, 7}},
       kIdentityOrientation,
       picture,
       {6, 5, 96, 42},
       1,
       false},
      {"a margin clipped to the picture, silently",
       {{u"#3"}, {}, false, {20, 20, 20, 20}},
       kIdentityOrientation,
       picture,
       {0, 30, 300, 200},
       3,
       false},
      {"a range of the turned picture",
       {{}, Rect{0, 0, 50, 60}},
       clockwise,
       turned,
       {0, 0, 50, 60},
       -1,
       false},
      {"a range of the capture, turned with it",
       {{}, Rect{10, 10, 90, 35}, true},
       clockwise,
       turned,
       {165, 10, 190, 90},
       -1,
       false},
      {"a control of the turned picture",
       {{u"\"OK\":Button"}},
       clockwise,
       turned,
       {165, 10, 190, 90},
       1,
       false},
      {"a range past the picture is cut",
       {{}, Rect{250, 150, 400, 300}},
       kIdentityOrientation,
       picture,
       {250, 150, 300, 200},
       -1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResolvedScope r = ResolveShotScope(c.scope, s, c.orientation, c.picture);
    ASSERT_EQ(r.problem, ScopeProblem::kNone);
    EXPECT_EQ(r.rect, c.rect);
    EXPECT_EQ(r.control, c.control);
    EXPECT_EQ(r.rangeCut, c.rangeCut);
  }
}

TEST(ShotScope, ProblemsNameThePathOrTheRange) {
  const ControlSnapshot s = Sample();
  const Rect picture{0, 0, 300, 200};
  const ResolvedScope none =
      ResolveShotScope({{u"\"OK\":Button", u"\"Apply\":Button"}}, s, kIdentityOrientation, picture);
  EXPECT_EQ(none.problem, ScopeProblem::kNoControl);
  EXPECT_EQ(none.path, u"\"Apply\":Button");
  const ResolvedScope several =
      ResolveShotScope({{u"\"\":Edit"}}, s, kIdentityOrientation, picture);
  EXPECT_EQ(several.problem, ScopeProblem::kSeveralControls);
  EXPECT_EQ(several.candidates, (std::vector<uint32_t>{4, 5}));
  const ResolvedScope outside =
      ResolveShotScope({{}, Rect{400, 0, 450, 50}}, s, kIdentityOrientation, picture);
  EXPECT_EQ(outside.problem, ScopeProblem::kOutside);
  EXPECT_EQ(outside.wanted, (Rect{400, 0, 450, 50}));
  EXPECT_TRUE(outside.rect.IsEmpty());
  // A margin cannot bring a control that lies outside the picture into it.
  ControlSnapshot beyond = s;
  beyond.controlRects[1] = Rect{310, 10, 330, 20};
  const ResolvedScope away = ResolveShotScope({{u"\"OK\":Button"}, {}, false, {20, 0, 0, 0}},
                                              beyond, kIdentityOrientation, picture);
  EXPECT_EQ(away.problem, ScopeProblem::kOutside);
}
