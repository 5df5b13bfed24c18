#pragma once
// Reading back the JSON control map the program writes beside a picture (capture/ControlMap.h),
// versions 1 (without identifier paths) and 2. The file comes from disk and may have been
// edited or damaged, so every field is checked: a map that is not exactly what the program
// writes is refused with the reason, never half read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "capture/ControlMap.h"

enum class ControlMapFault {
  kNone,
  kTooLarge,        // longer than kMaxControlMapBytes
  kTooDeep,         // arrays and objects nested deeper than kMaxControlMapNesting
  kNotJson,         // not well-formed JSON (invalid UTF-8 included)
  kNotAControlMap,  // no "format": "zephic-control-map" at the top
  kVersion,         // a version this program does not read
  kBadField,        // a field missing, of the wrong type or out of range
};

struct ControlMapReadError {
  ControlMapFault fault = ControlMapFault::kNone;
  // For kBadField, where: the names and array positions down to the field
  // ("controls/3/rect/width").
  std::string field;
};

inline constexpr size_t kMaxControlMapBytes = size_t{64} << 20;
inline constexpr int kMaxControlMapNesting = 32;

// The map in `text`, or nullopt with the reason in `error` (may be null). Entries come back in
// the file's order; indices rise through the file and each parent comes before its children
// (or lies outside the map, as the ancestors of a control's own picture do). "ids" is empty in
// a version 1 map. The map's window is the caption of its root, when the map has one.
std::optional<ControlMap> ParseControlMapJson(std::string_view text,
                                              ControlMapReadError* error = nullptr);

// The kind a JSON name stands for (the inverse of ControlKindName); nullopt for other names.
std::optional<ControlKind> ControlKindFromName(std::string_view name);
