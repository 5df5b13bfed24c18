#include "capture/ControlKind.h"

#include <string>

namespace {

// Style bits read here, defined locally so that this file needs no platform header.
constexpr uint32_t kButtonTypeMask = 0x000F;     // BS_TYPEMASK
constexpr uint32_t kScrollBarVertical = 0x0001;  // SBS_VERT
constexpr uint32_t kUpDownHorizontal = 0x0040;   // UDS_HORZ

constexpr std::u16string_view kDialogClass = u"#32770";

// Only ASCII letters change: every class name the kinds know is ASCII, and folding other
// code units (a full-width letter, a dotless i) could make a foreign class match by accident.
std::u16string UpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& unit : upper) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
  }
  return upper;
}

ControlKind ButtonKind(uint32_t style) {
  switch (style & kButtonTypeMask) {
    case 2:  // BS_CHECKBOX
    case 3:  // BS_AUTOCHECKBOX
      return CTLKIND_CHECKBOX;
    case 4:  // BS_RADIOBUTTON
    case 9:  // BS_AUTORADIOBUTTON
      return CTLKIND_RADIOBUTTON;
    case 7:  // BS_GROUPBOX
      return CTLKIND_GROUPBOX;
    default:
      // Push buttons and everything drawn like one: the three-state check boxes (5, 6) have no
      // picture of their own in the image list, nor do user, owner-drawn and newer button types.
      return CTLKIND_PUSHBUTTON;
  }
}

struct ClassKind {
  std::u16string_view upperName;
  ControlKind kind;
};

constexpr ClassKind kKindsByClass[] = {
    {u"LISTBOX", CTLKIND_LISTBOX},
    {u"COMBOBOX", CTLKIND_COMBOBOX},
    {u"STATIC", CTLKIND_STATIC},
    {u"EDIT", CTLKIND_EDIT},
    {u"SYSTREEVIEW32", CTLKIND_TREEVIEW},
    {u"SYSHEADER32", CTLKIND_HEADER},
    {u"SYSLISTVIEW32", CTLKIND_LISTVIEW},
    {kDialogClass, CTLKIND_DIALOG},
    {u"SYSTABCONTROL32", CTLKIND_TABCONTROL},
    {u"MSCTLS_STATUSBAR32", CTLKIND_STATUSBAR},
    {u"MSCTLS_HOTKEY32", CTLKIND_HOTKEY},
    {u"MSCTLS_TRACKBAR32", CTLKIND_TRACKBAR},
    {u"SYSANIMATE32", CTLKIND_ANIMATE},
    {u"MSCTLS_PROGRESS32", CTLKIND_PROGRESS},
    {u"TOOLBARWINDOW32", CTLKIND_TOOLBAR},
    {u"REBARWINDOW32", CTLKIND_REBAR},
    {u"#32768", CTLKIND_MENU},
    {u"COMBOLBOX", CTLKIND_DROPDOWNLIST},
    {u"TOOLTIPS_CLASS32", CTLKIND_TOOLTIP},
};

}  // namespace

ControlKind ControlKindOf(std::u16string_view className, uint32_t style, bool isRoot) {
  const std::u16string upper = UpperAscii(className);
  if (isRoot) return upper == kDialogClass ? CTLKIND_DIALOG : CTLKIND_WINDOW;

  if (upper == u"BUTTON") return ButtonKind(style);
  if (upper == u"SCROLLBAR") {
    return (style & kScrollBarVertical) != 0 ? CTLKIND_VSCROLLBAR : CTLKIND_HSCROLLBAR;
  }
  if (upper == u"MSCTLS_UPDOWN32") {
    return (style & kUpDownHorizontal) != 0 ? CTLKIND_HUPDOWN : CTLKIND_VUPDOWN;
  }
  for (const ClassKind& entry : kKindsByClass) {
    if (upper == entry.upperName) return entry.kind;
  }
  return CTLKIND_WINDOW;
}
