// A PNG file opened or dropped by the user, or "PNG" data on the clipboard.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "image/PngEncode.h"
#include "transfer/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PngImageInfo info;
  const bool parsed = ParsePngFile(data, size, info);
  PackedDib block;
  const bool read = ReadPngFile(data, size, block);
  FUZZ_CHECK(!read || parsed);
  if (!read) return 0;
  DibLayout layout;
  FUZZ_CHECK(DibLayoutOf(block, layout));
  FUZZ_CHECK(layout.totalBytes == block.size());
  FUZZ_CHECK(uint32_t(layout.width) == info.width && layout.height == info.height);
  // Whatever was read is a picture the program can write and read back unchanged.
  std::vector<uint8_t> again;
  FUZZ_CHECK(DibEncodePng(block, again));
  PackedDib back;
  FUZZ_CHECK(ReadPngFile(again.data(), again.size(), back));
  FUZZ_CHECK(back.size() == block.size());
  FUZZ_CHECK(std::equal(back.data() + kDibHeaderSize, back.data() + back.size(),
                        block.data() + kDibHeaderSize));
  return 0;
}
