#pragma once
// The icon strip of the cursor paste dialog: a row of image slots with a horizontal scroll bar
// below. A click on an image selects it and tells the parent with WM_COMMAND (the strip's
// control ID, code kClicked, the strip's window); the strip owns its images.

#include <windows.h>

#include <vector>

#include "cursor/StripLayout.h"
#include "ui/Handles.h"
#include "ui/Window.h"

class CIconSelector : public Window {
 public:
  static constexpr WORD kClicked = 1;  // notification code of a click in the image band

  CIconSelector() = default;
  ~CIconSelector() override;

  // Creates the strip as a visible child of `parent` with the given rectangle (in the parent's
  // client coordinates) and control ID.
  bool Create(HWND parent, const RECT& rect, int id);

  // The rectangle with the same top-left corner that holds whole slots and a scroll bar, for
  // a strip shown at `dpi`.
  static RECT FitRect(const RECT& place, int dpi);

  // Appends an image and takes it over; the first image selects itself. 0 for no image.
  int AddIcon(IconHandle icon);
  // Destroys every image; nothing is selected afterwards. Nothing is repainted.
  void RemoveAll();
  int GetCurSel() const { return m_nCurSel; }
  int GetCount() const { return static_cast<int>(m_aIcons.size()); }
  // Selects image n and scrolls just enough to show it; nothing for n outside the images.
  void SetCurSel(int n);
  // The image at n, still owned by the strip; null outside the images.
  HICON GetIcon(int n) const;

  // Paints the band and the border on `dc`, a device context of the strip.
  void DrawStrip(HDC dc);

  // For callers that look at the scrolling: the scroll bar, the index of the first image shown
  // and how many slots the width holds.
  HWND ScrollBar() const { return m_wndScrollBar; }
  int ScrollPosition() const;
  int VisibleSlots() const { return m_nVisible; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Icon size, gap and scroll bar of a strip shown at `dpi`.
  static StripMetrics Metrics(int dpi);
  StripMetrics Metrics() const;
  LRESULT OnCreate();
  void OnSize(int width, int height);
  void OnPaint();
  void OnHScroll(WORD request, int thumb, HWND bar);
  void OnLButtonUp(int x, int y);
  void UpdateScrollBar();
  void RedrawNow();

  int m_nCurSel = -1;
  std::vector<IconHandle> m_aIcons;
  HWND m_wndScrollBar = nullptr;  // a child window: it goes with the strip
  int m_nVisible = 0;
};
