#include "capture/ScreenArea.h"

#include <dwmapi.h>

RECT GetScreenArea() {
  OSVERSIONINFOW version{sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool modernNt = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                        version.dwMajorVersion > 4;
#pragma GCC diagnostic pop
  const int width = GetSystemMetrics(modernNt ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
  const int height = GetSystemMetrics(modernNt ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
  return RECT{0, 0, width, height};
}

RECT GetFrameBounds(HWND window) {
  RECT bounds{};
  if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds,
                                      sizeof(bounds)))) {
    return bounds;
  }
  GetWindowRect(window, &bounds);
  return bounds;
}
