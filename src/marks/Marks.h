#pragma once
// Marks drawn over a picture for a manual: numbered badges on controls, frames around them, a
// spotlight that dims everything else, and redaction of what must not be shown.
//
// A mark applies to one or several targets, each a rectangle (with the control it came from,
// when it came from one). The program keeps the rectangles in capture coordinates and maps
// them to the picture's pixels before drawing (MarkOrientation.h); everything here that draws
// or places takes picture pixels. Every value a mark is drawn with is held in the mark, and
// all drawing is integer arithmetic, so the same marks on the same picture give the same bytes
// on every machine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Rect.h"

enum class MarkKind : uint8_t { kNumber, kFrame, kSpotlight, kRedact };

// The corner of its control a badge is put at, as the picture shows it.
enum class BadgeCorner : uint8_t { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

enum class RedactStyle : uint8_t { kPixelate, kFill };

struct MarkColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const MarkColor&, const MarkColor&) = default;
};

struct MarkTarget {
  Rect rect;
  int32_t control = -1;  // the control snapshot's index, -1 for a range
  friend bool operator==(const MarkTarget&, const MarkTarget&) = default;
};

// Limits of the values a mark takes; CheckMark refuses anything outside them.
inline constexpr size_t kMaxMarkLabelLength = 3;
inline constexpr int32_t kMinBadgeSize = 12;
inline constexpr int32_t kMaxBadgeSize = 96;
inline constexpr int32_t kMaxFrameWidth = 64;
inline constexpr int32_t kMaxFrameGap = 64;
inline constexpr int32_t kMinRedactBlock = 2;
inline constexpr int32_t kMaxRedactBlock = 256;
// The largest number a badge shows: three digits.
inline constexpr int32_t kMaxBadgeNumber = 999;

struct Mark {
  MarkKind kind = MarkKind::kFrame;
  std::vector<MarkTarget> targets;
  // The badge's disc, the frame's line, the redaction's fill.
  MarkColor color;

  // kNumber. An empty label takes the next number of the sequence for each target; a label
  // (1 to 3 characters of the badge font) is shown on every target as it is.
  std::string label;
  BadgeCorner corner = BadgeCorner::kTopLeft;
  int32_t size = 22;  // the badge's height in pixels (a round badge's diameter)
  MarkColor textColor{255, 255, 255};
  MarkColor ringColor{255, 255, 255};  // the rim that keeps the badge apart from the window

  // kFrame: the line's width and its distance from the control, in pixels.
  int32_t width = 3;
  int32_t gap = 2;

  // kSpotlight: how much of the colour the rest of the picture loses (0 to 100 %), and
  // whether it is turned to grey first.
  int32_t dim = 55;
  bool grey = false;

  // kRedact.
  RedactStyle style = RedactStyle::kPixelate;
  int32_t block = 8;  // the pixelation's block, in pixels

  friend bool operator==(const Mark&, const Mark&) = default;
};

// A mark of `kind` with the defaults for it: colours that stand out on a light and on a dark
// window alike (a red badge and frame with white text and rim, a mid grey fill).
Mark DefaultMark(MarkKind kind);

// "#RRGGBB", hexadecimal digits of either case. False, with `color` untouched, for anything
// else.
[[nodiscard]] bool ParseMarkColor(std::string_view text, MarkColor& color);
// "#RRGGBB" with upper-case digits.
std::string FormatMarkColor(MarkColor color);

// 1 to kMaxMarkLabelLength characters, each one the badge font draws.
bool IsValidMarkLabel(std::string_view label);

// The values of `mark` are inside the limits above and its label, when it has one, is valid.
// A mark without targets is valid (it draws nothing).
bool CheckMark(const Mark& mark);

// The name of a kind as the shot list and the maps write it: "number", "frame", "spotlight",
// "redact".
std::string_view MarkKindName(MarkKind kind);
