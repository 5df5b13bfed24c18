#pragma once
// The change report of one run: for each shot whether its picture is new, changed, unchanged or
// could not be taken, and for a changed one what changed, in its pixels and in its controls.
// Filled by the command line, written by ReportWriter.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Rect.h"
#include "report/ControlMapDiff.h"
#include "report/ControlMapRead.h"
#include "report/PictureDiff.h"
#include "text/PathText.h"

enum class ShotStatus { kNew, kChanged, kUnchanged, kFailed };

// A picture file as the report shows it.
struct ReportPicture {
  std::vector<uint8_t> bytes;  // empty: none
  PictureFileType type = PictureFileType::kPng;
};

// Whether the controls could be compared.
enum class MapComparison {
  kCompared,
  kMissing,        // one picture or both have no JSON map
  kOldUnreadable,  // the old map is refused (ControlMapRead.h); the reason in mapError
  kNewUnreadable,  // the same for the new one
};

struct ShotReport {
  std::u16string name;
  ShotStatus status = ShotStatus::kUnchanged;
  std::u16string reason;              // kFailed: why, in the user's language
  std::vector<std::u16string> files;  // the shot's files, as the list names them
  std::optional<PictureDiff> pixels;  // when both pictures were there and readable
  bool oldPictureUnreadable = false;  // the old file is there but cannot be read
  MapComparison maps = MapComparison::kMissing;
  ControlMapReadError mapError;
  std::vector<ControlChange> controls;
  ChangeNature nature = ChangeNature::kNone;
  // What the report shows of a new or changed shot: the old and new files, the diff picture.
  ReportPicture before, after, diff;
};

struct RunReport {
  std::u16string title;  // what was compared: the shot list, or the two pictures of a diff
  std::vector<ShotReport> shots;
};

// One side of a shot: its picture file's bytes and its JSON map's text, as far as they exist.
struct ShotSide {
  std::optional<std::span<const uint8_t>> picture;
  PictureFileType type = PictureFileType::kPng;
  std::optional<std::string_view> map;
};

// Compares the files a shot had (`before`; no picture: the shot is new) with the files it has
// now (`after`, which has a picture) and fills the status, the pixel and control differences,
// their nature and the pictures to show. Identical picture bytes are not decoded. Pixels inside
// `ignore` (rectangles of the new picture) and controls that lie inside it in both maps count
// as unchanged. The shot is unchanged when no pixel, size or control changed; a damaged old
// picture counts as changed. Name, files and reason are the caller's.
void CompareShot(const ShotSide& before, const ShotSide& after, std::span<const Rect> ignore,
                 ShotReport& shot);

// The counts of a run's summary.
struct RunCounts {
  size_t shots = 0, unchanged = 0, changed = 0, added = 0, failed = 0;
};
RunCounts CountShots(const RunReport& run);
