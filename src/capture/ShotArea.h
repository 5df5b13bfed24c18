#pragma once
// What a shot of a window decides from rectangles and pixels alone: which of the windows above
// it in z-order covers the part it grabs, which of its program's pop-ups join the picture,
// where two grabs differ, and which of the two looks of a blinking caret is the one without it.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "capture/WindowSource.h"
#include "geometry/Rect.h"

// A top-level window lying above the target in z-order.
struct StackedWindow {
  WindowId window = kNoWindow;
  Rect rect;  // screen coordinates
  bool visible = false;
  bool minimized = false;
  // The target's own: a pop-up of its program that the shot includes or that belongs to the
  // target (owned by it, a menu, a drop-down list, a tooltip).
  bool own = false;
};

// The index of the topmost window of `above` (ordered from the top of the z-order down) that is
// visible, not minimised, not the target's own, and overlaps `area`; nullopt when none does.
std::optional<size_t> FindCoveringWindow(std::span<const StackedWindow> above, const Rect& area);

// The indices of the `candidates` (pop-ups in screen coordinates) that touch `window`, directly
// or through other pop-ups that do (a sub-menu beside its menu): rectangles that overlap or
// share an edge. Empty rectangles never touch. In the order of `candidates`.
std::vector<size_t> TouchingPopups(const Rect& window, std::span<const Rect> candidates);

// The smallest rectangle holding both; an empty one counts as nothing.
Rect UnionOfRects(const Rect& a, const Rect& b);

// Pixels are 32-bit values, rows top first, `width` to a row.
//
// The smallest rectangle holding every pixel where `a` and `b` differ; empty when they agree.
// Both hold width * height pixels.
Rect DifferenceBounds(std::span<const uint32_t> a, std::span<const uint32_t> b, int32_t width,
                      int32_t height);

// Whether `a` and `b` agree on every pixel outside the `covered` rectangles (picture
// coordinates), with at least one such pixel: the test that a window's own rendering of itself
// shows what the screen shows where nothing covers it. False when either holds fewer than
// width * height pixels.
bool AgreeOutside(std::span<const uint32_t> a, std::span<const uint32_t> b, int32_t width,
                  int32_t height, std::span<const Rect> covered);

// Two looks of a caret's rectangle with one pixel column of its surroundings on either side
// (so `width` is the caret's width plus 2): one with the caret drawn (the pixels inverted),
// one without. Which one is without: the look whose inner columns lie closer to the columns
// beside them, since the caret is drawn over what surrounds it. 0 for `first`, 1 for `second`.
int CaretFreeLook(std::span<const uint32_t> first, std::span<const uint32_t> second, int32_t width,
                  int32_t height);
