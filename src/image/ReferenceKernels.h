#pragma once
// Test-only: the image kernels written the plain way, pixel by pixel from their stated rules,
// with no tables, caches or tiling. The property tests hold the real kernels to these.

#include <cstdint>
#include <vector>

#include "image/PackedDib.h"

namespace reference {

// Each returns false where the real kernel must refuse.
bool To24Bits(const PackedDib& block, PackedDib& out);
int NearestColor(int red, int green, int blue, const std::vector<uint8_t>& table);
bool PopularityPalette(const PackedDib& block24, int count, std::vector<uint8_t>& table);
// `palette` empty: popularity palette.
bool ToIndexed(const PackedDib& block24, const std::vector<uint8_t>& palette, int bits,
               PackedDib& out);
bool ToDirect(const PackedDib& block24, int bits, PackedDib& out);
bool Greyscale(PackedDib& block);
bool Negative(PackedDib& block);
bool Mirror(const PackedDib& block, PackedDib& out);
bool Flip(const PackedDib& block, PackedDib& out);
bool Rotate(const PackedDib& block, int angle, PackedDib& out);

}  // namespace reference
