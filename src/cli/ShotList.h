#pragma once
// The shot list of a documentation build: one JSON file (comments allowed) that names every
// picture of a manual, read and checked whole before anything is captured. A refusal names the
// line and column of what is wrong; a hostile file (deep nesting, huge numbers, invalid UTF-8,
// a file too large) is refused the same way, never half-read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "automation/UiStep.h"
#include "shot/PictureStep.h"
#include "shot/ShotScope.h"

// A list is at most this large; a manual's list is a few kilobytes.
inline constexpr size_t kMaxShotListBytes = 16 * 1024 * 1024;
// Deeper nesting than this is no shot list.
inline constexpr size_t kMaxShotListDepth = 32;
// The longest wait a shot may ask for, in seconds.
inline constexpr uint32_t kMaxShotWaitSeconds = 3600;

// Pixels left out of every comparison: a control (path) or a range in the captured window's
// pixels.
struct IgnoredArea {
  std::u16string control;
  std::optional<Rect> range;
  friend bool operator==(const IgnoredArea&, const IgnoredArea&) = default;
};

struct ListedShot {
  std::u16string name;
  std::u16string window;  // a selector, as --window takes it
  ShotScope scope;        // ranges in the captured window's pixels
  std::vector<IgnoredArea> ignore;
  std::vector<PictureStep> steps;
  std::u16string out;  // relative to the list's folder, as written
  PictureFileType outType = PictureFileType::kPng;
  std::vector<CliMapFile> maps;  // relative to the list's folder, as written
  uint32_t waitMilliseconds = 0;
  std::vector<MarkRequest> marks;  // "annotate", in order
  int32_t numberStart = 1;         // "numbers": {"start": N}
  std::u16string legend;           // a Markdown legend, relative to the list's folder
  std::vector<UiStep> before;      // run on the program before the shot, which then captures
  std::vector<UiStep> after;       // afresh, and after it
  bool popups = false;             // open menus, drop-down lists and tooltips are in the picture
  bool showCaret = false;
  bool active = true;
  size_t line = 0;  // where the shot begins in the file
  size_t column = 0;
};

// A program the list starts before its shots: run directly (never through a shell) with its
// arguments as written; its window is waited for; `close` closes it when the list ends.
struct StartedProgram {
  std::u16string program;
  std::vector<std::u16string> args;
  std::u16string window;  // a selector
  bool close = false;
  uint32_t waitMilliseconds = 30000;
};

struct ShotList {
  std::vector<StartedProgram> start;
  std::vector<ListedShot> shots;
};

struct ShotListRefusal {
  CliMessage message;  // %1 is the place ("file:line:column"), filled in by the caller
  size_t line = 0;
  size_t column = 0;
};

struct ShotListParse {
  ShotList list;
  std::optional<ShotListRefusal> refusal;
};

// Reads `text`. Paths that leave the list's folder tree (absolute, with a drive, or with "..")
// are refused unless `allowOutside`.
ShotListParse ParseShotList(std::string_view text, bool allowOutside);
