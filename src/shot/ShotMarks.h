#pragma once
// The marks a shot asks for by control path (or range), found in the capture's snapshot, drawn
// into the shot's crop, and the legend of its numbers for the maps and a Markdown file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "capture/ControlSnapshot.h"
#include "geometry/OrientationMapping.h"
#include "image/PackedDib.h"
#include "marks/MarkLegend.h"
#include "marks/Marks.h"

// One mark as asked for: its kind and drawing values (`look`, whose targets are ignored), and
// what it marks, control paths or one range in the captured window's pixels.
struct MarkRequest {
  Mark look;
  std::vector<std::u16string> controls;
  std::optional<Rect> range;
  friend bool operator==(const MarkRequest&, const MarkRequest&) = default;
};

struct ResolvedMarks {
  std::vector<Mark> marks;  // in capture coordinates
  // Set when a mark's control is not there (or several are): which mark ("number 3", 1-based
  // among all marks) and its path, so a stale mark never reaches a manual silently.
  std::optional<size_t> failedMark;
  std::u16string failedPath;
  bool several = false;
};

ResolvedMarks ResolveMarks(const std::vector<MarkRequest>& requests,
                           const ControlSnapshot& snapshot);

// The legend of `marks` (capture coordinates) on the part `scope` of the current picture, as
// DrawShotMarks gives it, without drawing. False when the numbers run past the badges' limit.
[[nodiscard]] bool ShotLegend(const std::vector<Mark>& marks, const ControlSnapshot& snapshot,
                              const OrientationMapping& orientation, const Rect& scope,
                              int32_t numberStart, std::vector<LegendEntry>& legend);

// Draws `marks` (capture coordinates) into `crop`, the part `scope` of the current picture
// turned by `orientation`, numbering from `numberStart`; `legend` receives one entry per badge
// with the control's path, kind and caption from `snapshot`. False when the picture cannot be
// drawn on or the numbers run past the badges' limit.
[[nodiscard]] bool DrawShotMarks(PackedDib& crop, const std::vector<Mark>& marks,
                                 const ControlSnapshot& snapshot,
                                 const OrientationMapping& orientation, const Rect& scope,
                                 int32_t numberStart, std::vector<LegendEntry>& legend);
