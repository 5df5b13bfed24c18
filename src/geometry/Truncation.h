#pragma once
// Conversions toward 32-bit coordinates that cannot invoke undefined behaviour.
//
// Screen arithmetic mixes doubles (zoom factors) and 32-bit coordinates. Converting a double
// outside the target range, or narrowing a 64-bit sum, is undefined or wraps silently; these
// helpers saturate instead, so an absurd zoom or coordinate gives a far-away but ordered
// value rather than garbage.

#include <cmath>
#include <cstdint>
#include <limits>

// Like a C cast of a double to int: drops the fraction toward zero. Values beyond the range
// stick at its ends; NaN gives 0.
inline int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The same toward 64 bits. 2^63 is exactly representable, so the bounds test is exact.
inline int64_t TruncToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

inline int32_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
