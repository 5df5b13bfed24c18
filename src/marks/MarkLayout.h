#pragma once
// Where the badges of number marks go: each target of a number mark gets a badge with the
// mark's label or the next number of the sequence, placed at the mark's corner of its target.
//
// A badge goes outside its control where it fits (beside the corner, then above or below it,
// then diagonally off it), else inside the corner; a place is taken only when the whole badge
// lies in the picture and covers no badge placed before it. When no such place is near, a
// place partly outside the picture is taken (the badge is clipped), then the nearest free
// place around the corner; only a picture too crowded for any of these gets a badge over
// another.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Rect.h"
#include "marks/Marks.h"

// Pixels between a badge and its control's edge, and between two badges slid apart.
inline constexpr int32_t kBadgeMargin = 2;

struct Badge {
  std::string label;
  MarkTarget target;  // in picture pixels
  size_t mark = 0;    // index of its mark in the list
  BadgeCorner corner = BadgeCorner::kTopLeft;
  int32_t width = 0;
  int32_t height = 0;
  // Pixels around the target the badge keeps clear of (a frame around the same control).
  int32_t outset = 0;
  Rect place;           // picture pixels; may reach past the picture, which clips it
  bool shown = false;   // false when its target lies wholly outside the picture
  bool covers = false;  // no free place was found: it covers an earlier badge
};

// The size of the glyph cells on a badge `height` pixels high.
int32_t BadgeCellSize(int32_t height);
// The width of a badge of `height` showing `label`: round (width == height) when the label
// fits a circle, longer (a rounded bar) when it does not.
int32_t BadgeWidth(std::string_view label, int32_t height);

// One badge for each target of every number mark, in the order of the marks and their targets.
// A mark without a label numbers its targets from `start` on; `next` is the number after the
// last one used (`start` when none was), for a sequence that goes on in the next picture.
// False, with `badges` empty, when `start` is negative or a number would pass
// kMaxBadgeNumber. Marks that are not valid (CheckMark) are skipped.
[[nodiscard]] bool NumberBadges(const std::vector<Mark>& marks, int32_t start,
                                std::vector<Badge>& badges, int32_t& next);

// Places the badges in their order on a picture of `width` x `height`, each keeping clear of
// those placed before it.
void PlaceBadges(std::vector<Badge>& badges, int32_t width, int32_t height);

// The badges of `marks` numbered and placed on a picture of `width` x `height`; a badge on a
// control that a frame mark also surrounds is placed around the frame.
struct MarkLayout {
  std::vector<Badge> badges;
  int32_t nextNumber = 1;
};
[[nodiscard]] bool LayOutMarks(const std::vector<Mark>& marks, int32_t width, int32_t height,
                               int32_t start, MarkLayout& layout);
