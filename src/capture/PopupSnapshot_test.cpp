#include "capture/PopupSnapshot.h"

#include <gtest/gtest.h>

namespace {

// A window grabbed at (100, 50) on the screen with one child.
ControlSnapshot WindowAt100x50() {
  ControlSnapshot s;
  s.captureOffset = Point{-100, -50};
  s.controlRects = {Rect{0, 0, 300, 200}, Rect{10, 20, 90, 45}};
  s.items = {ControlItem{-1, u"\"Sample\":Frame", CTLKIND_WINDOW, 0},
             ControlItem{0, u"\"OK\":Button", CTLKIND_PUSHBUTTON, 1}};
  return s;
}

}  // namespace

TEST(PopupSnapshot, MovesTheWindowAndAddsEachPopupUnderTheRoot) {
  ControlSnapshot s = WindowAt100x50();
  // A menu hanging out below the window, a list to its left.
  const Rect area{80, 50, 400, 300};
  const PopupEntry popups[] = {
      {Rect{110, 70, 200, 300},
       u"",
       u"#32768",
       CTLKIND_MENU,
       {{Rect{113, 73, 197, 90}, u"Options..."}, {Rect{113, 90, 197, 107}, u"Exit"}}},
      {Rect{80, 150, 120, 220}, u"", u"ComboLBox", CTLKIND_DROPDOWNLIST, {}},
  };
  AddPopupsToSnapshot(s, area, popups);
  EXPECT_EQ(s.captureOffset, (Point{-80, -50}));
  EXPECT_EQ(s.controlRects, (std::vector<Rect>{{20, 0, 320, 200},
                                               {30, 20, 110, 45},
                                               {30, 20, 120, 250},
                                               {33, 23, 117, 40},
                                               {33, 40, 117, 57},
                                               {0, 100, 40, 170}}));
  EXPECT_EQ(s.items, (std::vector<ControlItem>{
                         {-1, u"\"Sample\":Frame", CTLKIND_WINDOW, 0},
                         {0, u"\"OK\":Button", CTLKIND_PUSHBUTTON, 1},
                         {0, u"\"\":#32768", CTLKIND_MENU, 2},
                         {2, u"\"Options...\":MenuItem", CTLKIND_MENUITEM, 3},
                         {2, u"\"Exit\":MenuItem", CTLKIND_MENUITEM, 4},
                         {0, u"\"\":ComboLBox", CTLKIND_DROPDOWNLIST, 5},
                     }));
}

TEST(PopupSnapshot, LeavesOutWhatLiesOutsideTheArea) {
  ControlSnapshot s = WindowAt100x50();
  const Rect area{100, 50, 400, 250};
  const PopupEntry popups[] = {
      {Rect{500, 500, 600, 600}, u"", u"#32768", CTLKIND_MENU, {{Rect{510, 510, 590, 530}, u"A"}}},
      {Rect{350, 200, 450, 300}, u"tip", u"tooltips_class32", CTLKIND_TOOLTIP, {}},
      {Rect{120, 60, 200, 150}, u"", u"#32768", CTLKIND_MENU, {{Rect{130, 400, 190, 420}, u"B"}}},
  };
  AddPopupsToSnapshot(s, area, popups);
  EXPECT_EQ(s.controlRects,
            (std::vector<Rect>{
                {0, 0, 300, 200}, {10, 20, 90, 45}, {250, 150, 300, 200}, {20, 10, 100, 100}}));
  ASSERT_EQ(s.items.size(), 4u);
  EXPECT_EQ(s.items[2], (ControlItem{0, u"\"tip\":tooltips_class32", CTLKIND_TOOLTIP, 2}));
  EXPECT_EQ(s.items[3], (ControlItem{0, u"\"\":#32768", CTLKIND_MENU, 3}));
}
