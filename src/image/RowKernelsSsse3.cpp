// The SSSE3 row kernels: 16 pixels (48 bytes, three vectors) at a time, the rest of a row by
// the portable kernels. Only these functions are compiled for SSSE3; they run only after
// cpuid has said the processor has it.

#include "image/RowKernels.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

#include <tmmintrin.h>

#include <cstring>

#define ZEPHIC_SSSE3 __attribute__((target("ssse3")))

namespace {

// A byte shuffle: lane i takes source byte m[i], or 0 where m[i] is negative.
struct Shuffle {
  alignas(16) int8_t m[16];
};

// The 16 pixels of three vectors, pixel k in bytes 3k..3k+2 of the 48.
constexpr int VectorOf(int byte) {
  return byte / 16;
}

// Lane i of a plane takes channel `channel` of pixel order[i], from vector `vec`.
constexpr Shuffle PlaneShuffle(int channel, int vec, const int (&order)[16]) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) {
    const int byte = 3 * order[i] + channel;
    s.m[i] = static_cast<int8_t>(VectorOf(byte) == vec ? byte % 16 : -128);
  }
  return s;
}

// Output vector `out` of 48 bytes whose byte p is grey value p / 3.
constexpr Shuffle SpreadShuffle(int out) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) s.m[i] = static_cast<int8_t>((16 * out + i) / 3);
  return s;
}

// Output vector j of 4-byte pixels (pixels 4j..4j+3) taken from vector `vec`.
constexpr Shuffle WidenShuffle(int j, int vec) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) {
    const int channel = i % 4;
    const int byte = 3 * (4 * j + i / 4) + channel;
    s.m[i] = static_cast<int8_t>(channel < 3 && VectorOf(byte) == vec ? byte % 16 : -128);
  }
  return s;
}

// Output vector `out` of the 16 pixels in reverse order, taken from vector `vec`.
constexpr Shuffle ReverseShuffle(int out, int vec) {
  Shuffle s{};
  for (int i = 0; i < 16; ++i) {
    const int p = 16 * out + i;
    const int byte = 3 * (15 - p / 3) + p % 3;
    s.m[i] = static_cast<int8_t>(VectorOf(byte) == vec ? byte % 16 : -128);
  }
  return s;
}

constexpr int kInOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Each group of eight backwards: the mask bit of lane i then lands where a 1-bit row wants it.
constexpr int kBitOrder[16] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};

struct PlaneShuffles {
  Shuffle s[3][3];  // [channel][vector]
};

constexpr PlaneShuffles MakePlaneShuffles(const int (&order)[16]) {
  PlaneShuffles p{};
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 3; ++v) p.s[c][v] = PlaneShuffle(c, v, order);
  }
  return p;
}

constexpr PlaneShuffles kPlanes = MakePlaneShuffles(kInOrder);
constexpr PlaneShuffles kBitPlanes = MakePlaneShuffles(kBitOrder);
constexpr Shuffle kSpread[3] = {SpreadShuffle(0), SpreadShuffle(1), SpreadShuffle(2)};
constexpr Shuffle kWiden[4][3] = {
    {WidenShuffle(0, 0), WidenShuffle(0, 1), WidenShuffle(0, 2)},
    {WidenShuffle(1, 0), WidenShuffle(1, 1), WidenShuffle(1, 2)},
    {WidenShuffle(2, 0), WidenShuffle(2, 1), WidenShuffle(2, 2)},
    {WidenShuffle(3, 0), WidenShuffle(3, 1), WidenShuffle(3, 2)},
};
constexpr Shuffle kReverse[3][3] = {
    {ReverseShuffle(0, 0), ReverseShuffle(0, 1), ReverseShuffle(0, 2)},
    {ReverseShuffle(1, 0), ReverseShuffle(1, 1), ReverseShuffle(1, 2)},
    {ReverseShuffle(2, 0), ReverseShuffle(2, 1), ReverseShuffle(2, 2)},
};

ZEPHIC_SSSE3 inline __m128i Load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
ZEPHIC_SSSE3 inline void Store(void* p, __m128i v) {
  _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
ZEPHIC_SSSE3 inline __m128i Apply(__m128i v, const Shuffle& s) {
  return _mm_shuffle_epi8(v, Load(s.m));
}
// Combines the bytes three shuffles take from the three vectors.
ZEPHIC_SSSE3 inline __m128i Gather(const __m128i (&v)[3], const Shuffle (&s)[3]) {
  return _mm_or_si128(_mm_or_si128(Apply(v[0], s[0]), Apply(v[1], s[1])), Apply(v[2], s[2]));
}

struct Planes {
  __m128i blue, green, red;
};

ZEPHIC_SSSE3 inline Planes Split(const uint8_t* in, const PlaneShuffles& p) {
  const __m128i v[3] = {Load(in), Load(in + 16), Load(in + 32)};
  return {Gather(v, p.s[0]), Gather(v, p.s[1]), Gather(v, p.s[2])};
}

// Blue + green + red of 8 pixels in 16-bit lanes: the low or the high half of the planes.
ZEPHIC_SSSE3 inline __m128i SumLow(const Planes& p) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_add_epi16(
      _mm_add_epi16(_mm_unpacklo_epi8(p.blue, zero), _mm_unpacklo_epi8(p.green, zero)),
      _mm_unpacklo_epi8(p.red, zero));
}
ZEPHIC_SSSE3 inline __m128i SumHigh(const Planes& p) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_add_epi16(
      _mm_add_epi16(_mm_unpackhi_epi8(p.blue, zero), _mm_unpackhi_epi8(p.green, zero)),
      _mm_unpackhi_epi8(p.red, zero));
}

ZEPHIC_SSSE3 void Greyscale24(const uint8_t* in, uint8_t* out, size_t width) {
  // s / 3 for s up to 765 is (s x 21846) >> 16.
  const __m128i third = _mm_set1_epi16(21846);
  size_t x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 48) {
    const Planes p = Split(in, kPlanes);
    const __m128i grey =
        _mm_packus_epi16(_mm_mulhi_epu16(SumLow(p), third), _mm_mulhi_epu16(SumHigh(p), third));
    Store(out, Apply(grey, kSpread[0]));
    Store(out + 16, Apply(grey, kSpread[1]));
    Store(out + 32, Apply(grey, kSpread[2]));
  }
  PortableRows().greyscale24(in, out, width - x);
}

ZEPHIC_SSSE3 void To555(const uint8_t* in, uint8_t* out, size_t width) {
  const __m128i top5 = _mm_set1_epi8(static_cast<char>(0xF8));
  const __m128i low5 = _mm_set1_epi8(0x1F);
  const __m128i low2 = _mm_set1_epi8(0x03);
  const __m128i mid3 = _mm_set1_epi8(0x38);
  size_t x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 32) {
    const Planes p = Split(in, kPlanes);
    // High byte: red's five bits, then green's top two; low byte: green's next three, blue's
    // five. The 16-bit shifts cannot carry bits across bytes: the masks come first or after.
    const __m128i high = _mm_or_si128(_mm_srli_epi16(_mm_and_si128(p.red, top5), 1),
                                      _mm_and_si128(_mm_srli_epi16(p.green, 6), low2));
    const __m128i low = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(p.green, mid3), 2),
                                     _mm_and_si128(_mm_srli_epi16(p.blue, 3), low5));
    Store(out, _mm_unpacklo_epi8(low, high));
    Store(out + 16, _mm_unpackhi_epi8(low, high));
  }
  PortableRows().to555(in, out, width - x);
}

ZEPHIC_SSSE3 void To32(const uint8_t* in, uint8_t* out, size_t width) {
  size_t x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 64) {
    const __m128i v[3] = {Load(in), Load(in + 16), Load(in + 32)};
    for (int j = 0; j < 4; ++j) Store(out + 16 * j, Gather(v, kWiden[j]));
  }
  PortableRows().to32(in, out, width - x);
}

ZEPHIC_SSSE3 void ToMono(const uint8_t* in, uint8_t* out, size_t width) {
  const __m128i threshold = _mm_set1_epi16(382);
  size_t x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 2) {
    const Planes p = Split(in, kBitPlanes);
    const __m128i white = _mm_packs_epi16(_mm_cmpgt_epi16(SumLow(p), threshold),
                                          _mm_cmpgt_epi16(SumHigh(p), threshold));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(white));
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
  }
  PortableRows().toMono(in, out, width - x);
}

ZEPHIC_SSSE3 void Reverse24(const uint8_t* in, uint8_t* out, size_t width) {
  size_t x = 0;
  for (; x + 16 <= width; x += 16, out += 48) {
    const uint8_t* from = in + 3 * (width - 16 - x);
    const __m128i v[3] = {Load(from), Load(from + 16), Load(from + 32)};
    for (int o = 0; o < 3; ++o) Store(out + 16 * o, Gather(v, kReverse[o]));
  }
  // The first width - x pixels of `in`, reversed, end the row.
  PortableRows().reverse24(in, out, width - x);
}

ZEPHIC_SSSE3 void LowBits(const uint8_t* in, uint8_t* out, size_t width) {
  const __m128i three = _mm_set1_epi8(7);
  const __m128i two = _mm_set1_epi8(3);
  const __m128i one = _mm_set1_epi8(1);
  size_t x = 0;
  for (; x + 16 <= width; x += 16, in += 48, out += 32) {
    const Planes p = Split(in, kPlanes);
    // Low byte: red's bits 1..0 at 7..6, green's 2..0 at 5..3, blue's 2..0 at 2..0; high
    // byte: red's bit 2. The masks keep every 16-bit shift inside its byte.
    const __m128i low = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(p.red, two), 6),
                                                  _mm_slli_epi16(_mm_and_si128(p.green, three), 3)),
                                     _mm_and_si128(p.blue, three));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(p.red, 2), one);
    Store(out, _mm_unpacklo_epi8(low, high));
    Store(out + 16, _mm_unpackhi_epi8(low, high));
  }
  PortableRows().lowBits(in, out, width - x);
}

// Four 3-byte pixels into the low three bytes of four 32-bit lanes, and back.
constexpr Shuffle kToLanes = {{0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128}};
constexpr Shuffle kFromLanes = {{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128}};

ZEPHIC_SSSE3 inline void Store12(uint8_t* p, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
  const int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
  std::memcpy(p + 8, &tail, 4);
}

ZEPHIC_SSSE3 void TurnStrip24(const uint8_t* in, ptrdiff_t step, bool upwards, uint8_t* out,
                              size_t outStride, size_t blocks) {
  const __m128i toLanes = Load(kToLanes.m);
  const __m128i fromLanes = Load(kFromLanes.m);
  for (size_t b = 0; b < blocks; ++b, in += 4 * step, out += 12) {
    // Column i of the block: the four pixels for rows 0..3 (or 3..0) in the lanes.
    const __m128i c0 = _mm_shuffle_epi8(Load(in), toLanes);
    const __m128i c1 = _mm_shuffle_epi8(Load(in + step), toLanes);
    const __m128i c2 = _mm_shuffle_epi8(Load(in + 2 * step), toLanes);
    const __m128i c3 = _mm_shuffle_epi8(Load(in + 3 * step), toLanes);
    const __m128i a = _mm_unpacklo_epi32(c0, c1), d = _mm_unpacklo_epi32(c2, c3);
    const __m128i e = _mm_unpackhi_epi32(c0, c1), f = _mm_unpackhi_epi32(c2, c3);
    const __m128i rows[4] = {_mm_unpacklo_epi64(a, d), _mm_unpackhi_epi64(a, d),
                             _mm_unpacklo_epi64(e, f), _mm_unpackhi_epi64(e, f)};
    for (size_t k = 0; k < 4; ++k) {
      Store12(out + k * outStride, _mm_shuffle_epi8(rows[upwards ? 3 - k : k], fromLanes));
    }
  }
}

ZEPHIC_SSSE3 void TurnStrip32(const uint8_t* in, ptrdiff_t step, bool upwards, uint8_t* out,
                              size_t outStride, size_t blocks) {
  for (size_t b = 0; b < blocks; ++b, in += 4 * step, out += 16) {
    const __m128i c0 = Load(in), c1 = Load(in + step);
    const __m128i c2 = Load(in + 2 * step), c3 = Load(in + 3 * step);
    const __m128i a = _mm_unpacklo_epi32(c0, c1), d = _mm_unpacklo_epi32(c2, c3);
    const __m128i e = _mm_unpackhi_epi32(c0, c1), f = _mm_unpackhi_epi32(c2, c3);
    const __m128i rows[4] = {_mm_unpacklo_epi64(a, d), _mm_unpackhi_epi64(a, d),
                             _mm_unpacklo_epi64(e, f), _mm_unpackhi_epi64(e, f)};
    for (size_t k = 0; k < 4; ++k) Store(out + k * outStride, rows[upwards ? 3 - k : k]);
  }
}

}  // namespace

const RowKernels* MakeSsse3Rows(const RowKernels&) {
  static const RowKernels rows = {Greyscale24, To555,   To32,        ToMono,
                                  Reverse24,   LowBits, TurnStrip24, TurnStrip32};
  return &rows;
}

#endif
