#pragma once
// The integer arithmetic behind the marks' edges. Lengths are fixed point with 8 fraction
// bits (kFixedOne is one pixel); a coverage runs from 0 (the pixel keeps its colour) to
// kFullCoverage (the pixel takes the mark's colour). No floating point anywhere, so every
// compiler and processor gives the same bytes.

#include <cstdint>

#include "geometry/Rect.h"

inline constexpr int64_t kFixedOne = 256;
inline constexpr int32_t kFullCoverage = 256;

// The largest integer whose square does not exceed `v`.
uint32_t IntegerSqrt(uint64_t v);

// A rounded bar: the points within `radius` of the horizontal segment from (x0, y) to (x1, y);
// a disc when x0 == x1. Fixed point.
struct Stadium {
  int64_t x0 = 0;
  int64_t x1 = 0;
  int64_t y = 0;
  int64_t radius = 0;
};

// The stadium that fills `box` (pixels, as wide as high or wider), shrunk by `inset` (fixed
// point) on every side.
Stadium StadiumInBox(const Rect& box, int64_t inset);

// How much of pixel (x, y) the stadium covers: the distance of the pixel's centre from the
// stadium's edge, taken as a ramp one pixel wide centred on the edge.
int32_t StadiumCoverage(const Stadium& s, int32_t x, int32_t y);

// `under` moved toward `over` by coverage / kFullCoverage, rounded to nearest: 0 gives
// `under`, kFullCoverage gives `over`.
inline uint8_t BlendChannel(uint8_t under, uint8_t over, int32_t coverage) {
  return static_cast<uint8_t>((under * (kFullCoverage - coverage) + over * coverage + 128) >> 8);
}
