// Stamping the pointer's image into the picture, with the cursor dialog open.
#include "view/PicWnd.h"

#include "resource.h"

// ---- stamping --------------------------------------------------------------------------------

void CPicWnd::OnCursorPaste() {
  if (!m_dlgCursor.HasWindow() && !m_dlgCursor.Create(IDD_CURSOR_PASTE, hwnd())) return;
  ShowWindow(m_dlgCursor.hwnd(), SW_SHOWNORMAL);
  m_nMode = VM_STAMPING;
}

void CPicWnd::StampCursor(int x, int y) {
  HICON icon = GetCursor();
  if (icon == nullptr) return;
  const Point p = ClientToPicture(Geometry(), {x, y});
  doc_.Stamp(icon, p.x, p.y);
  InvalidateRect(hwnd(), nullptr, TRUE);
  m_dlgCursor.AdvanceAfterStamp();
}
