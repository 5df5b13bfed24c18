#include "capture/ControlKind.h"

#include <iterator>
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

namespace {

// The pictures drawn for elements, after the window kinds' own.
enum ElementImage : int32_t {
  kImageTab = 27,
  kImageListItem = 28,
  kImageTreeItem = 29,
  kImageMenuItem = 30,
  kImageLink = 31,
  kImageElement = 32,
};

// The accessible roles in their system order: entry r - 1 is the kind of role r.
constexpr ControlKind kKindsByRole[] = {
    CTLKIND_TITLEBAR,            // 0x01
    CTLKIND_MENUBAR,             // 0x02
    CTLKIND_SCROLLBAR,           // 0x03
    CTLKIND_GRIP,                // 0x04
    CTLKIND_SOUND,               // 0x05
    CTLKIND_CURSOR,              // 0x06
    CTLKIND_CARET,               // 0x07
    CTLKIND_ALERT,               // 0x08
    CTLKIND_WINDOW,              // 0x09
    CTLKIND_CLIENT,              // 0x0A
    CTLKIND_MENU,                // 0x0B: a pop-up menu
    CTLKIND_MENUITEM,            // 0x0C
    CTLKIND_TOOLTIP,             // 0x0D
    CTLKIND_APPLICATION,         // 0x0E
    CTLKIND_DOCUMENT,            // 0x0F
    CTLKIND_PANE,                // 0x10
    CTLKIND_CHART,               // 0x11
    CTLKIND_DIALOG,              // 0x12
    CTLKIND_BORDER,              // 0x13
    CTLKIND_GROUPBOX,            // 0x14: a grouping
    CTLKIND_SEPARATOR,           // 0x15
    CTLKIND_TOOLBAR,             // 0x16
    CTLKIND_STATUSBAR,           // 0x17
    CTLKIND_TABLE,               // 0x18
    CTLKIND_COLUMNHEADER,        // 0x19
    CTLKIND_ROWHEADER,           // 0x1A
    CTLKIND_COLUMN,              // 0x1B
    CTLKIND_ROW,                 // 0x1C
    CTLKIND_CELL,                // 0x1D
    CTLKIND_LINK,                // 0x1E
    CTLKIND_HELPBALLOON,         // 0x1F
    CTLKIND_CHARACTER,           // 0x20
    CTLKIND_LISTBOX,             // 0x21: a list
    CTLKIND_LISTITEM,            // 0x22
    CTLKIND_TREEVIEW,            // 0x23: an outline
    CTLKIND_TREEITEM,            // 0x24: an outline item
    CTLKIND_TAB,                 // 0x25: a page tab
    CTLKIND_PROPERTYPAGE,        // 0x26
    CTLKIND_INDICATOR,           // 0x27
    CTLKIND_GRAPHIC,             // 0x28
    CTLKIND_STATIC,              // 0x29: static text
    CTLKIND_EDIT,                // 0x2A: editable text
    CTLKIND_PUSHBUTTON,          // 0x2B
    CTLKIND_CHECKBOX,            // 0x2C
    CTLKIND_RADIOBUTTON,         // 0x2D
    CTLKIND_COMBOBOX,            // 0x2E
    CTLKIND_DROPLIST,            // 0x2F
    CTLKIND_PROGRESS,            // 0x30
    CTLKIND_DIAL,                // 0x31
    CTLKIND_HOTKEY,              // 0x32
    CTLKIND_TRACKBAR,            // 0x33: a slider
    CTLKIND_SPINBUTTON,          // 0x34
    CTLKIND_DIAGRAM,             // 0x35
    CTLKIND_ANIMATE,             // 0x36
    CTLKIND_EQUATION,            // 0x37
    CTLKIND_DROPDOWNBUTTON,      // 0x38
    CTLKIND_MENUBUTTON,          // 0x39
    CTLKIND_GRIDDROPDOWNBUTTON,  // 0x3A
    CTLKIND_WHITESPACE,          // 0x3B
    CTLKIND_TABCONTROL,          // 0x3C: a page tab list
    CTLKIND_CLOCK,               // 0x3D
    CTLKIND_SPLITBUTTON,         // 0x3E
    CTLKIND_IPADDRESS,           // 0x3F
    CTLKIND_OUTLINEBUTTON,       // 0x40
};

struct ElementKindFacts {
  std::string_view name;
  int32_t image;
};

// Entry k - CTLKIND_ELEMENT describes element kind k.
constexpr ElementKindFacts kElementKinds[] = {
    {"element", kImageElement},
    {"title-bar", CTLKIND_WINDOW},
    {"menu-bar", kImageMenuItem},
    {"scroll-bar", CTLKIND_VSCROLLBAR},
    {"grip", kImageElement},
    {"sound", kImageElement},
    {"cursor", kImageElement},
    {"caret", kImageElement},
    {"alert", kImageElement},
    {"client", CTLKIND_WINDOW},
    {"menu", kImageMenuItem},
    {"menu-item", kImageMenuItem},
    {"tooltip", kImageElement},
    {"application", CTLKIND_WINDOW},
    {"document", CTLKIND_EDIT},
    {"pane", CTLKIND_WINDOW},
    {"chart", kImageElement},
    {"border", kImageElement},
    {"separator", kImageElement},
    {"table", CTLKIND_LISTVIEW},
    {"column-header", CTLKIND_HEADER},
    {"row-header", CTLKIND_HEADER},
    {"column", kImageElement},
    {"row", kImageListItem},
    {"cell", kImageElement},
    {"link", kImageLink},
    {"help-balloon", kImageElement},
    {"character", kImageElement},
    {"list-item", kImageListItem},
    {"tree-item", kImageTreeItem},
    {"tab", kImageTab},
    {"property-page", CTLKIND_DIALOG},
    {"indicator", kImageElement},
    {"graphic", kImageElement},
    {"drop-list", CTLKIND_COMBOBOX},
    {"dial", kImageElement},
    {"spin-button", CTLKIND_VUPDOWN},
    {"diagram", kImageElement},
    {"equation", kImageElement},
    {"drop-down-button", CTLKIND_PUSHBUTTON},
    {"menu-button", CTLKIND_PUSHBUTTON},
    {"grid-drop-down-button", CTLKIND_PUSHBUTTON},
    {"white-space", kImageElement},
    {"clock", kImageElement},
    {"split-button", CTLKIND_PUSHBUTTON},
    {"ip-address", CTLKIND_EDIT},
    {"outline-button", CTLKIND_PUSHBUTTON},
};

static_assert(std::size(kKindsByRole) == 64);
static_assert(std::size(kElementKinds) == kAllControlKindCount - CTLKIND_ELEMENT);

}  // namespace

ControlKind ControlKindOfRole(uint32_t role) {
  if (role == 0 || role > std::size(kKindsByRole)) return CTLKIND_ELEMENT;
  return kKindsByRole[role - 1];
}

std::string_view ElementKindName(ControlKind kind) {
  if (kind < CTLKIND_ELEMENT || kind >= kAllControlKindCount) return {};
  return kElementKinds[kind - CTLKIND_ELEMENT].name;
}

int32_t ControlKindImage(ControlKind kind) {
  if (kind >= 0 && kind < kControlKindCount) return kind;
  if (kind >= CTLKIND_ELEMENT && kind < kAllControlKindCount) {
    return kElementKinds[kind - CTLKIND_ELEMENT].image;
  }
  return CTLKIND_WINDOW;
}
