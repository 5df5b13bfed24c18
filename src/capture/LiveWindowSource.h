#pragma once
// The window hierarchy read from the real windows of the desktop.

#include <windows.h>

#include "capture/WindowSource.h"
#include "geometry/Rect_win.h"

inline WindowId WindowIdOf(HWND window) {
  return static_cast<WindowId>(reinterpret_cast<uintptr_t>(window));
}
inline HWND HwndOf(WindowId window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}


class LiveWindowSource final : public WindowSource {
 public:
  WindowId DesktopWindow() const override;
  WindowId FirstChild(WindowId window) const override;
  WindowId NextSibling(WindowId window) const override;
  std::optional<std::u16string> Caption(WindowId window) const override;
  std::optional<std::u16string> ClassName(WindowId window) const override;
  std::optional<uint32_t> Style(WindowId window) const override;
  int VisibleFlag(WindowId window) const override;
  std::optional<bool> IsMinimized(WindowId window) const override;
  std::optional<Rect> WindowRect(WindowId window) const override;
  std::optional<Rect> FrameBounds(WindowId window) const override;
};
