#include "view/PicWnd.h"

#include <shellapi.h>

#include <algorithm>

#include "cursor/StampIcon.h"
#include "image/DibGdi.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/PrivateMessages.h"
#include "ui/ResourceLanguage.h"

namespace {

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

Rect BitmapRect(HBITMAP bitmap) {
  BITMAP bm{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(bm), &bm) == 0) return Rect{};
  return Rect{0, 0, bm.bmWidth, bm.bmHeight};
}

void FillSolid(HDC dc, const Rect& r, COLORREF color) {
  if (r.IsEmpty()) return;
  const RECT rc = ToRECT(r);
  const COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

}  // namespace

CPicWnd::CPicWnd(Point& rectSelPosition)
    : m_crBack(GetSysColor(COLOR_WINDOW)), m_dlgRectSel(rectSelPosition) {}

CPicWnd::~CPicWnd() = default;

bool CPicWnd::Create(HWND parent, const RECT& rect, UINT id, bool showRectSelAtStart) {
  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = kClassName;
  // No class cursor: the pointer keeps the shape set last (the stamping cursor sets one).
  wc.hCursor = nullptr;
  if (!RegisterWindowClass(wc)) return false;
  showRectSelAtStart_ = showRectSelAtStart;
  return CreateWindowOfClass(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             0, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
}

LRESULT CPicWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), x, y); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam),
               static_cast<int>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MOUSEACTIVATE:
      SetFocus(hwnd());
      return MA_ACTIVATE;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), x, y); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), x, y); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); break;
    case WM_RBUTTONUP: OnRButtonUp(x, y); break;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_SELECT_THIS_CONTROL) {
        OnSelectThisControl();
        return 0;
      }
      if (LOWORD(wParam) == ID_CURSOR_PASTE) {
        OnCursorPaste();
        return 0;
      }
      break;
    case UWM_SELCHANGE: return OnSelChange(wParam, lParam);
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    default: break;
  }
  return DefaultHandling(message, wParam, lParam);
}

// ---- creation and destruction -------------------------------------------------------------

LRESULT CPicWnd::OnCreate() {
  ShowScrollBar(hwnd(), SB_BOTH, FALSE);
  if (showRectSelAtStart_) ShowRectSelDlg(true);
  {
    WindowDc dc(hwnd());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  DragAcceptFiles(hwnd(), TRUE);
  return 0;
}

void CPicWnd::OnDestroy() {
  m_bmpPicture.reset();
  m_palPicture.reset();
  m_rcPicture = Rect{};
  m_rcControl = Rect{};
  m_bmpConverted.reset();
  m_palConverted.reset();
  m_dlgRectSel.DestroyWindow();
  m_dlgCursor.DestroyWindow();
}

// ---- pictures ------------------------------------------------------------------------------

void CPicWnd::SetPicture(GdiBitmap bitmap, GdiPalette palette) {
  m_bmpPicture.reset();
  m_palPicture.reset();
  m_rcPicture = Rect{};
  m_rcControl = Rect{};
  m_bmpConverted.reset();
  m_palConverted.reset();

  m_bmpPicture = std::move(bitmap);
  m_rcPicture = BitmapRect(m_bmpPicture.get());
  m_palPicture = std::move(palette);

  m_dZoomX = m_dZoomY = 1.0;
  UpdateScrollBars(false);
  m_orient = kIdentityOrientation;
  m_rcControl = m_rcPicture;
  m_rcRange = EmptyRangeAt(m_rcControl);
  if (HasWindow()) {
    WindowDc dc(hwnd());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  UpdateScrollBars(true);
  if (HasWindow()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void CPicWnd::SetConverted(GdiBitmap bitmap, GdiPalette palette) {
  m_bmpConverted = std::move(bitmap);
  m_palConverted = std::move(palette);
}

void CPicWnd::DiscardConverted() {
  m_bmpConverted.reset();
  m_palConverted.reset();
}

HBITMAP CPicWnd::GetCurrentBitmap() const {
  return m_bmpConverted ? m_bmpConverted.get() : m_bmpPicture.get();
}

HPALETTE CPicWnd::GetCurrentPalette() const {
  return m_palConverted ? m_palConverted.get() : m_palPicture.get();
}

GdiBitmap CPicWnd::CropPicture(const Rect& rect) {
  HBITMAP current = GetCurrentBitmap();
  if (current == nullptr) return GdiBitmap{};
  // The bitmap always goes with the palette of the same picture.
  HPALETTE palette = m_bmpConverted ? m_palConverted.get() : m_palPicture.get();
  WindowDc dc(hwnd());
  BITMAP bm{};
  if (GetObjectW(current, sizeof(bm), &bm) == 0 || bm.bmHeight <= 0) return GdiBitmap{};
  // Only the lines the rectangle covers are read: a small range of a large picture costs
  // what the range costs. An empty rectangle is left to the crop, which refuses it.
  const Rect normal{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                    std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  const int64_t height = bm.bmHeight;
  const int64_t top = std::clamp<int64_t>(normal.top, 0, height);
  const int64_t bottom = std::clamp<int64_t>(normal.bottom, 0, height);
  PackedDib lines;
  PackedDib part;
  if (normal.IsEmpty()) return GdiBitmap{};
  if (top >= bottom) return GdiBitmap{};  // wholly above or below: nothing to copy
  if (!DibFromBitmapLines(dc.get(), current, palette, static_cast<uint32_t>(top),
                          static_cast<uint32_t>(bottom), lines)) {
    return GdiBitmap{};
  }
  const Rect inLines{normal.left, static_cast<int32_t>(normal.top - top), normal.right,
                     static_cast<int32_t>(normal.bottom - top)};
  if (!DibCrop(lines, inLines, part)) return GdiBitmap{};
  return DibCreateSection(dc.get(), part);
}

// ---- zoom, background, orientation ----------------------------------------------------------

void CPicWnd::SetZoom(double zx, double zy) {
  m_dZoomX = zx;
  m_dZoomY = zy;
  UpdateScrollBars(false);
}

void CPicWnd::SetBackColor(COLORREF color) {
  if (color == m_crBack) return;
  m_crBack = color;
  if (HasWindow()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void CPicWnd::ComposeOrientation(const OrientationMapping& step) {
  m_orient = ::ComposeOrientation(m_orient, step);
}

Rect CPicWnd::MapRectFromCapture(const Rect& capture) const {
  return ::MapRectFromCapture(m_orient, capture);
}

bool CPicWnd::MapPointToCapture(Point& point) const { return ::MapPointToCapture(m_orient, point); }

bool CPicWnd::MapRectToCapture(Rect& rect) const { return ::MapRectToCapture(m_orient, rect); }

// ---- geometry and scrolling ------------------------------------------------------------------

ScrollBarState CPicWnd::BarState(int bar) const {
  SCROLLINFO info{sizeof(info), SIF_POS | SIF_RANGE};
  if (!HasWindow() || !GetScrollInfo(hwnd(), bar, &info)) return ScrollBarState{};
  return ScrollBarState{info.nPos, info.nMin, info.nMax};
}

ViewGeometry CPicWnd::Geometry() const {
  ViewGeometry g;
  g.zoomX = m_dZoomX;
  g.zoomY = m_dZoomY;
  g.shown = m_rcControl;
  g.hpos = BarState(SB_HORZ).pos;
  g.vpos = BarState(SB_VERT).pos;
  return g;
}

Rect CPicWnd::GetSizeRect() const { return SizeRect(m_rcRange, m_rcControl, m_rcPicture); }

void CPicWnd::UpdateScrollBars(bool resetPositions) {
  if (!HasWindow()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  const ScrollBarsLayout layout = LayoutScrollBars(Geometry(), FromRECT(client), BarState(SB_HORZ),
                                                   BarState(SB_VERT), resetPositions);
  const auto apply = [this](int bar, const ScrollAxisLayout& axis) {
    if (axis.visible) {
      SetScrollRange(hwnd(), bar, 0, axis.max, FALSE);
      SetScrollPos(hwnd(), bar, axis.pos, TRUE);
      ShowScrollBar(hwnd(), bar, TRUE);
    } else {
      SetScrollRange(hwnd(), bar, 0, 0, FALSE);
      SetScrollPos(hwnd(), bar, 0, FALSE);
      ShowScrollBar(hwnd(), bar, FALSE);
    }
  };
  apply(SB_HORZ, layout.horizontal);
  apply(SB_VERT, layout.vertical);
}

void CPicWnd::OnSize(UINT type, int cx, int cy) {
  if (cx > 0 && cy > 0 && type != SIZE_MINIMIZED && type != SIZE_MAXHIDE) UpdateScrollBars(false);
}

void CPicWnd::OnScroll(int bar, int code, int thumb, HWND control) {
  if (control != nullptr) return;
  const ScrollBarState state = BarState(bar);
  RECT client;
  GetClientRect(hwnd(), &client);
  const bool horizontal = bar == SB_HORZ;
  // A thumb position beyond 16 bits comes only through the bar's tracking state, which the
  // system keeps while the user drags. The drag runs from the first thumb-track message under
  // the system's mouse capture to the thumb's release (the capture may already be gone by
  // then). Thumb messages from another program (automation, accessibility tools) carry their
  // position in the message only.
  const bool thumbCode = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  if (code == SB_THUMBTRACK && GetCapture() == hwnd()) m_nThumbDragBar = bar;
  const bool userDrag = thumbCode && (m_nThumbDragBar == bar || GetCapture() == hwnd());
  if (code != SB_THUMBTRACK) m_nThumbDragBar = -1;
  if (userDrag) {
    SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
    if (GetScrollInfo(hwnd(), bar, &info)) thumb = info.nTrackPos;
  }
  const ScrollMove move = ApplyScrollRequest(code, thumb, state, horizontal ? m_dZoomX : m_dZoomY,
                                             horizontal ? client.right : client.bottom);
  if (!move.moved) return;
  SetScrollPos(hwnd(), bar, move.newPos, TRUE);
  if (move.shiftPixels) {
    ScrollWindow(hwnd(), horizontal ? move.delta : 0, horizontal ? 0 : move.delta, nullptr,
                 nullptr);
    UpdateWindow(hwnd());
  } else {
    InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
  }
}

// ---- painting --------------------------------------------------------------------------------

void CPicWnd::OnPaint() {
  PaintDc paint(hwnd());
  OnDraw(paint.get(), paint.paint().rcPaint);
}

void CPicWnd::OnDraw(HDC dc, const RECT& clip) {
  DrawPicture(dc, clip);
  InvertRangeFrame(dc);
}

void CPicWnd::DrawPicture(HDC dc, const RECT& clipRect) {
  RECT client;
  GetClientRect(hwnd(), &client);
  RECT box = clipRect;
  if (GetClipBox(dc, &box) == ERROR) box = clipRect;
  HBITMAP current = GetCurrentBitmap();
  if (current == nullptr) {
    FillSolid(dc, FromRECT(client), m_crBack);
    return;
  }
  const PicturePaintPlan plan = PlanPicturePaint(Geometry(), FromRECT(client), FromRECT(box));
  if (plan.drawPicture) {
    MemoryDc memDC(CreateCompatibleDC(dc));
    SelectGuard selectPicture(memDC.get(), current);
    HPALETTE palette = GetCurrentPalette();
    HWND foreground = GetForegroundWindow();
    const bool background = foreground != hwnd() && foreground != GetAncestor(hwnd(), GA_ROOT);
    PaletteGuard selectPalette(dc, palette, background);
    if (selectPalette.selected()) RealizePalette(dc);

    const Rect& s = plan.source;
    const Rect& d = plan.destination;
    if (!plan.stretch) {
      BitBlt(dc, d.left, d.top, int(d.Width()), int(d.Height()), memDC.get(), s.left, s.top,
             SRCCOPY);
    } else {
      // Stretched off-screen first, so the screen never shows a half-stretched picture.
      MemoryDc stretchDC(CreateCompatibleDC(dc));
      GdiBitmap stretched(CreateCompatibleBitmap(dc, int(d.Width()), int(d.Height())));
      if (stretchDC && stretched) {
        SelectGuard selectStretched(stretchDC.get(), stretched.get());
        PaletteGuard stretchPalette(stretchDC.get(), palette, background);
        if (stretchPalette.selected()) RealizePalette(stretchDC.get());
        StretchBlt(stretchDC.get(), 0, 0, int(d.Width()), int(d.Height()), memDC.get(), s.left,
                   s.top, int(s.Width()), int(s.Height()), SRCCOPY);
        BitBlt(dc, d.left, d.top, plan.copyWidth, plan.copyHeight, stretchDC.get(), 0, 0,
               SRCCOPY);
      }
    }
  }
  if (plan.fillRight) FillSolid(dc, *plan.fillRight, m_crBack);
  if (plan.fillBelow) FillSolid(dc, *plan.fillBelow, m_crBack);
}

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
  if (changed != 0 && changed != GDI_ERROR) InvalidateRect(hwnd(), nullptr, TRUE);
  return changed == GDI_ERROR ? 0 : changed;
}

LRESULT CPicWnd::OnQueryNewPalette() {
  if (GetCurrentPalette() == nullptr) return 0;
  WindowDc dc(hwnd());
  return RealizeForeground(dc.get());
}

void CPicWnd::OnPaletteChanged(HWND changer) {
  DefaultHandling(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changer), 0);
  if (GetCurrentPalette() == nullptr || changer == GetAncestor(hwnd(), GA_ROOT)) return;
  WindowDc dc(hwnd());
  RealizeForeground(dc.get());
}

// ---- selection -------------------------------------------------------------------------------

LRESULT CPicWnd::Notify(WPARAM code, LPARAM lParam) {
  return SendMessageW(GetAncestor(hwnd(), GA_ROOT), UWM_VIEWNOTIFY, code, lParam);
}

void CPicWnd::OnLButtonDown(UINT, int x, int y) {
  if (m_dlgCursor.HasWindow()) {
    StampCursor(x, y);
    return;
  }
  const ViewGeometry g = Geometry();
  const std::optional<Point> p = ShownPixelAt(g, {x, y});
  if (!p) return;
  m_ptAnchor = *p;
  {
    WindowDc dc(hwnd());
    InvertRangeFrame(dc.get());
  }
  m_rcRange = ClientToPictureRect(g, Rect{x, y, x, y});
  SetCapture(hwnd());
  m_nMode = VM_DRAGGING;
}

void CPicWnd::OnMouseMove(UINT flags, int x, int y) {
  if (m_nMode == VM_STAMPING) {
    SetCursor(m_dlgCursor.HasWindow() ? m_dlgCursor.GetSelectedIcon() : nullptr);
  } else if ((flags & MK_LBUTTON) != 0 && m_nMode == VM_DRAGGING) {
    RECT client;
    GetClientRect(hwnd(), &client);
    const DragAutoScroll scroll =
        AutoScrollForDrag({x, y}, FromRECT(client), BarState(SB_HORZ), BarState(SB_VERT));
    if (scroll.horizontal) {
      SendMessageW(hwnd(), WM_HSCROLL, MAKEWPARAM(scroll.horizontal->code, 0), 0);
    }
    if (scroll.vertical) {
      SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(scroll.vertical->code, 0), 0);
    }
    {
      WindowDc dc(hwnd());
      InvertRangeFrame(dc.get());
      m_rcRange = DragRange(Geometry(), m_ptAnchor, {x, y});
      InvertRangeFrame(dc.get());
      UpdateMagnifier(dc.get(), m_rcRange);
    }
    RECT range = ToRECT(m_rcRange);
    Notify(VN_RANGESIZE, reinterpret_cast<LPARAM>(&range));
    Notify(VN_RANGECOORDS, reinterpret_cast<LPARAM>(&range));
  }
  // The colour as the screen shows it.
  LPARAM color = static_cast<LPARAM>(static_cast<int32_t>(kNoColor));
  if (ShownPixelAt(Geometry(), {x, y})) {
    WindowDc dc(hwnd());
    color = static_cast<LPARAM>(static_cast<int32_t>(GetPixel(dc.get(), x, y)));
  }
  Notify(VN_PIXELCOLOR, color);
}

void CPicWnd::OnLButtonUp() {
  if (m_nMode == VM_DRAGGING) {
    m_nMode = VM_IDLE;
    ReleaseCapture();
  }
}

void CPicWnd::OnKeyDown(UINT key) {
  if (m_nMode != VM_DRAGGING) return;
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  RECT window;
  GetWindowRect(hwnd(), &window);
  const ScrollBarState h = BarState(SB_HORZ);
  const ScrollBarState v = BarState(SB_VERT);
  const Rect visible = VisibleClientArea(FromRECT(window), h, v, GetSystemMetrics(SM_CXVSCROLL),
                                         GetSystemMetrics(SM_CYHSCROLL));
  const std::optional<ArrowKeyAction> action =
      PlanArrowKey(static_cast<int>(key), {pointer.x, pointer.y}, visible, m_dZoomX, m_dZoomY, h, v);
  if (!action) return;
  if (action->movePointerTo) {
    SetCursorPos(action->movePointerTo->x, action->movePointerTo->y);
    return;
  }
  if (action->scroll) {
    SendMessageW(hwnd(), action->scroll->axis == ScrollAxis::kHorizontal ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(action->scroll->code, 0), 0);
  }
  if (action->repeatPointer) {
    POINT client = pointer;
    ScreenToClient(hwnd(), &client);
    SendMessageW(hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  }
}

void CPicWnd::OnRButtonUp(int x, int y) {
  m_ptMenu = Point{x, y};
  MenuHandle menu(LoadResMenu(IDR_CONTEXT_MENU));
  if (!menu) return;
  POINT screen{x, y};
  ClientToScreen(hwnd(), &screen);
  TrackPopupMenu(GetSubMenu(menu.get(), 0), TPM_LEFTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
}

void CPicWnd::OnSelectThisControl() {
  Point p = ClientToPicture(Geometry(), m_ptMenu);
  if (!MapPointToCapture(p)) return;
  Notify(VN_PICKCONTROL, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void CPicWnd::OnCursorPaste() {
  if (!m_dlgCursor.HasWindow() && !m_dlgCursor.Create(IDD_CURSOR_PASTE, hwnd())) return;
  ShowWindow(m_dlgCursor.hwnd(), SW_SHOWNORMAL);
  m_nMode = VM_STAMPING;
}

LRESULT CPicWnd::OnSelChange(WPARAM wParam, LPARAM lParam) {
  if (wParam == 1) {
    m_nMode = VM_IDLE;
    return 0;
  }
  if (wParam != 0) return 0;
  const std::optional<Rect> nudged = NudgeRange(m_rcRange, m_rcControl, static_cast<int>(lParam));
  if (!nudged) return 0;
  {
    WindowDc dc(hwnd());
    InvertRangeFrame(dc.get());
    m_rcRange = *nudged;
    InvertRangeFrame(dc.get());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  RECT range = ToRECT(m_rcRange);
  Notify(VN_RANGESIZE, reinterpret_cast<LPARAM>(&range));
  Notify(VN_RANGECOORDS, reinterpret_cast<LPARAM>(&range));
  return 0;
}

void CPicWnd::OnDropFiles(HDROP drop) {
  Notify(VN_DROPFILES, reinterpret_cast<LPARAM>(drop));
  DragFinish(drop);
}

void CPicWnd::ShowControl(const Rect* rect) {
  const Rect full = MapRectFromCapture(m_rcPicture);
  m_rcControl = ShownAreaFor(rect, full);
  m_rcRange = EmptyRangeAt(m_rcControl);
  if (!HasWindow()) return;
  {
    WindowDc dc(hwnd());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  UpdateScrollBars(true);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CPicWnd::SetRange(const Rect& rect) {
  m_rcRange = RangeWithin(rect, m_rcControl);
  if (!HasWindow()) return;
  WindowDc dc(hwnd());
  UpdateMagnifier(dc.get(), m_rcRange);
}

void CPicWnd::UpdateMagnifier(HDC dc, const Rect& range) {
  if (!m_dlgRectSel.HasWindow()) return;
  MemoryDc memDC(CreateCompatibleDC(dc));
  HBITMAP current = GetCurrentBitmap();
  SelectGuard select(memDC.get(), current);
  const bool readable = current != nullptr && memDC;
  const MagnifierColors colors =
      GatherMagnifierColors(range, m_rcControl, m_crBack, [&](Point p) -> uint32_t {
        return readable ? GetPixel(memDC.get(), p.x, p.y) : CLR_INVALID;
      });
  std::array<COLORREF, 64> out{};
  std::copy(colors.begin(), colors.end(), out.begin());
  m_dlgRectSel.SetCornerColors(out);
}

bool CPicWnd::IsRectSelVisible() const {
  HWND window = GetRectSelWindow();
  return window != nullptr && IsWindowVisible(window);
}

HWND CPicWnd::GetRectSelWindow() const {
  return m_dlgRectSel.HasWindow() ? m_dlgRectSel.hwnd() : nullptr;
}

void CPicWnd::ShowRectSelDlg(bool show) {
  if (show) {
    if (GetRectSelWindow() == nullptr && !m_dlgRectSel.Create(IDD_RECTSEL, hwnd())) return;
    ShowWindow(m_dlgRectSel.hwnd(), SW_SHOWNORMAL);
  } else if (HWND window = GetRectSelWindow()) {
    ShowWindow(window, SW_HIDE);
  }
}

void CPicWnd::StampCursor(int x, int y) {
  HICON icon = GetCursor();
  if (icon == nullptr) return;
  const Point p = ClientToPicture(Geometry(), {x, y});
  if (HBITMAP current = GetCurrentBitmap()) {
    WindowDc dc(hwnd());
    StampIcon(dc.get(), current, icon, p.x, p.y);
  }
  InvalidateRect(hwnd(), nullptr, TRUE);
  m_dlgCursor.AdvanceAfterStamp();
}
