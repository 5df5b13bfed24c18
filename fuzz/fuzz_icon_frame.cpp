// The still-icon conversion over arbitrary renderings. Each pixel takes two input bytes
// (over white, over black; the input repeats to fill the frame), mapped onto white, black
// and 128 other colours so that transparent pixels, repeated colours and a full table
// all come up often.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "cursor/IconFrame.h"

namespace {

uint32_t ColourOf(uint8_t byte) {
  if (byte < 0x40) return 0xFFFFFF;
  if (byte < 0x80) return 0x000000;
  return 0x010203u * uint32_t(byte - 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  IconRendering onWhite;
  IconRendering onBlack;
  for (size_t i = 0; i < kIconFramePixels; ++i) {
    onWhite[i] = ColourOf(data[(2 * i) % size]);
    onBlack[i] = ColourOf(data[(2 * i + 1) % size]);
  }
  const IconFrameFile file = BuildIconFrameFile(onWhite, onBlack);

  // Read every pixel back in file order (bottom row first) and hold it against the rules:
  // an opaque colour's index is its rank of first appearance while that rank is below 15;
  // entry 15, the transparent pixels' entry, stays black.
  std::vector<uint32_t> seen;
  for (size_t i = 0; i < kIconFramePixels; ++i) {
    const size_t y = 31 - i / 32;
    const size_t x = i % 32;
    const uint32_t white = onWhite[y * 32 + x];
    const bool transparent = white == 0xFFFFFF && onBlack[y * 32 + x] == 0;
    const uint8_t byte = file[126 + i / 2];
    const unsigned index = i % 2 == 0 ? unsigned(byte >> 4) : unsigned(byte & 0x0F);
    const unsigned mask = (file[638 + i / 8] >> (7 - i % 8)) & 1u;
    FUZZ_CHECK(mask == (transparent ? 1u : 0u));
    if (transparent) {
      FUZZ_CHECK(index == 15);
      continue;
    }
    const auto found = std::find(seen.begin(), seen.end(), white);
    const size_t rank = size_t(found - seen.begin());
    if (found == seen.end()) seen.push_back(white);
    FUZZ_CHECK(index == (rank < 15 ? rank : 0));
    if (rank < 15) {
      const uint8_t* e = file.data() + 62 + 4 * rank;
      FUZZ_CHECK((uint32_t(e[2]) | uint32_t(e[1]) << 8 | uint32_t(e[0]) << 16) == white);
    }
  }
  const uint8_t* transparentEntry = file.data() + 62 + 4 * 15;
  FUZZ_CHECK(transparentEntry[0] == 0 && transparentEntry[1] == 0 && transparentEntry[2] == 0);
  return 0;
}
