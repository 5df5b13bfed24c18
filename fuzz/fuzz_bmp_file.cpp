// A BMP file opened or dropped by the user.

#include <cstddef>
#include <cstdint>

#include "DibRoundTrip.h"
#include "transfer/DibReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExternalDibInfo info;
  const bool parsed = ParseBmpFile(data, size, info);
  if (parsed && TooLargeToDecodeHere(info)) return 0;
  PackedDib block;
  FUZZ_CHECK(ReadBmpFile(data, size, block) == parsed);
  if (parsed) CheckReadBlock(info, size, block);
  return 0;
}
