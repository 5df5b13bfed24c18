#pragma once
// The window hierarchy read from the real windows of the desktop.
//
// Every question about another program's window is a round trip to the window server (under
// Wine about 40 microseconds), and a walk over a thousand controls asks several per control.
// The source therefore remembers what one walk needs more than once: each window's style, its
// parent as the walk reached it, the visibility that follows from both, and the name of each
// window class. Make one source per walk or listing; it answers as the windows stood when it
// first asked.

#include <windows.h>

#include <unordered_map>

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
  std::optional<int32_t> ControlId(WindowId window) const override;
  int VisibleFlag(WindowId window) const override;
  std::optional<bool> IsMinimized(WindowId window) const override;
  std::optional<Rect> WindowRect(WindowId window) const override;
  std::optional<Rect> FrameBounds(WindowId window) const override;

 private:
  struct Remembered {
    HWND parent = nullptr;  // as the walk reached the window; null when not known
    std::optional<uint32_t> style;
    bool styleRead = false;
    int visible = kUnknown;
  };
  static constexpr int kUnknown = -1;
  static constexpr int kWorkingOut = -2;
  Remembered& Facts(HWND window) const { return facts_[window]; }
  void NoteParent(HWND child, HWND parent) const;

  mutable std::unordered_map<HWND, Remembered> facts_;
  mutable std::unordered_map<ATOM, std::u16string> classNames_;
};
