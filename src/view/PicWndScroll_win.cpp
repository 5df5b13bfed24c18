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
  const ScrollBarsLayout layout = LayoutScrollBars(Geometry(), RectOf(client), BarState(SB_HORZ),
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
