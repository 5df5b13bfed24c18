// The picture view's painting and palettes.
#include "geometry/Rect_win.h"
#include "ui/DeviceContext.h"
#include "view/PicWnd.h"

namespace {

// Fills by drawing an empty string with an opaque background, so no brush has to be created or
// freed. The old background colour is put back because the caller goes on using the DC.
void FillSolid(HDC dc, const Rect& r, COLORREF color) {
  if (r.IsEmpty()) return;
  const RECT rc = RectOf(r);
  const COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

}  // namespace

// ---- painting --------------------------------------------------------------------------------

void CPicWnd::OnPaint() {
  PaintDc paint(hwnd());
  OnDraw(paint.get(), paint.paint().rcPaint);
}

void CPicWnd::OnDraw(HDC dc, const RECT& clip) {
  // The picture must come first: the range frame inverts the pixels already there, so a picture
  // drawn after it would cover it.
  DrawPicture(dc, clip);
  InvertRangeFrame(dc);
}

void CPicWnd::DrawPicture(HDC dc, const RECT& clipRect) {
  RECT client;
  GetClientRect(hwnd(), &client);
  RECT box = clipRect;
  // Narrows the work to what the DC will really let through; if the clip box cannot be read, the
  // caller's rectangle stands in.
  if (GetClipBox(dc, &box) == ERROR) box = clipRect;
  // With marks the document hands a marked copy, made once per change of picture or marks;
  // without them the picture itself.
  const PictureBitmap& shown = doc_.Shown();
  HBITMAP current = shown ? shown.bitmap.get() : GetCurrentBitmap();
  if (current == nullptr) {
    FillSolid(dc, RectOf(client), m_crBack);
    return;
  }
  const PicturePaintPlan plan = PlanPicturePaint(Geometry(), RectOf(client), RectOf(box));
  if (plan.drawPicture) {
    MemoryDc memDC(CreateCompatibleDC(dc));
    SelectGuard selectPicture(memDC.get(), current);
    HPALETTE palette = shown ? shown.palette.get() : GetCurrentPalette();
    bool background = false;
    if (palette != nullptr) {
      HWND foreground = GetForegroundWindow();
      // The palette is realized as a foreground one only while the view or its top-level window is
      // in front, so that painting in the background does not take the system colours from the
      // active window.
      background = foreground != hwnd() && foreground != GetAncestor(hwnd(), GA_ROOT);
    }
    PaletteGuard selectPalette(dc, palette, background);
    if (selectPalette.selected()) RealizePalette(dc);

    const Rect& s = plan.source;
    const Rect& d = plan.destination;
    if (!plan.stretch) {
      BitBlt(dc, d.left, d.top, int(d.Width()), int(d.Height()), memDC.get(), s.left, s.top,
             SRCCOPY);
    } else {
      // Stretched off-screen first, so the screen never shows a half-stretched picture.
      HDC stretchDC = m_stretchSurface.Prepare(dc, int(d.Width()), int(d.Height()));
      if (stretchDC != nullptr) {
        PaletteGuard stretchPalette(stretchDC, palette, background);
        if (stretchPalette.selected()) RealizePalette(stretchDC);
        StretchBlt(stretchDC, 0, 0, int(d.Width()), int(d.Height()), memDC.get(), s.left, s.top,
                   int(s.Width()), int(s.Height()), SRCCOPY);
        BitBlt(dc, d.left, d.top, plan.copyWidth, plan.copyHeight, stretchDC, 0, 0, SRCCOPY);
      }
    }
  }
  // Both strips are filled outside the drawPicture test, so the background beside the picture is
  // painted even when no part of the picture needs drawing.
  if (plan.fillRight) FillSolid(dc, *plan.fillRight, m_crBack);
  if (plan.fillBelow) FillSolid(dc, *plan.fillBelow, m_crBack);
}

// R2_NOT inverts whatever is under the outline, and the null brush leaves the inside alone.
// Rectangle leaves out the right and bottom edges: a frame of 4, 4, 12, 8 inverts columns 4 and 11
// and rows 4 and 7.
void CPicWnd::InvertRangeFrame(HDC dc) {
  const Rect frame = PictureToClientRect(Geometry(), m_rcRange);
  const int oldRop = SetROP2(dc, R2_NOT);
  SelectGuard brush(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
  SetROP2(dc, oldRop);
}

// ---- palettes --------------------------------------------------------------------------------

UINT CPicWnd::RealizeForeground(HDC dc) {
  HPALETTE palette = GetCurrentPalette();
  if (palette == nullptr) return 0;
  PaletteGuard select(dc, palette, false);
  const UINT changed = RealizePalette(dc);
  // Once system palette entries have changed, pixels already on screen may show wrong colours, so
  // the whole view is repainted.
  if (changed != 0 && changed != GDI_ERROR) InvalidateRect(hwnd(), nullptr, TRUE);
  // A failure is reported as 0, the same as no change, so OnQueryNewPalette never returns
  // GDI_ERROR as a count.
  return changed == GDI_ERROR ? 0 : changed;
}

LRESULT CPicWnd::OnQueryNewPalette() {
  if (GetCurrentPalette() == nullptr) return 0;
  WindowDc dc(hwnd());
  return RealizeForeground(dc.get());
}

void CPicWnd::OnPaletteChanged(HWND changer) {
  DefaultHandling(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changer), 0);
  // A change made by the view's own top-level window is not answered, since realizing again in
  // reply could start another round of palette messages.
  if (GetCurrentPalette() == nullptr || changer == GetAncestor(hwnd(), GA_ROOT)) return;
  WindowDc dc(hwnd());
  RealizeForeground(dc.get());
}
