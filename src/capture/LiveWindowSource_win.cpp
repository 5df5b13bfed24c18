#include "capture/LiveWindowSource.h"

#include <dwmapi.h>

namespace {

// Captions and class names are read into buffers of this many characters.
constexpr int kTextBufferUnits = 259;

// Most queries cannot tell "gone" from a legitimate zero answer (an empty caption, a style of
// 0, an all-zero rectangle), so a zero answer is trusted only while the window still exists.
// The existence check comes after the query, and only for a zero answer.
bool Exists(HWND window) { return window != nullptr && IsWindow(window); }

}  // namespace

void LiveWindowSource::NoteParent(HWND child, HWND parent) const {
  // The first way the walk reached a window stands: a hierarchy changing under the walk could
  // otherwise note two windows as each other's parent.
  if (child == nullptr || parent == nullptr) return;
  Remembered& facts = Facts(child);
  if (facts.parent == nullptr) facts.parent = parent;
}

WindowId LiveWindowSource::DesktopWindow() const { return WindowIdOf(GetDesktopWindow()); }

WindowId LiveWindowSource::FirstChild(WindowId window) const {
  const HWND parent = HwndOf(window);
  const HWND child = GetWindow(parent, GW_CHILD);
  NoteParent(child, parent);
  return WindowIdOf(child);
}

WindowId LiveWindowSource::NextSibling(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  const HWND next = GetWindow(hwnd, GW_HWNDNEXT);
  // Siblings share their parent; the walk reached the first of them through it.
  const auto known = facts_.find(hwnd);
  if (known != facts_.end()) NoteParent(next, known->second.parent);
  return WindowIdOf(next);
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
  const HWND hwnd = HwndOf(window);
  // A class atom stands for one class name, so each name is read once per walk: reading the
  // name costs two round trips where the atom costs one.
  const ATOM atom = hwnd != nullptr ? static_cast<ATOM>(GetClassLongW(hwnd, GCW_ATOM)) : 0;
  if (atom != 0) {
    const auto known = classNames_.find(atom);
    if (known != classNames_.end()) return known->second;
  }
  wchar_t buffer[kTextBufferUnits] = {};
  const int length = GetClassNameW(hwnd, buffer, kTextBufferUnits);
  if (length <= 0) return std::nullopt;  // every class has a name
  std::u16string name(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
  if (atom != 0) classNames_.emplace(atom, name);
  return name;
}

std::optional<uint32_t> LiveWindowSource::Style(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  if (hwnd == nullptr) return std::nullopt;
  Remembered& facts = Facts(hwnd);
  if (!facts.styleRead) {
    SetLastError(ERROR_SUCCESS);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    facts.styleRead = true;
    if (style == 0 && (GetLastError() != ERROR_SUCCESS || !Exists(hwnd))) {
      facts.style = std::nullopt;
    } else {
      facts.style = static_cast<uint32_t>(style);
    }
  }
  return facts.style;
}

std::optional<int32_t> LiveWindowSource::ControlId(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  if (hwnd == nullptr) return std::nullopt;
  SetLastError(ERROR_SUCCESS);
  const LONG_PTR id = GetWindowLongPtrW(hwnd, GWLP_ID);
  if (id == 0 && GetLastError() != ERROR_SUCCESS) return std::nullopt;
  // Identifiers are 16-bit in dialog templates and 32-bit at most in practice; anything wider
  // is no identifier a script could write down.
  if (id < INT32_MIN || id > INT32_MAX) return 0;
  return static_cast<int32_t>(id);
}

int LiveWindowSource::VisibleFlag(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  if (hwnd == nullptr) return 0;
  const int known = Facts(hwnd).visible;
  if (known >= 0) return known;
  // A window is visible when it and every ancestor up to the desktop carry WS_VISIBLE. With
  // the parent known, that is the parent's answer and the window's own style; otherwise the
  // system answers, walking the ancestors itself. So does a window met again while its own
  // answer is being worked out: windows moved to other parents during the walk can make the
  // noted parents lead in a circle.
  if (known == kWorkingOut) return IsWindowVisible(hwnd);
  const HWND parent = Facts(hwnd).parent;
  int visible = 0;
  if (parent != nullptr) {
    Facts(hwnd).visible = kWorkingOut;
    const std::optional<uint32_t> style = Style(window);
    visible = style && (*style & WS_VISIBLE) != 0 && VisibleFlag(WindowIdOf(parent)) == 1;
  } else {
    visible = IsWindowVisible(hwnd);
  }
  Facts(hwnd).visible = visible;
  return visible;
}

std::optional<bool> LiveWindowSource::IsMinimized(WindowId window) const {
  // IsIconic reads the same style bit.
  const std::optional<uint32_t> style = Style(window);
  if (!style) return std::nullopt;
  return (*style & WS_MINIMIZE) != 0;
}

std::optional<Rect> LiveWindowSource::WindowRect(WindowId window) const {
  RECT rect{};
  if (!GetWindowRect(HwndOf(window), &rect)) return std::nullopt;
  return RectOf(rect);
}

std::optional<Rect> LiveWindowSource::FrameBounds(WindowId window) const {
  const HWND hwnd = HwndOf(window);
  RECT bounds{};
  if (hwnd != nullptr && SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS,
                                                         &bounds, sizeof(bounds)))) {
    return RectOf(bounds);
  }
  // No frame bounds from the window manager (composition off, or a window it does not track):
  // the window rectangle, whose failure means the window is gone.
  return WindowRect(window);
}
