#pragma once
// The kind of a recorded control. A window's kind is guessed from its class and, for buttons,
// scroll bars and up-down controls, from its style; it is also the index of its picture in the
// control tree's image list (bitmap 134, images of 16 x 16). An element without a window of its
// own takes its kind from its accessible role: roles that describe a window kind take that
// kind, every other role has a kind of its own, and ControlKindImage picks its picture.

#include <cstdint>
#include <string_view>

enum ControlKind : int32_t {
  CTLKIND_WINDOW = 0,
  CTLKIND_PUSHBUTTON = 1,
  CTLKIND_LISTBOX = 2,
  CTLKIND_COMBOBOX = 3,
  CTLKIND_STATIC = 4,
  CTLKIND_EDIT = 5,
  CTLKIND_RADIOBUTTON = 6,
  CTLKIND_CHECKBOX = 7,
  CTLKIND_GROUPBOX = 8,
  CTLKIND_TREEVIEW = 9,
  CTLKIND_HSCROLLBAR = 10,
  CTLKIND_VSCROLLBAR = 11,
  CTLKIND_HEADER = 12,
  CTLKIND_LISTVIEW = 13,
  CTLKIND_DIALOG = 14,
  CTLKIND_TABCONTROL = 15,
  CTLKIND_STATUSBAR = 16,
  CTLKIND_HOTKEY = 17,
  CTLKIND_HUPDOWN = 18,
  CTLKIND_VUPDOWN = 19,
  CTLKIND_TRACKBAR = 20,
  CTLKIND_ANIMATE = 21,
  CTLKIND_PROGRESS = 22,
  CTLKIND_TOOLBAR = 23,
  CTLKIND_REBAR = 24,
  CTLKIND_CLIPBOARD = 25,  // only the root of a pasted picture
  CTLKIND_FILE = 26,       // only the root of an opened or dropped file
  // Kinds only elements without a window have, one for each accessible role that no window kind
  // describes; CTLKIND_ELEMENT for a role the system did not define.
  CTLKIND_ELEMENT = 27,
  CTLKIND_TITLEBAR,
  CTLKIND_MENUBAR,
  CTLKIND_SCROLLBAR,
  CTLKIND_GRIP,
  CTLKIND_SOUND,
  CTLKIND_CURSOR,
  CTLKIND_CARET,
  CTLKIND_ALERT,
  CTLKIND_CLIENT,
  CTLKIND_MENU,
  CTLKIND_MENUITEM,
  CTLKIND_TOOLTIP,
  CTLKIND_APPLICATION,
  CTLKIND_DOCUMENT,
  CTLKIND_PANE,
  CTLKIND_CHART,
  CTLKIND_BORDER,
  CTLKIND_SEPARATOR,
  CTLKIND_TABLE,
  CTLKIND_COLUMNHEADER,
  CTLKIND_ROWHEADER,
  CTLKIND_COLUMN,
  CTLKIND_ROW,
  CTLKIND_CELL,
  CTLKIND_LINK,
  CTLKIND_HELPBALLOON,
  CTLKIND_CHARACTER,
  CTLKIND_LISTITEM,
  CTLKIND_TREEITEM,
  CTLKIND_TAB,
  CTLKIND_PROPERTYPAGE,
  CTLKIND_INDICATOR,
  CTLKIND_GRAPHIC,
  CTLKIND_DROPLIST,
  CTLKIND_DIAL,
  CTLKIND_SPINBUTTON,
  CTLKIND_DIAGRAM,
  CTLKIND_EQUATION,
  CTLKIND_DROPDOWNBUTTON,
  CTLKIND_MENUBUTTON,
  CTLKIND_GRIDDROPDOWNBUTTON,
  CTLKIND_WHITESPACE,
  CTLKIND_CLOCK,
  CTLKIND_SPLITBUTTON,
  CTLKIND_IPADDRESS,
  CTLKIND_OUTLINEBUTTON,
};

// The window kinds, which are also the first pictures of the image list.
inline constexpr int32_t kControlKindCount = 27;
// Every kind, the element kinds included.
inline constexpr int32_t kAllControlKindCount = CTLKIND_OUTLINEBUTTON + 1;
// The pictures of the image list: one per window kind, then those drawn for elements.
inline constexpr int32_t kControlImageCount = 33;

// The kind of a window of class `className` (as the system reports it) with window style
// `style`. Class names match whole and regardless of the case of ASCII letters. The captured
// window itself (`isRoot`) is either a dialog ("#32770") or a plain window, whatever its class.
ControlKind ControlKindOf(std::u16string_view className, uint32_t style, bool isRoot);

// The kind of an element whose accessible role (ROLE_SYSTEM_*, 1 to 64) is `role`;
// CTLKIND_ELEMENT for any other value.
ControlKind ControlKindOfRole(uint32_t role);

// The name of an element kind ("tab", "list-item", ...); empty for a window kind and for
// values outside the enumeration. Like the window kinds' names these are part of the map's file
// format and never translated.
std::string_view ElementKindName(ControlKind kind);

// The index of the kind's picture in the image list: a window kind's own, the nearest picture
// for an element kind, and the generic element picture where none fits.
int32_t ControlKindImage(ControlKind kind);
