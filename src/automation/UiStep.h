#pragma once
// What a script does to a program before a shot: clicks on controls named by path, keys,
// typed text, waiting for windows to come and go, closing them, and placing the window. The
// steps are plain data; the Win32 runner (UiStepRunner.h) carries them out with real input.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Rect.h"

enum class UiStepKind {
  kClick,    // text: control PATH; at: the point inside it (else its centre); button
  kKeys,     // text: keys as ParseKeys reads them ("Alt+F", "Down Down Enter")
  kType,     // text: typed as characters
  kWait,     // text: SEL of a window that is to appear
  kGone,     // text: SEL of a window that is to disappear
  kSleep,    // milliseconds
  kClose,    // text: SEL of a window asked to close (WM_CLOSE)
  kPlace,    // rect: the window's new place and size in screen coordinates
  kSize,     // width, height: the window's new size, its top-left corner kept
  kRestore,  // a minimised or maximised window is restored
};

enum class UiMouseButton { kLeft, kRight, kDouble };

struct UiStep {
  UiStepKind kind = UiStepKind::kSleep;
  std::u16string text;
  std::optional<Point> at;  // kClick, relative to the control's top-left corner
  UiMouseButton button = UiMouseButton::kLeft;
  uint32_t milliseconds = 0;  // kSleep
  Rect rect;                  // kPlace
  int32_t width = 0;          // kSize
  int32_t height = 0;         // kSize
  // SEL of the window the step acts on instead of the shot's window (click, keys, type,
  // place, size, restore); empty for the shot's window.
  std::u16string window;
  friend bool operator==(const UiStep&, const UiStep&) = default;
};

// The longest sleep a step may ask for, and the longest time a step may wait for its window.
inline constexpr uint32_t kMaxUiSleepMilliseconds = 600'000;
inline constexpr uint32_t kDefaultUiStepTimeoutMilliseconds = 10'000;

// The step as a line of a message names it: its kind in the command line's words and its
// argument ("click \"OK\":Button", "keys Alt+F", "wait-for title~Options").
std::u16string DescribeUiStep(const UiStep& step);
