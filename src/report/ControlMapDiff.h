#pragma once
// What changed between the control maps of two pictures of one shot. Controls are matched
// first by their identifier paths, which stay the same when a caption or the language changes;
// then by their paths; last, under parents already matched, as the n-th child of the same class,
// which finds a control whose caption changed. What is left over was removed or added.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "geometry/Rect.h"

// What changed about one control; a moved and resized control is one change with both.
enum ControlChangeFlags : uint32_t {
  kControlAdded = 1u << 0,
  kControlRemoved = 1u << 1,
  kControlMoved = 1u << 2,    // its top-left corner, by (dx, dy)
  kControlResized = 1u << 3,  // its width or height
  kControlCaptionChanged = 1u << 4,
  kControlKindChanged = 1u << 5,  // its kind or its window class
};

struct ControlChange {
  uint32_t what = 0;  // ControlChangeFlags
  // Positions in the old and the new map's entries; -1 for the side it is missing from.
  int32_t oldEntry = -1;
  int32_t newEntry = -1;
  // The control as each map has it (what an added control lacks stays empty).
  std::u16string oldPath, newPath;
  std::u16string ids;  // the new map's identifier path, else the old one's
  std::u16string oldCaption, newCaption;
  ControlKind oldKind = CTLKIND_WINDOW, newKind = CTLKIND_WINDOW;
  std::u16string oldClass, newClass;
  Rect oldRect, newRect;

  int64_t Dx() const { return int64_t{newRect.left} - oldRect.left; }
  int64_t Dy() const { return int64_t{newRect.top} - oldRect.top; }
  // The path a reader knows the control by: the new one, or the old one of a removed control.
  const std::u16string& Path() const { return newEntry >= 0 ? newPath : oldPath; }
};

// For each position in the old map's entries, the position of the same control in the new
// map, or -1.
std::vector<int32_t> MatchControls(const ControlMap& before, const ControlMap& after);

// The changes, first those of controls of the new map in its order (changed and added), then
// the removed ones in the old map's order. Controls that stayed as they were are left out.
std::vector<ControlChange> CompareControlMaps(const ControlMap& before, const ControlMap& after);

// What kind of change a shot's picture saw, for the one-word summary of a report.
enum class ChangeNature {
  kNone,        // nothing changed
  kTextOnly,    // only captions changed
  kPixelsOnly,  // every control stayed as it was, yet pixels changed
  kControls,    // controls came, went, moved, were resized or changed kind
  kUnknown,     // pixels changed and there were no two maps to tell more
};

// `pixelsChanged`: the picture's pixels or its size differ. `mapsCompared`: both maps were
// there to compare.
ChangeNature ChangeNatureOf(const std::vector<ControlChange>& changes, bool pixelsChanged,
                            bool mapsCompared);
