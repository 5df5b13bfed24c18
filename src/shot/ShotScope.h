#pragma once
// What part of the captured picture a shot keeps: the whole picture, one control, the smallest
// rectangle holding several controls, or a range; with a margin around it, clipped to the
// picture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/ControlSnapshot.h"
#include "geometry/OrientationMapping.h"
#include "geometry/Rect.h"

struct ShotMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const ShotMargins&, const ShotMargins&) = default;
};

// The largest margin a shot may ask for on one side; picture sizes stay far inside 32 bits.
inline constexpr int32_t kMaxShotMargin = 100000;

struct ShotScope {
  std::vector<std::u16string> controls;  // paths (ControlPath.h); none: not a control shot
  std::optional<Rect> range;
  // The command line gives ranges in the picture after the steps, the shot list in the pixels
  // of the window as captured.
  bool rangeInCapture = false;
  ShotMargins margin;
  friend bool operator==(const ShotScope&, const ShotScope&) = default;
};

enum class ScopeProblem {
  kNone,
  kNoControl,        // `path` names no control
  kSeveralControls,  // `path` names several: `candidates`
  kOutside,          // the scope lies wholly outside the picture
};

struct ResolvedScope {
  ScopeProblem problem = ScopeProblem::kNone;
  std::u16string path;               // the path that failed
  std::vector<uint32_t> candidates;  // kSeveralControls: the items it names
  Rect wanted;                       // the scope with its margin, before clipping
  Rect rect;                         // clipped to the picture; never empty without a problem
  int32_t control = -1;              // the one control the picture shows, else -1
  // A range reached past the picture and was cut (margins are clipped silently).
  bool rangeCut = false;
};

// Where `scope` lies in the current picture (`picture`: its bounds, current coordinates) of a
// capture whose controls `snapshot` holds and whose steps made `orientation`.
ResolvedScope ResolveShotScope(const ShotScope& scope, const ControlSnapshot& snapshot,
                               const OrientationMapping& orientation, const Rect& picture);
