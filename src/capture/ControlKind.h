#pragma once
// The kind of a recorded control: the index of its picture in the control tree's image list
// (bitmap 134, 31 images of 16 x 16). The kind is guessed from the window class and, for
// buttons, scroll bars and up-down controls, from the window style.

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
  // Pop-ups of the captured window's program, recorded when a shot includes them.
  CTLKIND_MENU = 27,
  CTLKIND_DROPDOWNLIST = 28,
  CTLKIND_TOOLTIP = 29,
  CTLKIND_MENUITEM = 30,
};

inline constexpr int32_t kControlKindCount = 31;

// The kind of a window of class `className` (as the system reports it) with window style
// `style`. Class names match whole and regardless of the case of ASCII letters. The captured
// window itself (`isRoot`) is either a dialog ("#32770") or a plain window, whatever its class.
ControlKind ControlKindOf(std::u16string_view className, uint32_t style, bool isRoot);
