#pragma once
// The frame's toolbar (bitmap 128, 19 buttons of 16 x 15) with the zoom read-out placed over
// a separator after the zoom-out button.

#include <windows.h>

#include <string>

#include "ui/Handles.h"

class MainToolbar {
 public:
  bool Create(HWND frame, UINT id);
  HWND hwnd() const { return hwnd_; }
  HWND ZoomLabel() const { return zoomLabel_; }
  void SetZoomText(const std::wstring& text);
  void EnableButton(UINT id, bool enabled);
  void CheckButton(UINT id, bool checked);
  // Command IDs of the buttons, separators left out.
  static const UINT* Buttons(size_t& count);
  void Resize();

 private:
  void PlaceZoomLabel();

  HWND hwnd_ = nullptr;
  HWND zoomLabel_ = nullptr;
  GdiBitmap images_;
};
