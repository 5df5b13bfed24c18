#pragma once
// The frame's toolbar (bitmap 128, 19 buttons of 16 x 15) with the zoom read-out placed over
// a separator after the zoom-out button. On displays of more than 96 DPI the buttons show the
// same images drawn at 1.5 or 2 times their size, and the read-out is measured in a font of
// the window's DPI.

#include <windows.h>

#include <string>

#include "geometry/DpiScale.h"
#include "ui/Handles.h"

class MainToolbar {
 public:
  // Creates the bar at the frame's DPI. False on failure.
  bool Create(HWND frame, UINT id);
  // Loads the images drawn for `dpi`, sizes the buttons and the read-out for it and lays the
  // bar out again (a move to a monitor of another DPI). False, keeping the old images, when
  // the new ones cannot be loaded.
  bool ApplyDpi(int dpi);
  int Dpi() const { return dpi_; }
  // The size of one button image as the bar holds it.
  SIZE ImageSize() const { return imageSize_; }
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
  void SizeZoomSeparator();

  HWND hwnd_ = nullptr;
  HWND zoomLabel_ = nullptr;
  GdiBitmap images_;
  GdiFont font_;  // null while the stock font suits the DPI
  int dpi_ = kBaseDpi;
  SIZE imageSize_{};
};
