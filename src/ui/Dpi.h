#pragma once
// The DPI a window is drawn at, and the system sizes that go with it. The arithmetic of
// scaling lives in geometry/DpiScale.h; this is where the platform is asked.

#include <windows.h>

#include "geometry/DpiScale.h"
#include "ui/Handles.h"

// GetDpiForWindow where the system has it (Windows 10 1607 and later), else the LOGPIXELSY of
// the window's device context; kBaseDpi when neither answers. A null window gives the
// system's DPI.
int WindowDpi(HWND window);

// A size written for 96 DPI, scaled to the window's DPI.
inline int ScaleForWindow(HWND window, int value) {
  return ScaleToDpi(value, WindowDpi(window));
}

// GetSystemMetricsForDpi where the system has it, else GetSystemMetrics scaled from the
// system's DPI to `dpi`.
int SystemMetricForDpi(int index, int dpi);

// The system's message font (the one of menus, bars and dialogs) at `dpi`: for windows that
// moved to a monitor whose DPI differs from the one the system's fonts were made for. Null on
// failure.
GdiFont CreateMessageFontForDpi(int dpi);
