#pragma once
// The pop-ups a shot includes (menus, drop-down lists, tooltips, the window's own pop-up
// windows) in the control snapshot: the picture then shows more than the window, so the
// snapshot moves to the picture's corner and each pop-up becomes an entry under the root, its
// menu items under it where the system told them.

#include <span>
#include <string>
#include <vector>

#include "capture/ControlKind.h"
#include "capture/ControlSnapshot.h"
#include "geometry/Rect.h"

struct PopupItem {
  Rect rect;  // screen coordinates
  std::u16string text;
};

struct PopupEntry {
  Rect rect;  // screen coordinates
  std::u16string caption;
  std::u16string className;
  ControlKind kind = CTLKIND_WINDOW;
  std::vector<PopupItem> items;  // menu items, in menu order
};

// The class name menu items carry in their tree texts ("Open...":MenuItem): they are no windows
// and have none of their own.
inline constexpr std::u16string_view kMenuItemClass = u"MenuItem";

// Moves `snapshot` (recorded of the window alone) to a picture of the screen rectangle `area`,
// which holds the window's grabbed part, and appends each pop-up as a child of the root, its
// items as its children. Rectangles are clipped to `area`; a pop-up or item wholly outside it
// is left out.
void AddPopupsToSnapshot(ControlSnapshot& snapshot, const Rect& area,
                         std::span<const PopupEntry> popups);
