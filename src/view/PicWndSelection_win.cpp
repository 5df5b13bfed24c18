// The picture view's selection: dragging a range, the keys while dragging, the context menu,
// nudges from the selection-frame window, the shown control and the magnifier.
#include "view/PicWnd.h"

#include <shellapi.h>

#include <algorithm>

#include "geometry/Rect_win.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/ResourceLanguage.h"

namespace {

// Ids other than the eight arrow buttons give no nudge, and OnSelChange then leaves the range as
// it is.
std::optional<Nudge> NudgeOfButton(int buttonId) {
  switch (buttonId) {
    case IDC_TOP_UP: return Nudge::kTopUp;
    case IDC_TOP_DOWN: return Nudge::kTopDown;
    case IDC_BOTTOM_UP: return Nudge::kBottomUp;
    case IDC_BOTTOM_DOWN: return Nudge::kBottomDown;
    case IDC_LEFT_LEFT: return Nudge::kLeftLeft;
    case IDC_LEFT_RIGHT: return Nudge::kLeftRight;
    case IDC_RIGHT_RIGHT: return Nudge::kRightRight;
    case IDC_RIGHT_LEFT: return Nudge::kRightLeft;
    default: return std::nullopt;
  }
}

}  // namespace

// ---- selection -------------------------------------------------------------------------------

LRESULT CPicWnd::Notify(WPARAM code, LPARAM lParam) {
  // The message is sent, not posted, so the frame has finished with lParam when this returns.
  // Callers rely on that when they pass the address of a local RECT.
  return SendMessageW(GetAncestor(hwnd(), GA_ROOT), UWM_VIEWNOTIFY, code, lParam);
}

void CPicWnd::OnLButtonDown(UINT, int x, int y) {
  // While the cursor dialog is open, a press stamps and never starts a drag.
  if (m_dlgCursor.HasWindow()) {
    StampCursor(x, y);
    return;
  }
  const ViewGeometry g = Geometry();
  const std::optional<Point> p = ShownPixelAt(g, {x, y});
  // A press outside the shown area leaves the old range and its frame in place.
  if (!p) return;
  m_ptAnchor = *p;
  {
    WindowDc dc(hwnd());
    // Erases the old frame, which must happen before m_rcRange changes. The new range starts
    // empty: at zoom 1 a press at (10, 10) gives {10, 10, 10, 10}.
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
        AutoScrollForDrag({x, y}, RectOf(client), BarState(SB_HORZ), BarState(SB_VERT));
    if (scroll.horizontal) {
      // Sent, so OnScroll has moved the position and updated the screen, old frame included,
      // before the range is worked out below. A pointer held past the right edge at zoom 16 takes
      // the position from 0 to 1 on one move and to 2 on the next.
      SendMessageW(hwnd(), WM_HSCROLL, MAKEWPARAM(scroll.horizontal->code, 0), 0);
    }
    if (scroll.vertical) {
      SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(scroll.vertical->code, 0), 0);
    }
    {
      WindowDc dc(hwnd());
      InvertRangeFrame(dc.get());
      // The geometry is read afresh because the scrolling above may have changed it. The anchor is
      // a picture pixel, so it stays put: from (10, 10), a move to (20, 15) at zoom 1 gives {10,
      // 10, 20, 15}.
      m_rcRange = DragRange(Geometry(), m_ptAnchor, {x, y});
      InvertRangeFrame(dc.get());
      UpdateMagnifier(dc.get(), m_rcRange);
    }
    RECT range = RectOf(m_rcRange);
    Notify(VN_RANGESIZE, reinterpret_cast<LPARAM>(&range));
    Notify(VN_RANGECOORDS, reinterpret_cast<LPARAM>(&range));
  }
  // The colour as the screen shows it.
  LPARAM color = static_cast<LPARAM>(static_cast<int32_t>(kNoColor));
  if (ShownPixelAt(Geometry(), {x, y})) {
    WindowDc dc(hwnd());
    // The cast through int32_t keeps the sign in a 64-bit LPARAM. A failed GetPixel returns
    // 0xFFFFFFFF, which becomes -1 and so reads as no colour, while real colours stay positive or
    // zero.
    color = static_cast<LPARAM>(static_cast<int32_t>(GetPixel(dc.get(), x, y)));
  }
  Notify(VN_PIXELCOLOR, color);
}

void CPicWnd::OnLButtonUp() {
  // The mode test keeps a button release from ending stamping. The range stays as the last move
  // left it.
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
  // The window rectangle is used, not the client one, because GetCursorPos also reports screen
  // coordinates.
  const Rect visible = VisibleClientArea(RectOf(window), h, v, GetSystemMetrics(SM_CXVSCROLL),
                                         GetSystemMetrics(SM_CYHSCROLL));
  const std::optional<ArrowKeyAction> action = PlanArrowKey(
      static_cast<int>(key), {pointer.x, pointer.y}, visible, m_dZoomX, m_dZoomY, h, v);
  if (!action) return;
  if (action->movePointerTo) {
    // Moving the pointer makes the system produce a mouse move, and that extends the range. At
    // zoom 3 the right arrow moves it 3 screen pixels, one picture pixel.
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
    // After a scroll the pointer stands over another picture pixel without having moved, so a move
    // is sent by hand. OnMouseMove extends the range only if MK_LBUTTON is set.
    SendMessageW(hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  }
}

void CPicWnd::OnRButtonUp(int x, int y) {
  // The menu's WM_COMMAND carries no position, so the click is kept in client coordinates for
  // OnSelectThisControl.
  m_ptMenu = Point{x, y};
  MenuHandle menu(LoadResMenu(IDR_CONTEXT_MENU));
  if (!menu) return;
  POINT screen{x, y};
  ClientToScreen(hwnd(), &screen);
  TrackPopupMenu(GetSubMenu(menu.get(), 0), TPM_LEFTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
}

void CPicWnd::OnSelectThisControl() {
  Point p = ClientToPicture(Geometry(), m_ptMenu);
  // The frame expects capture coordinates, so the point is mapped back through the orientation; if
  // it cannot be mapped, nothing is sent.
  if (!MapPointToCapture(p)) return;
  Notify(VN_PICKCONTROL, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LRESULT CPicWnd::OnSelChange(WPARAM wParam, LPARAM lParam) {
  // A wParam of 1 only ends the current mode, such as stamping; 0 asks for a nudge, with the
  // button id in lParam.
  if (wParam == 1) {
    m_nMode = VM_IDLE;
    return 0;
  }
  if (wParam != 0) return 0;
  const std::optional<Nudge> nudge = NudgeOfButton(static_cast<int>(lParam));
  if (!nudge) return 0;
  // An edge moves one pixel at a time: two steps down on the top of {10, 10, 20, 20} give {10, 12,
  // 20, 20}. A step that would empty the range or leave the shown area is refused, and then
  // nothing is redrawn or reported.
  const std::optional<Rect> nudged = NudgeRange(m_rcRange, m_rcControl, *nudge);
  if (!nudged) return 0;
  {
    WindowDc dc(hwnd());
    InvertRangeFrame(dc.get());
    m_rcRange = *nudged;
    InvertRangeFrame(dc.get());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  RECT range = RectOf(m_rcRange);
  Notify(VN_RANGESIZE, reinterpret_cast<LPARAM>(&range));
  Notify(VN_RANGECOORDS, reinterpret_cast<LPARAM>(&range));
  return 0;
}

void CPicWnd::OnDropFiles(HDROP drop) {
  Notify(VN_DROPFILES, reinterpret_cast<LPARAM>(drop));
  // Frees the drop handle, so the frame must read the file names before it returns from the
  // notification.
  DragFinish(drop);
}

void CPicWnd::ShowControl(const Rect* rect) {
  const Rect full = MapRectFromCapture(doc_.CapturedRect());
  m_rcControl = ShownAreaFor(rect, full);
  // The range collapses to the area's top left corner: {8, 4, 24, 20} gives {8, 4, 8, 4}. A range
  // meant to last must therefore be set after this call.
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

// Reads the colours from the bitmap and not from the screen, so the inverted frame does not show
// in them. The DC passed in only serves to create a compatible one.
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
  // The copy has no bound of its own, so the gathered colours must not outnumber the 64 slots.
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
    // Hidden, not destroyed, so the next show reuses the same window.
    ShowWindow(window, SW_HIDE);
  }
}
