#pragma once
// The selection-frame window: a small floating window whose eight arrow buttons move one edge
// of the picture view's range by one picture pixel per click, whatever the view's zoom, and
// whose magnifier shows the picture pixels around the range's four corners at eight times
// their size with the range's outline drawn through them.
//
// The picture view owns it and creates its window on first showing. Each click sends the view
// UWM_RANGE_NUDGE (wParam 0, lParam the button ID) synchronously; the view moves the edge and
// hands back the new corner colours with SetCornerColors. The close box and Esc only hide the
// window, so the colours it shows survive until the view next changes the range.

#include <windows.h>

#include <array>

#include "cursor/CrsDlg.h"
#include "geometry/Rect.h"
#include "ui/Dialog.h"
#include "ui/Handles.h"
#include "view/ImageButton.h"
#include "view/RectSelLayout.h"

// Sent to the picture view, wParam 0, lParam = button ID 1016..1023: nudge one edge of the
// range. Same number as the cursor dialog's closing notice (cursor/CrsDlg.h), wParam 1.
constexpr UINT UWM_RANGE_NUDGE = WM_USER + 1000;
static_assert(UWM_RANGE_NUDGE == UWM_CURSOR_DIALOG_CLOSING);

class CRectSelDlg : public Dialog {
 public:
  // `position` is the window's saved top-left corner (the settings' m_ptSelDlg): read when the
  // window opens, written back when it is destroyed. It must outlive this object.
  explicit CRectSelDlg(Point& position);
  // Destroys the window first, so its position is written back even when the object goes
  // before its window.
  ~CRectSelDlg() override;

  // Creates the hidden window with `view` as parent; `view` receives the nudges. The window is
  // always made from IDD_RECTSEL: `templateId` only keeps the call alike for the view's two
  // dialogs. True when the window exists afterwards (also when it already did).
  bool Create(UINT templateId, HWND view);

  // Takes the magnifier's 64 colours (corners top-left, top-right, bottom-left, bottom-right,
  // each 4 x 4 row by row) and draws them at once. Without a window nothing is kept: a window
  // made later shows yellow until the range next changes.
  void SetCornerColors(const std::array<COLORREF, 64>& colours);

  // The client layout at the window's DPI (cells of 8 pixels at 96 DPI).
  const RectSelLayout& Layout() const { return m_layout; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Arrow images and button places for `dpi`.
  void ApplyLayout(int dpi);
  void PlaceWindow();
  // Sizes the window at (x, y) so that its client area is the layout's.
  SIZE WindowSizeForLayout() const;
  void SizeToLayout(int x, int y);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void DrawMagnifier(HDC dc) const;
  void OnDestroy();

  std::array<CImageButton, 8> m_btnArrows;
  ImageListHandle m_imlArrows;
  std::array<COLORREF, 64> m_crCorner;
  HWND m_pView = nullptr;
  Point& m_ptPosition;
  RectSelLayout m_layout;
};
