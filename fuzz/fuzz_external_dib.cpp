// A clipboard CF_DIB from another program.

#include <cstddef>
#include <cstdint>

#include "DibRoundTrip.h"
#include "transfer/DibReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExternalDibInfo info;
  const bool parsed = ParseExternalDib(data, size, info);
  if (parsed && TooLargeToDecodeHere(info)) return 0;
  PackedDib block;
  // Parsing alone and the full read must agree on each input that gets here: a block that parses
  // but then fails to decode stops the run.
  FUZZ_CHECK(ReadExternalDib(data, size, block) == parsed);
  if (parsed) CheckReadBlock(info, size, block);
  return 0;
}
