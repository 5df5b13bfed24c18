/*
 * Answers DPI questions through the per-DPI functions of user32 when they exist, and otherwise
 * scales the system-wide values by the ratio of the wanted DPI to the system's. Each function
 * pointer is looked up once, on the first call, and kept in a static.
 */
#include "ui/Dpi.h"

#include "ui/DeviceContext.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// Looked up rather than imported: the program still starts on systems without them.
template <typename Fn>
Fn User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// A null window yields the DC of the whole screen, hence the system's DPI; 0 means that no DC was
// available.
int DeviceContextDpi(HWND window) {
  WindowDc dc(window);
  return dc ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
}

}  // namespace

int WindowDpi(HWND window) {
  static const auto forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (window != nullptr && forWindow != nullptr) {
    if (const UINT dpi = forWindow(window); dpi != 0) return static_cast<int>(dpi);
  }
  return UsableDpi(DeviceContextDpi(window));
}

int SystemMetricForDpi(int index, int dpi) {
  static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (forDpi != nullptr) return forDpi(index, static_cast<UINT>(UsableDpi(dpi)));
  const int systemDpi = UsableDpi(DeviceContextDpi(nullptr));
  // Multiplies in 64 bits before dividing, and truncates: a metric of 17 at system DPI 96 becomes
  // 17 * 144 / 96 = 25 at 144.
  return static_cast<int>(int64_t{GetSystemMetrics(index)} * UsableDpi(dpi) / systemDpi);
}

GdiFont CreateMessageFontForDpi(int dpi) {
  static const auto forDpi =
      User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (forDpi != nullptr && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                  static_cast<UINT>(UsableDpi(dpi)))) {
    return GdiFont(CreateFontIndirectW(&metrics.lfMessageFont));
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return {};
  const int systemDpi = UsableDpi(DeviceContextDpi(nullptr));
  // The sign of lfHeight survives the scaling, and it matters: a negative value asks for a
  // character height, a positive one for a cell height. From 96 to 144 DPI, -12 becomes -18.
  metrics.lfMessageFont.lfHeight =
      static_cast<LONG>(int64_t{metrics.lfMessageFont.lfHeight} * UsableDpi(dpi) / systemDpi);
  return GdiFont(CreateFontIndirectW(&metrics.lfMessageFont));
}
