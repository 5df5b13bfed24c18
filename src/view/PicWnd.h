#pragma once
// The picture view: the right pane of the main frame. It shows the document's current picture
// (or the shown area of it) at a zoom from 1/4 to 16 with scroll bars, and carries the
// selection: the shown area, the dragged range, the colour under the pointer. The pictures
// themselves and the orientation belong to the document (document/PictureDocument.h).
//
// The view's code is split by concern: PicWnd_win.cpp (creation, dispatch, new pictures),
// PicWndPaint_win.cpp (painting and palettes), PicWndScroll_win.cpp (zoom and scrolling),
// PicWndSelection_win.cpp (mouse, keys, range, shown control, selection-frame window) and
// PicWndStamp_win.cpp (cursor stamping).

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <functional>

#include "cursor/CrsDlg.h"
#include "document/PictureDocument.h"
#include "geometry/OrientationMapping.h"
#include "geometry/Rect.h"
#include "ui/Handles.h"
#include "ui/OffscreenSurface.h"
#include "ui/Window.h"
#include "view/RectSelDlg.h"
#include "view/SelectionLogic.h"
#include "view/ViewGeometry.h"

// From the picture view to its top-level frame, always sent: wParam is a ViewNotify code,
// lParam as listed there. The frame returns 0.
constexpr UINT UWM_VIEWNOTIFY = WM_USER + 1001;

enum ViewNotify : WPARAM {
  VN_RANGESIZE = 0,    // lParam: const RECT* of the range
  VN_RANGECOORDS = 1,  // lParam: const RECT* of the range
  VN_PIXELCOLOR = 2,   // lParam: COLORREF under the pointer, or negative for none
  VN_DROPFILES = 3,    // lParam: HDROP
  VN_PICKCONTROL = 4,  // lParam: MAKELPARAM(x, y) in capture coordinates
};

class CPicWnd : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicPictureView";

  // `rectSelPosition` is where the selection-frame window opens and where it records its
  // position when it closes (the SelLeft/SelTop settings).
  CPicWnd(PictureDocument& document, Point& rectSelPosition);
  ~CPicWnd() override;

  // Creates the view as a child (scroll bars added). `showRectSelAtStart` is bit 0 of
  // DispBits1.
  bool Create(HWND parent, const RECT& rect, UINT id, bool showRectSelAtStart);
  HWND CursorDialogWindow() const { return m_dlgCursor.HasWindow() ? m_dlgCursor.hwnd() : nullptr; }
  CCrsDlg& CursorDialog() { return m_dlgCursor; }

  // The document took a new picture: the zoom goes back to 1, the whole picture is shown and
  // the range is empty.
  void OnNewPicture();
  // Hands the document a new picture (both handles taken over), then as OnNewPicture.
  void SetPicture(GdiBitmap bitmap, GdiPalette palette);

  const PictureDocument& Document() const { return doc_; }
  HBITMAP GetCurrentBitmap() const { return doc_.CurrentBitmap(); }
  HPALETTE GetCurrentPalette() const { return doc_.CurrentPalette(); }
  HBITMAP GetPictureBitmap() const { return doc_.Captured().bitmap.get(); }
  HBITMAP GetConvertedBitmap() const { return doc_.HasConverted() ? doc_.CurrentBitmap() : nullptr; }
  bool HasPicture() const { return doc_.HasPicture(); }
  bool HasRange() const { return HasPicture() && !m_rcRange.IsEmpty(); }

  // Zoom and background.
  void SetZoom(double zx, double zy);
  void GetZoom(double& zx, double& zy) const {
    zx = m_dZoomX;
    zy = m_dZoomY;
  }
  void SetBackColor(COLORREF color);
  COLORREF BackColor() const { return m_crBack; }

  // Orientation (the document's).
  void ComposeOrientation(const OrientationMapping& step) { doc_.ComposeOrientation(step); }
  const OrientationMapping& Orientation() const { return doc_.Orientation(); }
  Rect MapRectFromCapture(const Rect& capture) const { return doc_.MapRectFromCapture(capture); }
  bool MapPointToCapture(Point& point) const { return doc_.MapPointToCapture(point); }
  bool MapRectToCapture(Rect& rect) const { return doc_.MapRectToCapture(rect); }

  // Selection.
  Rect GetPictureRect() const { return doc_.CapturedRect(); }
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

  PictureDocument& doc_;
  double m_dZoomX = 1.0;
  double m_dZoomY = 1.0;
  Rect m_rcControl;
  Rect m_rcRange;
  Point m_ptAnchor;
  COLORREF m_crBack;
  int m_nMode = VM_IDLE;
  // The scroll bar whose thumb the user is dragging; -1 when none.
  int m_nThumbDragBar = -1;
  Point m_ptMenu;
  // Where a zoomed picture is stretched before it goes to the screen; sized to the client
  // area, so it is given back when the window is resized.
  OffscreenSurface m_stretchSurface;

  CRectSelDlg m_dlgRectSel;
  CCrsDlg m_dlgCursor;
  bool showRectSelAtStart_ = false;
};
