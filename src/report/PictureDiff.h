#pragma once
// Two pictures of the same shot compared pixel for pixel. Pictures of one window are
// deterministic, so the comparison is exact: a pixel changed or it did not. The changed pixels
// are gathered into a few boxes that a reader can look at, each named by the control of the new
// control map that holds it.
//
// Pictures of different sizes are compared over their common area, aligned at the top-left
// corner; the sizes say the rest.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "geometry/Rect.h"
#include "report/ComparedPicture.h"

struct ChangedArea {
  Rect box;             // the changed pixels' bounding box, in the new picture's pixels
  uint64_t pixels = 0;  // changed pixels inside it
  // The deepest control of the new map whose rectangle holds the whole box: its position in
  // the map's entries, or -1 when there is no map or no control holds the box.
  int32_t control = -1;
  std::u16string path;  // that control's path and identifier path, for readers of the report
  std::u16string ids;
};

struct PictureDiff {
  int32_t oldWidth = 0;
  int32_t oldHeight = 0;
  int32_t newWidth = 0;
  int32_t newHeight = 0;
  uint64_t changedPixels = 0;      // inside the common area, outside the ignored rectangles
  std::vector<ChangedArea> areas;  // top to bottom, then left to right
  std::vector<Rect> ignored;       // the ignored rectangles that meet the common area, clipped

  bool SizeChanged() const { return oldWidth != newWidth || oldHeight != newHeight; }
  bool Same() const { return !SizeChanged() && changedPixels == 0; }
  // The area both pictures cover, from the top-left corner.
  Rect CommonArea() const {
    return Rect{0, 0, oldWidth < newWidth ? oldWidth : newWidth,
                oldHeight < newHeight ? oldHeight : newHeight};
  }
};

// Boxes closer than this many pixels are shown as one. Changes are first gathered in a grid of
// 16-pixel cells, so changes in neighbouring cells are always one box, even a little farther
// apart.
inline constexpr int32_t kChangedAreaGap = 16;
// More boxes than this are merged, the closest two first, until this many remain.
inline constexpr size_t kMaxChangedAreas = 8;

// Compares `before` with `after`. Pixels inside `ignore` (rectangles in the new picture's
// pixels) count as unchanged. `newMap` (may be null) names the boxes.
PictureDiff ComparePictures(const ComparedPicture& before, const ComparedPicture& after,
                            const ControlMap* newMap, std::span<const Rect> ignore = {});

// The position in `map`'s entries of the deepest control whose rectangle holds all of `box`
// (later entries win between equals: they lie on top), or -1.
int32_t DeepestControlHolding(const ControlMap& map, const Rect& box);

// The picture a reader looks at: the common area of the old picture faded to light grey, every
// changed pixel in a strong red, each box outlined in blue, ignored rectangles hatched. A 24-bit
// block. False, with `out` empty, for an empty common area or when the memory cannot be had.
[[nodiscard]] bool DrawDiffPicture(const ComparedPicture& before, const ComparedPicture& after,
                                   const PictureDiff& diff, PackedDib& out);

// The colours of the diff picture, as 0x00RRGGBB.
inline constexpr uint32_t kDiffChangedColor = 0xE00000;
inline constexpr uint32_t kDiffBoxColor = 0x0050E0;
