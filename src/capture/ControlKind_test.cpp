#include "capture/ControlKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  return narrow;
}

}  // namespace

TEST(ControlKindOf, ClassNamesMatchWholeRegardlessOfAsciiCase) {
  struct Case {
    std::u16string_view className;
    ControlKind expected;
  };
  const Case cases[] = {
      {u"ListBox", CTLKIND_LISTBOX},
      {u"ComboBox", CTLKIND_COMBOBOX},
      {u"Static", CTLKIND_STATIC},
      {u"edit", CTLKIND_EDIT},
      {u"SysTreeView32", CTLKIND_TREEVIEW},
      {u"SysHeader32", CTLKIND_HEADER},
      {u"SysListView32", CTLKIND_LISTVIEW},
      {u"#32770", CTLKIND_DIALOG},
      {u"SysTabControl32", CTLKIND_TABCONTROL},
      {u"msctls_statusbar32", CTLKIND_STATUSBAR},
      {u"msctls_hotkey32", CTLKIND_HOTKEY},
      {u"msctls_trackbar32", CTLKIND_TRACKBAR},
      {u"SysAnimate32", CTLKIND_ANIMATE},
      {u"msctls_progress32", CTLKIND_PROGRESS},
      {u"ToolbarWindow32", CTLKIND_TOOLBAR},
      {u"ReBarWindow32", CTLKIND_REBAR},
      {u"#32768", CTLKIND_MENU},
      {u"ComboLBox", CTLKIND_DROPDOWNLIST},
      {u"tooltips_class32", CTLKIND_TOOLTIP},
      // Superclassed and wrapped controls merely contain a known name.
      {u"WindowsForms10.EDIT.app.0", CTLKIND_WINDOW},
      {u"EditEx", CTLKIND_WINDOW},
      {u"Afx:400000:8", CTLKIND_WINDOW},
      {u"", CTLKIND_WINDOW},
      // Only ASCII letters fold: a full-width letter or a dotless i must not pass for one.
      {u"\uFF25dit", CTLKIND_WINDOW},
      {u"L\u0131stBox", CTLKIND_WINDOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.className));
    EXPECT_EQ(ControlKindOf(c.className, 0, false), c.expected);
  }
}

TEST(ControlKindOf, ButtonsFollowTheirStyleType) {
  // Index = the style's low four bits; 5 and 6 are the three-state check boxes
  // (BS_3STATE, BS_AUTO3STATE), which have no picture of their own.
  const ControlKind byType[16] = {
      CTLKIND_PUSHBUTTON,  CTLKIND_PUSHBUTTON,  CTLKIND_CHECKBOX,   CTLKIND_CHECKBOX,
      CTLKIND_RADIOBUTTON, CTLKIND_PUSHBUTTON,  CTLKIND_PUSHBUTTON, CTLKIND_GROUPBOX,
      CTLKIND_PUSHBUTTON,  CTLKIND_RADIOBUTTON, CTLKIND_PUSHBUTTON, CTLKIND_PUSHBUTTON,
      CTLKIND_PUSHBUTTON,  CTLKIND_PUSHBUTTON,  CTLKIND_PUSHBUTTON, CTLKIND_PUSHBUTTON,
  };
  // Visible child windows with a tab stop: the higher bits must not disturb the type.
  const uint32_t otherBits = 0x50010000;
  for (uint32_t type = 0; type < 16; ++type) {
    SCOPED_TRACE(testing::Message() << "button type " << type);
    EXPECT_EQ(ControlKindOf(u"Button", otherBits | type, false), byType[type]);
  }
}

TEST(ControlKindOf, ScrollBarsAndUpDownsFollowTheirOrientationBit) {
  struct Case {
    std::u16string_view className;
    uint32_t style;
    ControlKind expected;
  };
  const Case cases[] = {
      {u"ScrollBar", 0x50000000, CTLKIND_HSCROLLBAR},
      {u"ScrollBar", 0x50000001, CTLKIND_VSCROLLBAR},
      {u"ScrollBar", 0x50000006, CTLKIND_HSCROLLBAR},  // alignment bits only
      {u"msctls_updown32", 0x50000040, CTLKIND_HUPDOWN},
      {u"msctls_updown32", 0x500000B6, CTLKIND_VUPDOWN},  // every other up-down bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Narrow(c.className) << " style 0x" << std::hex << c.style);
    EXPECT_EQ(ControlKindOf(c.className, c.style, false), c.expected);
  }
}

TEST(ControlKindOf, TheRootIsEitherADialogOrAPlainWindow) {
  EXPECT_EQ(ControlKindOf(u"#32770", 0, true), CTLKIND_DIALOG);
  EXPECT_EQ(ControlKindOf(u"Button", 0x7, true), CTLKIND_WINDOW);
  EXPECT_EQ(ControlKindOf(u"Edit", 0, true), CTLKIND_WINDOW);
  EXPECT_EQ(ControlKindOf(u"#327700", 0, true), CTLKIND_WINDOW);
}
