#pragma once
// The picture view: the right pane of the main frame. It owns the picture as captured, pasted
// or loaded, the converted picture that conversions and transforms make, and the orientation
// mapping from capture coordinates to the current picture; it shows the picture (or the shown
// area) at a zoom from 1/4 to 16 with scroll bars, and carries the selection: the shown area,
// the dragged range, the colour under the pointer.

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <functional>

#include "geometry/Rect.h"
#include "ui/Handles.h"
#include "ui/Window.h"
#include "cursor/CrsDlg.h"
#include "geometry/OrientationMapping.h"
#include "view/RectSelDlg.h"
#include "view/SelectionLogic.h"
#include "view/ViewGeometry.h"

class CPicWnd : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicPictureView";

  // `rectSelPosition` is where the selection-frame window opens and where it records its
  // position when it closes (the SelLeft/SelTop settings).
  explicit CPicWnd(Point& rectSelPosition);
  ~CPicWnd() override;

  // Creates the view as a child (scroll bars added). `showRectSelAtStart` is bit 0 of
  // DispBits1.
  bool Create(HWND parent, const RECT& rect, UINT id, bool showRectSelAtStart);
  HWND CursorDialogWindow() const { return m_dlgCursor.HasWindow() ? m_dlgCursor.hwnd() : nullptr; }
  CCrsDlg& CursorDialog() { return m_dlgCursor; }

  // Pictures. Both take the handles over.
  void SetPicture(GdiBitmap bitmap, GdiPalette palette);
  void SetConverted(GdiBitmap bitmap, GdiPalette palette);
  void DiscardConverted();

  HBITMAP GetCurrentBitmap() const;
  HPALETTE GetCurrentPalette() const;
  HBITMAP GetPictureBitmap() const { return m_bmpPicture.get(); }
  HBITMAP GetConvertedBitmap() const { return m_bmpConverted.get(); }
  bool HasPicture() const { return bool(m_bmpPicture); }
  bool HasRange() const { return HasPicture() && !m_rcRange.IsEmpty(); }

  // A new DIB section of `rect` (current picture coordinates) of the current picture, or null.
  GdiBitmap CropPicture(const Rect& rect);

  // Zoom and background.
  void SetZoom(double zx, double zy);
  void GetZoom(double& zx, double& zy) const {
    zx = m_dZoomX;
    zy = m_dZoomY;
  }
  void SetBackColor(COLORREF color);
  COLORREF BackColor() const { return m_crBack; }

  // Orientation.
  void ResetOrientation() { m_orient = kIdentityOrientation; }
  void ComposeOrientation(const OrientationMapping& step);
  const OrientationMapping& Orientation() const { return m_orient; }
  Rect MapRectFromCapture(const Rect& capture) const;
  bool MapPointToCapture(Point& point) const;
  bool MapRectToCapture(Rect& rect) const;

  // Selection.
  Rect GetPictureRect() const { return m_rcPicture; }
  Rect GetControlRect() const { return m_rcControl; }
  Rect GetRange() const { return m_rcRange; }
  Rect GetSizeRect() const;
  void ShowControl(const Rect* rect);
  void SetRange(const Rect& rect);
  int Mode() const { return m_nMode; }

  // The selection-frame window.
  bool IsRectSelVisible() const;
  void ShowRectSelDlg(bool show);
  HWND GetRectSelWindow() const;

  // Stamps the pointer's current image into the current picture at client point (x, y).
  void StampCursor(int x, int y);

  // The scroll positions as the bars hold them.
  ViewGeometry Geometry() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnCreate();
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnScroll(int bar, int code, int thumb, HWND control);
  void OnPaint();
  LRESULT OnQueryNewPalette();
  void OnPaletteChanged(HWND changer);
  void OnLButtonDown(UINT flags, int x, int y);
  void OnMouseMove(UINT flags, int x, int y);
  void OnLButtonUp();
  void OnKeyDown(UINT key);
  void OnRButtonUp(int x, int y);
  void OnSelectThisControl();
  void OnCursorPaste();
  LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
  void OnDropFiles(HDROP drop);

  void UpdateScrollBars(bool resetPositions);
  void DrawPicture(HDC dc, const RECT& clip);
  void OnDraw(HDC dc, const RECT& clip);
  void InvertRangeFrame(HDC dc);
  void UpdateMagnifier(HDC dc, const Rect& range);
  UINT RealizeForeground(HDC dc);
  LRESULT Notify(WPARAM code, LPARAM lParam);
  ScrollBarState BarState(int bar) const;

  GdiBitmap m_bmpPicture;
  GdiBitmap m_bmpConverted;
  GdiPalette m_palPicture;
  GdiPalette m_palConverted;
  double m_dZoomX = 1.0;
  double m_dZoomY = 1.0;
  Rect m_rcPicture;
  Rect m_rcControl;
  Rect m_rcRange;
  Point m_ptAnchor;
  COLORREF m_crBack;
  int m_nMode = VM_IDLE;
  OrientationMapping m_orient;
  Point m_ptMenu;

  CRectSelDlg m_dlgRectSel;
  CCrsDlg m_dlgCursor;
  bool showRectSelAtStart_ = false;
};
