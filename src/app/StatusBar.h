#pragma once
// The frame's status bar: six panes found by their indicator IDs, each as wide as its
// string-table template text.

#include <windows.h>

#include <array>
#include <string>

#include "ui/Handles.h"

class StatusBar {
 public:
  // The panes from left to right. The file-size pane stands before the progress pane although
  // its ID is higher.
  static const std::array<UINT, 6> kIndicators;

  bool Create(HWND frame, UINT id);
  HWND hwnd() const { return hwnd_; }
  // Index of the pane with this indicator ID, or -1 when there is none.
  int CommandToIndex(UINT id) const;
  // When a pane with a new text is drawn: at once (the text follows the pointer or shows before
  // a long step), or with the frame's next paint (a command that repaints the view anyway; each
  // drawing of the bar costs milliseconds).
  enum class Drawing { kNow, kWithNextPaint };
  // Sets a pane's text; a missing pane is skipped.
  void SetPaneText(UINT id, const std::wstring& text, Drawing drawing = Drawing::kNow);
  std::wstring PaneText(UINT id) const;
  // The pane's rectangle in status-bar client coordinates (empty when there is no such pane).
  RECT PaneRect(UINT id) const;
  // Lets the bar follow the frame's new size.
  void Resize();
  // Gives the bar a font of `dpi` and measures the panes again (a move to a monitor of another
  // DPI).
  void ApplyDpi(int dpi);

 private:
  bool LayoutPanes(int dpi);

  HWND hwnd_ = nullptr;
  GdiFont font_;  // null until the window moves to another DPI: the bar's own font till then
};
