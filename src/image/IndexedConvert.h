#pragma once
// Reduction of a 24-bit block to 1, 4 or 8 bits: a colour table, fixed or chosen from the
// picture, and every pixel's nearest entry. Output rules as in ColorConvert.h.

#include <cstdint>
#include <span>

#include "image/DibDestination.h"
#include "image/PackedDib.h"
#include "image/Progress.h"

// Colour tables of 4-byte entries (blue, green, red, 0).
// Black, white.
std::span<const uint8_t> MonochromePalette();
// The 16 standard colours: black, six dark colours, grey, silver, six bright colours, white.
std::span<const uint8_t> Standard16Palette();

// 24 bits to 1, 4 or 8 bits. `fixedPalette` is a table of 2^bits entries, or empty for a
// popularity palette chosen from the picture (whose counting pass reports progress too).
// Every pixel takes the index DibNearestColor gives it.
[[nodiscard]] bool DibToIndexed(const PackedDib& block24, PackedDib& out,
                                std::span<const uint8_t> fixedPalette, int bits,
                                ProgressSink* progress);

// The same, writing the result into the caller's destination (DibDestination.h); the colour
// table is in the head the destination is given.
[[nodiscard]] bool DibToIndexed(const PackedDib& block24, DibDestination& out,
                                std::span<const uint8_t> fixedPalette, int bits,
                                ProgressSink* progress);
