#pragma once
// A picture as the change report compares it: every pixel as 0x00RRGGBB (in memory blue, green,
// red, 0, as a 32-bit DIB row holds it), top row first, no padding. Pictures of any depth the
// program reads end up in this one form, so a PNG and a BMP of the same pixels compare equal.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/PackedDib.h"

struct ComparedPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // width x height

  uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The pixels of a block of the model (any depth, either row order). False, with `out` empty,
// for a block outside the model or when the memory cannot be had.
[[nodiscard]] bool ComparedPictureFromDib(const PackedDib& block, ComparedPicture& out);

// The pixels of a picture file's bytes: PNG (by its signature) or BMP, read by the program's
// own readers. False, with `out` empty, for anything they refuse or when the memory cannot be
// had.
[[nodiscard]] bool DecodeComparedPicture(std::span<const uint8_t> bytes, ComparedPicture& out);
