// A shot list as a writer, an editor or an attacker leaves it: the reader refuses it with a place
// inside the file, or gives shots whose every field is in range.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "cli/ShotList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool allowOutside : {false, true}) {
    const ShotListParse parsed = ParseShotList(text, allowOutside);
    if (parsed.refusal) {
      FUZZ_CHECK(parsed.refusal->line >= 1 && parsed.refusal->column >= 1);
      FUZZ_CHECK(parsed.list.shots.empty());
      continue;
    }
    for (const ListedShot& shot : parsed.list.shots) {
      FUZZ_CHECK(!shot.name.empty() && !shot.window.empty() && !shot.out.empty());
      FUZZ_CHECK(shot.waitMilliseconds <= kMaxShotWaitSeconds * 1000);
      FUZZ_CHECK(shot.scope.margin.left >= 0 && shot.scope.margin.left <= kMaxShotMargin);
      if (shot.scope.range) FUZZ_CHECK(!shot.scope.range->IsEmpty());
      FUZZ_CHECK(shot.line >= 1);
    }
  }
  return 0;
}
