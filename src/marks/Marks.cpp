/*
 * Builds marks with default values, turns colours into text and back, and checks a mark's values.
 * No state is kept between calls. ParseMarkColor reads what FormatMarkColor writes, and CheckMark
 * tests only the fields that belong to the mark's kind, leaving the label to IsValidMarkLabel,
 * which asks the badge font for each character.
 */
#include "marks/Marks.h"

#include "marks/MarkFont.h"

namespace {

// A strong red reads on white dialogs and on dark themes alike; the white rim and text keep
// the badge apart from a red window.
constexpr MarkColor kBadgeRed{208, 16, 58};
constexpr MarkColor kFrameRed{232, 17, 35};
constexpr MarkColor kRedactGrey{128, 128, 128};

// Returns -1 for anything but a hexadecimal digit, so callers must test the sign before using the
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Mark DefaultMark(MarkKind kind) {
  Mark mark;
  mark.kind = kind;
  switch (kind) {
    case MarkKind::kNumber: mark.color = kBadgeRed; break;
    case MarkKind::kFrame: mark.color = kFrameRed; break;
    // A spotlight takes no default colour here; the mark keeps its initial black.
    case MarkKind::kSpotlight: break;
    case MarkKind::kRedact: mark.color = kRedactGrey; break;
  }
  return mark;
}

bool ParseMarkColor(std::string_view text, MarkColor& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  // Channels are collected here first, so a bad digit late in the text leaves the caller's colour
  // as it was.
  uint8_t channels[3];
  for (size_t i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    // For "#D00000" the first pair gives 13 * 16 + 0 = 208.
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  color = MarkColor{channels[0], channels[1], channels[2]};
  return true;
}

std::string FormatMarkColor(MarkColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (uint8_t channel : {color.red, color.green, color.blue}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 15];
  }
  return text;
}

bool IsValidMarkLabel(std::string_view label) {
  if (label.empty() || label.size() > kMaxMarkLabelLength) return false;
  for (char c : label) {
    // The test runs per byte, so a character outside ASCII is looked up one byte at a time.
    if (MarkGlyph(c) == nullptr) return false;
  }
  return true;
}

bool CheckMark(const Mark& mark) {
  switch (mark.kind) {
    case MarkKind::kNumber:
      return (mark.label.empty() || IsValidMarkLabel(mark.label)) && mark.size >= kMinBadgeSize &&
             mark.size <= kMaxBadgeSize;
    case MarkKind::kFrame:
      return mark.width >= 1 && mark.width <= kMaxFrameWidth && mark.gap >= 0 &&
             mark.gap <= kMaxFrameGap;
    case MarkKind::kSpotlight: return mark.dim >= 0 && mark.dim <= 100;
    case MarkKind::kRedact:
      return mark.style == RedactStyle::kFill ||
             (mark.block >= kMinRedactBlock && mark.block <= kMaxRedactBlock);
  }
  // Reached only when the kind holds a value outside the enumeration.
  return false;
}

std::string_view MarkKindName(MarkKind kind) {
  switch (kind) {
    case MarkKind::kNumber: return "number";
    case MarkKind::kFrame: return "frame";
    case MarkKind::kSpotlight: return "spotlight";
    case MarkKind::kRedact: return "redact";
  }
  return "frame";
}
