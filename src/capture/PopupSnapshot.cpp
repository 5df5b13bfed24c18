#include "capture/PopupSnapshot.h"

#include "capture/ControlItemText.h"
#include "geometry/ScreenGeometry.h"

void AddPopupsToSnapshot(ControlSnapshot& snapshot, const Rect& area,
                         std::span<const PopupEntry> popups) {
  // The window's grabbed part began at -captureOffset on the screen; the picture now begins at
  // the area's corner.
  const int64_t dx = -int64_t{snapshot.captureOffset.x} - area.left;
  const int64_t dy = -int64_t{snapshot.captureOffset.y} - area.top;
  const Rect picture{0, 0, static_cast<int32_t>(area.Width()), static_cast<int32_t>(area.Height())};
  for (Rect& r : snapshot.controlRects) {
    if (r.IsEmpty()) continue;
    r = IntersectRects(
        picture, Rect{static_cast<int32_t>(r.left + dx), static_cast<int32_t>(r.top + dy),
                      static_cast<int32_t>(r.right + dx), static_cast<int32_t>(r.bottom + dy)});
  }
  snapshot.captureOffset = Point{-area.left, -area.top};
  const auto add = [&](const Rect& onScreen, int32_t parent, std::u16string_view caption,
                       std::u16string_view className, ControlKind kind) -> int32_t {
    const Rect visible = IntersectRects(area, onScreen);
    if (visible.IsEmpty()) return -1;
    const uint32_t entry = static_cast<uint32_t>(snapshot.items.size());
    snapshot.controlRects.push_back(ScreenToPicture(visible, area));
    snapshot.items.push_back(ControlItem{parent, ControlItemText(caption, className), kind, entry});
    return static_cast<int32_t>(entry);
  };
  for (const PopupEntry& popup : popups) {
    const int32_t index = add(popup.rect, 0, popup.caption, popup.className, popup.kind);
    if (index < 0) continue;
    for (const PopupItem& item : popup.items) {
      add(item.rect, index, item.text, kMenuItemClass, CTLKIND_MENUITEM);
    }
  }
}
