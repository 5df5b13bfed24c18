#pragma once
// The window hierarchy as the control snapshot and the capture-target list read it. The
// program answers from the live windows; tests answer from a hand-made tree, so the walks,
// the numbering and the picking rule can be checked without a desktop.
//
// The windows belong to other programs and may be destroyed at any moment, even between two
// queries about the same window. Every per-window query can therefore fail; the walks take a
// failed query to mean "this window is gone" and skip it together with everything below it.

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/Rect.h"

// An opaque window handle; kNoWindow stands for "none".
using WindowId = uint64_t;
inline constexpr WindowId kNoWindow = 0;

class WindowSource {
 public:
  virtual ~WindowSource() = default;

  // The desktop window: the root of a desktop capture and the parent of every top-level window.
  virtual WindowId DesktopWindow() const = 0;

  // The topmost child in z-order, and the next window below in z-order among the siblings.
  // kNoWindow when there is none, and also when `window` is gone (the platform cannot tell the
  // two apart).
  virtual WindowId FirstChild(WindowId window) const = 0;
  virtual WindowId NextSibling(WindowId window) const = 0;

  // The caption and the class name as the platform reports them. An implementation may stop
  // reading after kControlTextUnits (258) code units; callers cut the texts themselves.
  virtual std::optional<std::u16string> Caption(WindowId window) const = 0;
  virtual std::optional<std::u16string> ClassName(WindowId window) const = 0;

  // The window style (GWL_STYLE).
  virtual std::optional<uint32_t> Style(WindowId window) const = 0;
  // A child window's control identifier (GWLP_ID): the number its program knows it by, the
  // same in every language of that program. Asked only of child windows.
  virtual std::optional<int32_t> ControlId(WindowId window) const = 0;

  // The platform's visibility result as it stands (IsWindowVisible): callers accept a window
  // only when it is exactly 1. A window that is gone answers 0.
  virtual int VisibleFlag(WindowId window) const = 0;

  // Whether the window is minimised (IsIconic).
  virtual std::optional<bool> IsMinimized(WindowId window) const = 0;

  // The window rectangle in screen coordinates, invisible resizing borders included
  // (GetWindowRect).
  virtual std::optional<Rect> WindowRect(WindowId window) const = 0;

  // The extended frame bounds the desktop window manager reports, which leave the invisible
  // resizing borders out. When the window manager reports none (composition off, or a child
  // control it does not track), the implementation answers the window rectangle instead, so
  // that nullopt always means the window is gone.
  virtual std::optional<Rect> FrameBounds(WindowId window) const = 0;
};

// The window below `window` in z-order, reached from `previous` (kNoWindow at the top of a
// chain). The platform answers "none" both for the last window and for one that has closed
// since `previous` led to it; in the second case what used to follow it now follows
// `previous`, so the rest of the chain is not lost.
inline WindowId NextSiblingAfter(const WindowSource& windows, WindowId window,
                                 WindowId previous) {
  const WindowId next = windows.NextSibling(window);
  if (next != kNoWindow || previous == kNoWindow) return next;
  const WindowId belowPrevious = windows.NextSibling(previous);
  return belowPrevious == window ? kNoWindow : belowPrevious;
}
