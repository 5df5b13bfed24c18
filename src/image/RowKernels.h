#pragma once
// The inner loops of the 24-bit kernels, one row at a time. Each comes in a portable version
// and, on x86 processors that have SSSE3, a version that shuffles 16 pixels at a time; the
// faster one is picked once, at first use. Both give the same bytes.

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
};

// The kernels every other routine uses.
const RowKernels& Rows();

// For tests: the portable set, and the SSSE3 set (null where the processor or the compiler
// lacks it).
const RowKernels& PortableRows();
const RowKernels* Ssse3Rows();
