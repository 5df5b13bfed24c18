#include "capture/Grab.h"

#include <vector>

#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "geometry/ScreenGeometry.h"
#include "ui/DeviceContext.h"

namespace {

GdiPalette SystemPalette(HDC dc) {
  if ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) == 0) return GdiPalette{};
  struct {
    WORD version;
    WORD entries;
    PALETTEENTRY entry[256];
  } logical{0x300, 0, {}};
  logical.entries = static_cast<WORD>(GetSystemPaletteEntries(dc, 0, 256, logical.entry));
  return GdiPalette(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
}

}  // namespace

bool GrabWindow(HWND target, GdiBitmap& bitmap, GdiPalette& palette, int drawCursor) {
  bitmap.reset();
  palette.reset();

  // The desktop is read through the screen's own DC, whose coordinates are screen coordinates
  // over every monitor; the desktop window's rectangle covers the primary monitor only.
  const bool desktop = target == GetDesktopWindow();
  WindowDc windowDC(desktop ? nullptr : target, !desktop);
  if (!windowDC) return false;
  MemoryDc memDC(CreateCompatibleDC(windowDC.get()));
  if (!memDC) return false;

  const Rect clip = GrabClip(RectOf(GetScreenArea()));
  const Rect bounds = desktop ? clip : RectOf(GetFrameBounds(target));
  const Rect grabbed = IntersectRects(clip, bounds);
  if (bounds.Width() > INT32_MAX || bounds.Height() > INT32_MAX) return false;

  bitmap.reset(CreateCompatibleBitmap(windowDC.get(), static_cast<int>(bounds.Width()),
                                      static_cast<int>(bounds.Height())));
  if (!bitmap) return false;
  SelectGuard selectBitmap(memDC.get(), bitmap.get());

  palette = SystemPalette(windowDC.get());
  PaletteGuard selectPalette(memDC.get(), palette.get(), false);
  if (selectPalette.selected()) RealizePalette(memDC.get());

  // A window DC has its origin at the window rectangle's top-left corner.
  RECT origin{};
  if (!desktop) GetWindowRect(target, &origin);
  const bool copied =
      BitBlt(memDC.get(), 0, 0, static_cast<int>(grabbed.Width()),
             static_cast<int>(grabbed.Height()), windowDC.get(), grabbed.left - origin.left,
             grabbed.top - origin.top, SRCCOPY) != FALSE;

  if (drawCursor == 1) {
    // The cursor as this thread knows it, not necessarily the shape the target shows.
    HCURSOR cursor = GetCursor();
    POINT at{};
    if (cursor != nullptr && GetCursorPos(&at)) {
      const Point inPicture = ScreenToPicture(Point{at.x, at.y}, grabbed);
      DrawIcon(memDC.get(), inPicture.x, inPicture.y, cursor);
    }
  }
  return copied;
}
