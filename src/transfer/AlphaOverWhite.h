#pragma once
// Pictures from outside may carry transparency; the program's pictures have none. Every reader
// composes such pixels over white with these rules, so a PNG and a clipboard bitmap of the same
// picture paste alike.

#include <cstddef>
#include <cstdint>

// How a pixel's colour relates to its alpha: colour as it is (straight), or already multiplied
// by alpha (premultiplied, where no channel exceeds alpha).
enum class AlphaForm { kStraight, kPremultiplied };

// Colour c with straight alpha a (both 0..255) over white, rounded half up.
inline uint8_t OverWhite8(uint32_t c, uint32_t a) {
  return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// The same for 16-bit samples, straight to 8 bits in one rounding.
inline uint8_t OverWhite16(uint64_t c, uint64_t a) {
  constexpr uint64_t kFull = 65535ull * 65535ull;
  const uint64_t n = c * a + 65535ull * (65535ull - a);
  return static_cast<uint8_t>((2 * n * 255 + kFull) / (2 * kFull));
}

// Premultiplied colour c with alpha a over white: white shows through by what alpha leaves.
// A channel above its alpha (not a premultiplied value) stops at white.
inline uint8_t PremultipliedOverWhite8(uint32_t c, uint32_t a) {
  const uint32_t sum = c + (255 - a);
  return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

// Composes `count` pixels of four 8-bit samples (red, green, blue, alpha) over white into
// blue, green, red triples, the first at `bgr` and each next one `outStep` bytes on.
void ComposeRgbaOverWhite(const uint8_t* rgba, uint32_t count, AlphaForm form, uint8_t* bgr,
                          size_t outStep);
