// The picture view's zoom, background and scroll bars.
#include "view/PicWnd.h"

#include "geometry/Rect_win.h"

// ---- zoom and background ---------------------------------------------------------------------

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

Rect CPicWnd::GetSizeRect() const {
  return SizeRect(m_rcRange, m_rcControl, doc_.CapturedRect());
}

void CPicWnd::UpdateScrollBars(bool resetPositions) {
  if (!HasWindow()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  const ScrollBarState horizontal = BarState(SB_HORZ);
  const ScrollBarState vertical = BarState(SB_VERT);
  const ScrollBarsLayout layout =
      LayoutScrollBars(Geometry(), RectOf(client), horizontal, vertical, resetPositions);
  const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
  // Drawing a bar costs several milliseconds here, about as much as a whole command on a 4K
  // picture, so a bar is drawn only when its thumb moves. The bars have no page size: the thumb
  // keeps its length whatever the range, and at position 0 it stays at the start when only the
  // range changes (a picture turned or converted with the view at its top left).
  const auto apply = [&](int bar, const ScrollAxisLayout& axis, const ScrollBarState& now,
                         LONG_PTR styleBit) {
    const int max = axis.visible ? axis.max : 0;
    const int pos = axis.visible ? axis.pos : 0;
    const bool shown = (style & styleBit) != 0;
    if (shown == axis.visible && now.min == 0 && now.max == max && now.pos == pos) return;
    const bool thumbMoves = now.min != 0 || now.pos != pos || (pos != 0 && now.max != max);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_POS, 0, max, 0, pos, 0};
    SetScrollInfo(hwnd(), bar, &info, axis.visible && shown && thumbMoves);
    ShowScrollBar(hwnd(), bar, axis.visible);
  };
  apply(SB_HORZ, layout.horizontal, horizontal, WS_HSCROLL);
  apply(SB_VERT, layout.vertical, vertical, WS_VSCROLL);
}

void CPicWnd::OnSize(UINT type, int cx, int cy) {
  m_stretchSurface.Release();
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
