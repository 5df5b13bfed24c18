#pragma once
// KfxSplitter: the frame's client area, one row of two panes with a bar between them that the
// user drags. The panes are the control tree (left) and the picture view (right).

#include <windows.h>

#include "ui/Window.h"

class KfxSplitter : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicSplitter";
  // The bar's width at 96 DPI; it grows with the window's DPI.
  static constexpr int kBarWidth = 6;

  bool Create(HWND parent, UINT id);
  // The two pane windows (children of the splitter); the left one starts `leftWidth` wide.
  void SetPanes(HWND left, HWND right, int leftWidth);
  // Width of column 0, the left pane.
  int GetColumnWidth() const { return leftWidth_; }
  void SetColumnWidth(int width);
  HWND Pane(int column) const { return column == 0 ? left_ : right_; }
  // The bar's width at the DPI the splitter was last laid out for.
  int BarWidth() const { return barWidth_; }
  // Lays the panes out for a new DPI: the bar scales, and so does the left pane's width, so
  // that the tree shows as much as before on a monitor of another DPI.
  void ApplyDpi(int oldDpi, int newDpi);
  // Moves the keyboard focus to the other pane (F6 and Shift+F6).
  void ActivateNextPane();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void OnLButtonDown(int x);
  void OnMouseMove(int x);
  void OnLButtonUp();
  int ClampWidth(int width) const;

  HWND left_ = nullptr;
  HWND right_ = nullptr;
  int leftWidth_ = 100;
  int barWidth_ = kBarWidth;
  bool dragging_ = false;
  int dragOffset_ = 0;
};
