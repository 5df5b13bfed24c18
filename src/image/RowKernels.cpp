/*
 * Converts, reverses or turns 24-bit pixels a row or a four-row strip at a time, and picks which
 * set of such loops the program runs. The portable loops also finish rows for the SSSE3 kernels,
 * which hand over the width % 16 pixels left, so a width of 0 must work. Rows() makes its choice
 * on the first call and keeps it. kPortable is a compile-time constant, ready even during static
 * initialisation.
 */
#include "image/RowKernels.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#define ZEPHIC_HAVE_SSSE3_ROWS 1
#endif

namespace {

unsigned GreyOf(const uint8_t* p) {
  return (unsigned{p[0]} + p[1] + p[2]) / 3;
}

void Greyscale24(const uint8_t* in, uint8_t* out, size_t width) {
  for (size_t x = 0; x < width; ++x, in += 3, out += 3) {
    const uint8_t g = static_cast<uint8_t>(GreyOf(in));
    out[0] = g;
    out[1] = g;
    out[2] = g;
  }
}

void To555(const uint8_t* in, uint8_t* out, size_t width) {
  for (size_t x = 0; x < width; ++x, in += 3, out += 2) {
    // Red is the last byte of a pixel but the highest field of the word: (7, 128, 255) gives 31 <<
    // 10 | 16 << 5 | 0 = 0x7E00.
    const unsigned word = (unsigned{in[2]} >> 3) << 10 | (unsigned{in[1]} >> 3) << 5 | in[0] >> 3;
    out[0] = static_cast<uint8_t>(word);
    out[1] = static_cast<uint8_t>(word >> 8);
  }
}

void To32(const uint8_t* in, uint8_t* out, size_t width) {
  for (size_t x = 0; x < width; ++x, in += 3, out += 4) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = 0;
  }
}

void ToMono(const uint8_t* in, uint8_t* out, size_t width) {
  for (size_t x = 0; x < width; x += 8, ++out) {
    unsigned byte = 0;
    for (size_t k = 0; k < 8; ++k) {
      // The width test comes first, so nothing is read past the last pixel; a short final group
      // still shifts eight times, leaving its pixels in the high bits.
      const bool white = x + k < width && unsigned{in[0]} + in[1] + in[2] >= 383;
      byte = byte << 1 | (white ? 1u : 0u);
      if (x + k < width) in += 3;
    }
    *out = static_cast<uint8_t>(byte);
  }
}

void Reverse24(const uint8_t* in, uint8_t* out, size_t width) {
  const uint8_t* from = in + 3 * width;
  for (size_t x = 0; x < width; ++x, out += 3) {
    from -= 3;
    std::memcpy(out, from, 3);
  }
}

void LowBits(const uint8_t* in, uint8_t* out, size_t width) {
  for (size_t x = 0; x < width; ++x, in += 3, out += 2) {
    const unsigned bits = (in[2] & 7u) << 6 | (in[1] & 7u) << 3 | (in[0] & 7u);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
  }
}

template <size_t kBytes>
void TurnStrip(const uint8_t* in, ptrdiff_t step, bool upwards, uint8_t* out, size_t outStride,
               size_t blocks) {
  for (size_t c = 0; c < 4 * blocks; ++c, in += step) {
    for (size_t k = 0; k < 4; ++k) {
      std::memcpy(out + k * outStride + kBytes * c, in + kBytes * (upwards ? 3 - k : k), kBytes);
    }
  }
}

// The order must follow the fields of RowKernels: the first six share one signature, so a swapped
// pair would still compile.
constexpr RowKernels kPortable = {Greyscale24, To555,   To32,         ToMono,
                                  Reverse24,   LowBits, TurnStrip<3>, TurnStrip<4>};

}  // namespace

#if defined(ZEPHIC_HAVE_SSSE3_ROWS)
// In RowKernelsSsse3.cpp: null when the processor lacks SSSE3.
const RowKernels* MakeSsse3Rows(const RowKernels& portable);

namespace {
bool CpuHasSsse3() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_SSSE3) != 0;
}
}  // namespace

const RowKernels* Ssse3Rows() {
  static const RowKernels* const rows = CpuHasSsse3() ? MakeSsse3Rows(kPortable) : nullptr;
  return rows;
}
#else
const RowKernels* Ssse3Rows() {
  return nullptr;
}
#endif

const RowKernels& PortableRows() {
  return kPortable;
}

const RowKernels& Rows() {
  // Both branches are lvalues of one type, so the reference binds to the chosen table and copies
  // nothing.
  static const RowKernels& rows = Ssse3Rows() != nullptr ? *Ssse3Rows() : kPortable;
  return rows;
}
