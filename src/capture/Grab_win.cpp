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

namespace {

// Copies `grabbed` (screen coordinates) from `source`, whose origin lies at `origin` on the
// screen, into a new bitmap of width x height; the grabbed part lands in its top-left corner.
bool CopyFromDc(HDC source, POINT origin, const Rect& grabbed, int64_t width, int64_t height,
                GdiBitmap& bitmap, GdiPalette& palette, int drawCursor) {
  MemoryDc memDC(CreateCompatibleDC(source));
  if (!memDC) return false;
  if (width > INT32_MAX || height > INT32_MAX) return false;
  bitmap.reset(CreateCompatibleBitmap(source, static_cast<int>(width), static_cast<int>(height)));
  if (!bitmap) return false;
  SelectGuard selectBitmap(memDC.get(), bitmap.get());

  palette = SystemPalette(source);
  PaletteGuard selectPalette(memDC.get(), palette.get(), false);
  if (selectPalette.selected()) RealizePalette(memDC.get());

  const bool copied = BitBlt(memDC.get(), 0, 0, static_cast<int>(grabbed.Width()),
                             static_cast<int>(grabbed.Height()), source, grabbed.left - origin.x,
                             grabbed.top - origin.y, SRCCOPY) != FALSE;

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

}  // namespace

bool GrabWindow(HWND target, GdiBitmap& bitmap, GdiPalette& palette, int drawCursor) {
  bitmap.reset();
  palette.reset();

  // The desktop is read through the screen's own DC, whose coordinates are screen coordinates
  // over every monitor; the desktop window's rectangle covers the primary monitor only.
  const bool desktop = target == GetDesktopWindow();
  WindowDc windowDC(desktop ? nullptr : target, !desktop);
  if (!windowDC) return false;

  const Rect clip = GrabClip(RectOf(GetScreenArea()));
  const Rect bounds = desktop ? clip : RectOf(GetFrameBounds(target));
  const Rect grabbed = IntersectRects(clip, bounds);

  // A window DC has its origin at the window rectangle's top-left corner.
  RECT origin{};
  if (!desktop) GetWindowRect(target, &origin);
  return CopyFromDc(windowDC.get(), POINT{origin.left, origin.top}, grabbed, bounds.Width(),
                    bounds.Height(), bitmap, palette, drawCursor);
}

bool GrabScreenRect(const Rect& area, GdiBitmap& bitmap, GdiPalette& palette, int drawCursor) {
  bitmap.reset();
  palette.reset();
  const Rect grabbed = IntersectRects(GrabClip(RectOf(GetScreenArea())), area);
  if (grabbed.IsEmpty()) return false;
  WindowDc screenDC(nullptr);
  if (!screenDC) return false;
  return CopyFromDc(screenDC.get(), POINT{0, 0}, grabbed, grabbed.Width(), grabbed.Height(), bitmap,
                    palette, drawCursor);
}
