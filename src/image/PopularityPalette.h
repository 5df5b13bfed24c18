#pragma once
// A colour table chosen from a picture by popularity: colours are counted in cubic buckets and
// the most populous buckets give the entries.

#include <cstdint>
#include <vector>

#include "image/PackedDib.h"
#include "image/Progress.h"

// Buckets are 16 levels wide per channel when at most 16 colours are wanted, else 8. A bucket's
// representative is level x width per channel, except the top level, which is 255.
int PopularityBucketWidth(int count);
uint8_t PopularityRepresentative(uint8_t channel, int bucketWidth);

// Fills `table` with `count` (1..256) entries of 4 bytes (blue, green, red, 0): the
// representatives of the buckets by pixel count, largest first; buckets with equal counts keep
// their index order (red level most significant, then green, then blue), which also decides
// which empty buckets fill the table when the picture has fewer colours. Reports progress per
// row of the counting pass. False, with `table` empty, for a block that is not a sound 24-bit
// block, a count outside 1..256, or no memory.
bool DibPopularityPalette(const PackedDib& block24, std::vector<uint8_t>& table, int count,
                          ProgressSink* progress);
