#pragma once
// What must hold for every block the reader hands out: it passes the program's own layout
// check, it is exactly as long as its layout, and it survives being written as a BMP file
// and read back unchanged.

#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "image/PackedDib.h"
#include "transfer/DibReader.h"

// A run-length stream of a few bytes may describe a picture of up to kMaxDibImageBytes,
// which the program reads as it should; the fuzzer, though, would stop at its memory limit.
// Such inputs are parsed but not decoded here (the decoder has its own target, whose
// pictures are small).
inline bool TooLargeToDecodeHere(const ExternalDibInfo& info) {
  constexpr size_t kLargestDecodedPicture = size_t{256} << 10;
  return info.rowsEncoding != kBiRgb && info.layout.imageBytes > kLargestDecodedPicture;
}

inline void CheckReadBlock(const ExternalDibInfo& info, size_t inputSize, const PackedDib& block) {
  FUZZ_CHECK(info.rowsOffset <= inputSize && info.rowsLength <= inputSize - info.rowsOffset);
  FUZZ_CHECK(info.headerAndTable.size() == info.layout.pixelOffset);
  DibLayout layout;
  FUZZ_CHECK(DibLayoutOf(block, layout));
  FUZZ_CHECK(layout.totalBytes == block.size());
  FUZZ_CHECK(std::memcmp(block.data(), info.headerAndTable.data(), layout.pixelOffset) == 0);

  std::vector<uint8_t> file;
  FUZZ_CHECK(DibEncodeBmpFile(block, file));
  PackedDib again;
  FUZZ_CHECK(ReadBmpFile(file.data(), file.size(), again));
  FUZZ_CHECK(again.size() == block.size());
  FUZZ_CHECK(std::memcmp(again.data(), block.data(), block.size()) == 0);
}
