// A JSON control map read back from beside an old picture: edited, damaged or hostile.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "report/ControlMapDiff.h"
#include "report/ControlMapRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ControlMapReadError error;
  const std::optional<ControlMap> map = ParseControlMapJson(text, &error);
  FUZZ_CHECK(map.has_value() == (error.fault == ControlMapFault::kNone));
  if (!map) return 0;
  // Whatever was read, the writer writes again and the reader reads back the same.
  const std::optional<ControlMap> again = ParseControlMapJson(ControlMapJson(*map));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->width == map->width && again->height == map->height);
  FUZZ_CHECK(again->entries.size() == map->entries.size());
  for (size_t i = 0; i < map->entries.size(); ++i) {
    const ControlMapEntry& a = map->entries[i];
    const ControlMapEntry& b = again->entries[i];
    FUZZ_CHECK(a.index == b.index && a.parent == b.parent && a.depth == b.depth);
    FUZZ_CHECK(a.path == b.path && a.ids == b.ids && a.caption == b.caption);
    FUZZ_CHECK(a.className == b.className && a.kind == b.kind && a.rect == b.rect);
  }
  // A map compared with itself has no changes, and every control finds itself.
  FUZZ_CHECK(CompareControlMaps(*map, *again).empty());
  return 0;
}
