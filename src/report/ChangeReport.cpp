/*
 * Compares the old and new files of one shot and totals the results of a run. CompareShot clears
 * the earlier results, settles a new shot at once, then compares the control maps before the
 * pixels, because the parsed new map is handed to the picture comparison. Both results decide
 * nature and status, and pictures are copied into the report only for new or changed shots.
 */
#include "report/ChangeReport.h"

#include <algorithm>

#include "image/PngEncode.h"

namespace {

// One rectangle must hold all of `inner`; two that cover it only together do not count. Touching
// edges are inside.
bool Inside(const Rect& inner, std::span<const Rect> ignore) {
  for (const Rect& r : ignore) {
    const Rect n = NormalizeRect(r);
    if (inner.left >= n.left && inner.top >= n.top && inner.right <= n.right &&
        inner.bottom <= n.bottom) {
      return true;
    }
  }
  return false;
}

// A negative entry means the control is absent on that side, so an added control is judged by its
// new place alone. One that moves out of the ignored area is still reported.
bool Ignored(const ControlChange& c, std::span<const Rect> ignore) {
  if (ignore.empty()) return false;
  return (c.oldEntry < 0 || Inside(c.oldRect, ignore)) &&
         (c.newEntry < 0 || Inside(c.newRect, ignore));
}

// The spans belong to the caller, so the report takes its own copy of the bytes.
ReportPicture Copy(std::span<const uint8_t> bytes, PictureFileType type) {
  return ReportPicture{std::vector<uint8_t>(bytes.begin(), bytes.end()), type};
}

}  // namespace

void CompareShot(const ShotSide& before, const ShotSide& after, std::span<const Rect> ignore,
                 ShotReport& shot) {
  shot.pixels.reset();
  shot.oldPictureUnreadable = false;
  shot.controls.clear();
  shot.maps = MapComparison::kMissing;
  shot.mapError = {};
  shot.before = shot.after = shot.diff = ReportPicture{};
  const std::span<const uint8_t> now = after.picture.value_or(std::span<const uint8_t>{});
  if (!before.picture) {
    shot.status = ShotStatus::kNew;
    shot.nature = ChangeNature::kNone;
    shot.after = Copy(now, after.type);
    return;
  }
  const std::span<const uint8_t> old = *before.picture;

  // The controls: maps with the same text have the same controls, and need no parsing.
  std::optional<ControlMap> newMap;
  // The new map is parsed even when both texts are equal: this shows whether it is readable, and
  // ComparePictures takes it below.
  if (after.map) newMap = ParseControlMapJson(*after.map, &shot.mapError);
  if (before.map && after.map) {
    if (*before.map == *after.map && newMap) {
      shot.maps = MapComparison::kCompared;
    } else if (!newMap) {
      shot.maps = MapComparison::kNewUnreadable;
    } else if (const std::optional<ControlMap> oldMap =
                   ParseControlMapJson(*before.map, &shot.mapError)) {
      shot.maps = MapComparison::kCompared;
      shot.controls = CompareControlMaps(*oldMap, *newMap);
      std::erase_if(shot.controls, [&](const ControlChange& c) { return Ignored(c, ignore); });
    } else {
      shot.maps = MapComparison::kOldUnreadable;
    }
  } else if (after.map && !newMap) {
    // An unreadable new map is reported even without an old one to compare it with.
    shot.maps = MapComparison::kNewUnreadable;
  }

  bool pixelsChanged = false;
  ComparedPicture oldPixels, newPixels;
  const bool sameBytes = std::equal(old.begin(), old.end(), now.begin(), now.end());
  // The old picture is decoded first; if that fails, the new one is not decoded.
  if (!sameBytes && DecodeComparedPicture(old, oldPixels) &&
      DecodeComparedPicture(now, newPixels)) {
    shot.pixels = ComparePictures(oldPixels, newPixels, newMap ? &*newMap : nullptr, ignore);
    pixelsChanged = !shot.pixels->Same();
  } else if (!sameBytes) {
    shot.oldPictureUnreadable = true;
    pixelsChanged = true;
  }

  shot.nature = ChangeNatureOf(shot.controls, pixelsChanged, shot.maps == MapComparison::kCompared);
  const bool changed = pixelsChanged || !shot.controls.empty();
  shot.status = changed ? ShotStatus::kChanged : ShotStatus::kUnchanged;
  // Unchanged shots leave here with their pictures empty.
  if (!changed) return;
  shot.before = Copy(old, before.type);
  shot.after = Copy(now, after.type);
  PackedDib diff;
  // Pixels are set only when both pictures were decoded, so both are filled here.
  if (shot.pixels && DrawDiffPicture(oldPixels, newPixels, *shot.pixels, diff)) {
    // A failed encoding leaves the bytes empty, which the report reads as no picture.
    if (!DibEncodePng(diff, shot.diff.bytes)) shot.diff.bytes.clear();
  }
}

RunCounts CountShots(const RunReport& run) {
  RunCounts counts;
  counts.shots = run.shots.size();
  for (const ShotReport& s : run.shots) {
    switch (s.status) {
      case ShotStatus::kNew: ++counts.added; break;
      case ShotStatus::kChanged: ++counts.changed; break;
      case ShotStatus::kUnchanged: ++counts.unchanged; break;
      case ShotStatus::kFailed: ++counts.failed; break;
    }
  }
  return counts;
}
