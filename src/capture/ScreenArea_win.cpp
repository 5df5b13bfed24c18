/*
 * Asks the system for the screen, monitor and window rectangles anew on each call and keeps
 * nothing in between. The Windows version decides which screen metrics are read. Monitors are
 * gathered through a callback that fills the caller's vector.
 */
#include "capture/ScreenArea.h"

#include <dwmapi.h>

#include "geometry/Rect_win.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<MonitorAreas>*>(list)->push_back(
        MonitorAreas{RectOf(info.rcMonitor), RectOf(info.rcWork)});
  }
  // TRUE continues the enumeration, so a monitor that cannot be queried is merely skipped.
  return TRUE;
}

}  // namespace

RECT GetScreenArea() {
  OSVERSIONINFOW version{sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool modernNt = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                        version.dwMajorVersion > 4;
#pragma GCC diagnostic pop
  if (!modernNt) return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The metrics give sizes, not edges: left -1920 and width 3840 make right 1920.
  return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
              top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<MonitorAreas> ListMonitors() {
  std::vector<MonitorAreas> monitors;
  // Returns only after the last callback, so the local vector's address stays valid throughout.
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

RECT GetFrameBounds(HWND window) {
  RECT bounds{};
  if (SUCCEEDED(
          DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof(bounds)))) {
    return bounds;
  }
  GetWindowRect(window, &bounds);
  return bounds;
}
