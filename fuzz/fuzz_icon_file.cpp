// The check that decides whether an icon, cursor or animated-cursor file may go to the
// system's loaders. Beyond reading nothing outside the bytes, bytes after a file's end never
// change the answer for a file found sound: a loader stops where the file says it ends.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "cursor/IconFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (!IconFileBytesAreSound(bytes)) return 0;
  std::vector<uint8_t> longer(data, data + size);
  longer.insert(longer.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'i', 'c', 'o', 'n', 0, 0, 0, 0x7F});
  FUZZ_CHECK(IconFileBytesAreSound(longer));
  return 0;
}
