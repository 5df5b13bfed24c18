#pragma once
// Reading and writing pixels of 1-, 4- and 8-bit rows: the leftmost pixel sits in the most
// significant bit or nibble of a byte.

#include <cstddef>
#include <cstdint>

// The index of pixel x of a row of kBits-bit pixels.
template <int kBits>
inline unsigned PackedPixel(const uint8_t* row, size_t x) {
  if constexpr (kBits == 8) {
    return row[x];
  } else {
    constexpr unsigned kMask = (1u << kBits) - 1;
    const size_t bit = x * kBits;
    return (unsigned{row[bit / 8]} >> (8 - kBits - bit % 8)) & kMask;
  }
}

// Writes ceil(width x kBits / 8) bytes: pixel x gets indexOf(x); the bits after the last pixel
// of the last byte are zero.
template <int kBits, typename IndexOf>
inline void WritePackedRow(uint8_t* dst, size_t width, IndexOf indexOf) {
  if constexpr (kBits == 8) {
    for (size_t x = 0; x < width; ++x) dst[x] = static_cast<uint8_t>(indexOf(x));
  } else {
    constexpr size_t kPerByte = 8 / kBits;
    const size_t whole = width / kPerByte;
    size_t x = 0;
    for (size_t i = 0; i < whole; ++i) {
      unsigned byte = 0;
      for (size_t k = 0; k < kPerByte; ++k, ++x) byte = (byte << kBits) | unsigned(indexOf(x));
      dst[i] = static_cast<uint8_t>(byte);
    }
    if (x < width) {
      unsigned byte = 0;
      for (size_t k = 0; k < kPerByte; ++k, ++x) {
        byte = (byte << kBits) | (x < width ? unsigned(indexOf(x)) : 0u);
      }
      dst[whole] = static_cast<uint8_t>(byte);
    }
  }
}

// Zeroes the bytes of a row after its `usedBytes`.
inline void ClearRowPadding(uint8_t* row, size_t usedBytes, size_t rowBytes) {
  for (size_t i = usedBytes; i < rowBytes; ++i) row[i] = 0;
}
