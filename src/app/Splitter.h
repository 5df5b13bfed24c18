#pragma once
// KfxSplitter: the frame's client area, one row of two panes with a bar between them that the
// user drags. The panes are the control tree (left) and the picture view (right).

#include <windows.h>

#include "ui/Window.h"

class KfxSplitter : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicSplitter";
  static constexpr int kBarWidth = 6;

  bool Create(HWND parent, UINT id);
  // The two pane windows (children of the splitter); the left one starts `leftWidth` wide.
  void SetPanes(HWND left, HWND right, int leftWidth);
  // Width of column 0, the left pane.
  int GetColumnWidth() const { return leftWidth_; }
  void SetColumnWidth(int width);
  HWND Pane(int column) const { return column == 0 ? left_ : right_; }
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
  bool dragging_ = false;
  int dragOffset_ = 0;
};
