#include "capture/LiveWindowSource.h"

#include "capture/ScreenArea.h"

namespace {

// Captions and class names are read into buffers of this many characters.
constexpr int kTextBufferUnits = 259;

// Most queries cannot tell "gone" from a legitimate zero answer (an empty caption, a style of
// 0, an all-zero rectangle), so a zero answer is trusted only while the window still exists.
// The existence check comes after the query, and only for a zero answer: a window of another
// program costs a round trip to the window server per question under Wine, and a walk over a
// thousand controls asks several of them per control.
bool Exists(HWND window) { return window != nullptr && IsWindow(window); }

}  // namespace

WindowId LiveWindowSource::DesktopWindow() const { return WindowIdOf(GetDesktopWindow()); }

WindowId LiveWindowSource::FirstChild(WindowId window) const {
  return WindowIdOf(GetWindow(HwndOf(window), GW_CHILD));
}

WindowId LiveWindowSource::NextSibling(WindowId window) const {
  return WindowIdOf(GetWindow(HwndOf(window), GW_HWNDNEXT));
}

std::optional<std::u16string> LiveWindowSource::Caption(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  wchar_t buffer[kTextBufferUnits] = {};
  const int length = hwnd != nullptr ? GetWindowTextW(hwnd, buffer, kTextBufferUnits) : 0;
  if (length <= 0 && !Exists(hwnd)) return std::nullopt;
  const auto* text = reinterpret_cast<const char16_t*>(buffer);
  return std::u16string(text, static_cast<size_t>(length > 0 ? length : 0));
}

std::optional<std::u16string> LiveWindowSource::ClassName(WindowId window) const {
  wchar_t buffer[kTextBufferUnits] = {};
  const int length = GetClassNameW(HwndOf(window), buffer, kTextBufferUnits);
  if (length <= 0) return std::nullopt;  // every class has a name
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
}

std::optional<uint32_t> LiveWindowSource::Style(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  if (hwnd == nullptr) return std::nullopt;
  SetLastError(ERROR_SUCCESS);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (style == 0 && (GetLastError() != ERROR_SUCCESS || !Exists(hwnd))) return std::nullopt;
  return static_cast<uint32_t>(style);
}

int LiveWindowSource::VisibleFlag(WindowId window) const {
  return IsWindowVisible(HwndOf(window));
}

std::optional<bool> LiveWindowSource::IsMinimized(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  const bool minimized = hwnd != nullptr && IsIconic(hwnd) != FALSE;
  if (!minimized && !Exists(hwnd)) return std::nullopt;
  return minimized;
}

std::optional<Rect> LiveWindowSource::WindowRect(WindowId window) const {
  RECT rect{};
  if (!GetWindowRect(HwndOf(window), &rect)) return std::nullopt;
  return RectOf(rect);
}

std::optional<Rect> LiveWindowSource::FrameBounds(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  if (!Exists(hwnd)) return std::nullopt;
  // GetFrameBounds cannot report a failure of its fallback; a window that went away during
  // the query shows up afterwards.
  const RECT bounds = GetFrameBounds(hwnd);
  if (!Exists(hwnd)) return std::nullopt;
  return RectOf(bounds);
}
