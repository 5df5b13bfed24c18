#pragma once
// Colour-depth conversion. Every conversion passes through 24 bits: DibTo24Bits expands any
// block of the model, DibToDirect (here) and DibToIndexed (IndexedConvert.h) reduce a 24-bit
// block to the target depth.
// Outputs are new blocks with the source's width, height (and so its row order), planes and
// resolution. The output may be the source block itself, replaced on success; on failure any
// other output is emptied. Progress is reported per memory row.

#include <cstdint>
#include <span>

#include "image/DibDestination.h"
#include "image/PackedDib.h"
#include "image/Progress.h"

// Any block of the model (1, 4, 8, 16, 24, 32 bits; BI_RGB or BI_BITFIELDS) to 24 bits.
[[nodiscard]] bool DibTo24Bits(const PackedDib& block, PackedDib& out, ProgressSink* progress);

// 24 bits to 16 (5-5-5, BI_RGB: the top five bits of each channel), 24 (a copy) or 32 bits.
[[nodiscard]] bool DibToDirect(const PackedDib& block24, PackedDib& out, int bits,
                               ProgressSink* progress);

// The same, writing the result into the caller's destination (DibDestination.h).
[[nodiscard]] bool DibTo24Bits(const PackedDib& block, DibDestination& out, ProgressSink* progress);
[[nodiscard]] bool DibToDirect(const PackedDib& block24, DibDestination& out, int bits,
                               ProgressSink* progress);
