#pragma once
// The inner loops of the 24-bit kernels, one row at a time, and of the quarter turns. Each comes in
// a portable version and, on x86 processors that have SSSE3, a version that shuffles 16 pixels at a
// time; the faster one is picked once, at first use. Both give the same bytes.

#include <cstddef>
#include <cstdint>

struct RowKernels {
  // out gets `width` 3-byte pixels, each channel (blue + green + red) / 3.
  void (*greyscale24)(const uint8_t* in, uint8_t* out, size_t width);
  // out gets `width` 16-bit words, 5-5-5: the top five bits of red, green and blue.
  void (*to555)(const uint8_t* in, uint8_t* out, size_t width);
  // out gets `width` 4-byte pixels: blue, green, red, 0.
  void (*to32)(const uint8_t* in, uint8_t* out, size_t width);
  // out gets ceil(width / 8) bytes, pixel x in bit 7 - x % 8: 1 when red + green + blue >= 383;
  // the bits after the last pixel are 0.
  void (*toMono)(const uint8_t* in, uint8_t* out, size_t width);
  // out pixel x is in pixel width - 1 - x. in and out must not overlap.
  void (*reverse24)(const uint8_t* in, uint8_t* out, size_t width);
  // out gets `width` 16-bit words: the low three bits of each channel, (red & 7) << 6 |
  // (green & 7) << 3 | (blue & 7). With the 5-5-5 word (to555) it names the colour.
  void (*lowBits)(const uint8_t* in, uint8_t* out, size_t width);
  // A strip of a quarter turn of 24-bit pixels: four result rows (`outStride` bytes apart),
  // `blocks` x 4 pixels of each. Result column c of the strip comes from the four neighbouring
  // source pixels at in + c x step: the first for row 0, or for row 3 when `upwards`. Reads
  // 16 bytes there; the caller keeps that inside the source.
  void (*turnStrip24)(const uint8_t* in, ptrdiff_t step, bool upwards, uint8_t* out,
                      size_t outStride, size_t blocks);
  // The same for 4-byte pixels (reading exactly the four pixels).
  void (*turnStrip32)(const uint8_t* in, ptrdiff_t step, bool upwards, uint8_t* out,
                      size_t outStride, size_t blocks);
};

// The kernels every other routine uses.
const RowKernels& Rows();

// For tests: the portable set, and the SSSE3 set (null where the processor or the compiler
// lacks it).
const RowKernels& PortableRows();
const RowKernels* Ssse3Rows();
