/*
 * Creates the view's window, routes its messages to the handlers in the other view sources and
 * resets the view when the document's picture changes. Mouse, key, scroll and paint messages all
 * enter through one switch, and what it does not finish goes on to the default handling. Zoom,
 * shown area and range are shared by those handlers, so a new picture has to reset them together
 * before the scroll bars are laid out and the view is repainted. The view works on a document it
 * does not own.
 */
#include "view/PicWnd.h"

#include <shellapi.h>

#include "resource.h"
#include "ui/DeviceContext.h"

// Only a reference to the document is kept, so the document must outlive the view.
CPicWnd::CPicWnd(PictureDocument& document, Point& rectSelPosition)
    : doc_(document), m_crBack(GetSysColor(COLOR_WINDOW)), m_dlgRectSel(rectSelPosition) {}

CPicWnd::~CPicWnd() = default;

bool CPicWnd::Create(HWND parent, const RECT& rect, UINT id, bool showRectSelAtStart) {
  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = kClassName;
  // No class cursor: the pointer keeps the shape set last (the stamping cursor sets one).
  wc.hCursor = nullptr;
  if (!RegisterWindowClass(wc)) return false;
  // WM_CREATE arrives while the window is still being created, and OnCreate reads this flag, so it
  // is set first.
  showRectSelAtStart_ = showRectSelAtStart;
  return CreateWindowOfClass(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0,
                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                             parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
}

LRESULT CPicWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts through short keep the sign: during a captured drag the pointer can be left of or
  // above the client area, and 0xFFFB must read as -5.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    // Reports the background as erased. Painting covers the client area itself, and erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), x, y); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The thumb position stays unsigned, so 50000 arrives as 50000 and not as a negative number.
      OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam),
               static_cast<int>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    // Takes the keyboard focus, without which the arrow keys would not reach the view during a
    // drag.
    case WM_MOUSEACTIVATE: SetFocus(hwnd()); return MA_ACTIVATE;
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
    case UWM_RANGE_NUDGE: return OnSelChange(wParam, lParam);  // also the cursor dialog closing
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    default: break;
  }
  return DefaultHandling(message, wParam, lParam);
}

// ---- creation and destruction -------------------------------------------------------------

LRESULT CPicWnd::OnCreate() {
  ShowScrollBar(hwnd(), SB_BOTH, FALSE);
  // Comes before UpdateMagnifier, which does nothing until the selection-frame window exists.
  if (showRectSelAtStart_) ShowRectSelDlg(true);
  {
    WindowDc dc(hwnd());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  DragAcceptFiles(hwnd(), TRUE);
  return 0;
}

void CPicWnd::OnDestroy() {
  m_stretchSurface.Release();
  m_rcControl = Rect{};
  m_dlgRectSel.DestroyWindow();
  m_dlgCursor.DestroyWindow();
}

// ---- pictures ------------------------------------------------------------------------------

void CPicWnd::SetPicture(GdiBitmap bitmap, GdiPalette palette) {
  // Both handles move into the document, which owns them from here on.
  doc_.SetPicture(PictureBitmap{std::move(bitmap), std::move(palette)});
  OnNewPicture();
}

void CPicWnd::OnNewPicture() {
  m_dZoomX = m_dZoomY = 1.0;
  // Lays the bars out at zoom 1 while the old area is still set; the second call uses the new area
  // and resets the positions.
  UpdateScrollBars(false);
  // The captured rectangle is taken unmapped because a new picture starts unrotated.
  m_rcControl = doc_.CapturedRect();
  m_rcRange = EmptyRangeAt(m_rcControl);
  if (HasWindow()) {
    WindowDc dc(hwnd());
    UpdateMagnifier(dc.get(), m_rcRange);
  }
  UpdateScrollBars(true);
  if (HasWindow()) InvalidateRect(hwnd(), nullptr, TRUE);
}
