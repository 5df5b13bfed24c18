#include "capture/Grab.h"

#include <vector>

#include "capture/ScreenArea.h"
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

  WindowDc windowDC(target, true);
  if (!windowDC) return false;
  MemoryDc memDC(CreateCompatibleDC(windowDC.get()));
  if (!memDC) return false;

  const RECT clip = GetScreenArea();
  const RECT bounds = target == GetDesktopWindow() ? clip : GetFrameBounds(target);
  RECT grabbed{};
  IntersectRect(&grabbed, &clip, &bounds);

  bitmap.reset(CreateCompatibleBitmap(windowDC.get(), bounds.right - bounds.left,
                                      bounds.bottom - bounds.top));
  if (!bitmap) return false;
  SelectGuard selectBitmap(memDC.get(), bitmap.get());

  palette = SystemPalette(windowDC.get());
  PaletteGuard selectPalette(memDC.get(), palette.get(), false);
  if (selectPalette.selected()) RealizePalette(memDC.get());

  RECT window{};
  GetWindowRect(target, &window);
  const bool copied =
      BitBlt(memDC.get(), 0, 0, grabbed.right - grabbed.left, grabbed.bottom - grabbed.top,
             windowDC.get(), grabbed.left - window.left, grabbed.top - window.top,
             SRCCOPY) != FALSE;

  if (drawCursor == 1) {
    // The cursor as this thread knows it, not necessarily the shape the target shows.
    HCURSOR cursor = GetCursor();
    POINT at{};
    if (cursor != nullptr && GetCursorPos(&at)) {
      DrawIcon(memDC.get(), at.x - grabbed.left, at.y - grabbed.top, cursor);
    }
  }
  return copied;
}
