#pragma once
// Greyscale and negative. For 1, 4 and 8 bits only the colour table changes (progress per
// table entry); 16, 24 and 32 bits change every pixel (progress per memory row). Greyscale
// gives each channel (red + green + blue) / 3; negative gives 255 - v per channel, so a 5-bit
// channel value v becomes 31 - v. For 16 and 32 bits the channels go through the 8-bit
// expansion and packing of ChannelMasks.h, and bits outside the three masks become 0.

#include "image/DibDestination.h"
#include "image/PackedDib.h"
#include "image/Progress.h"

// In place. False, with the block untouched, for a block outside the model or without memory.
[[nodiscard]] bool DibGreyscale(PackedDib& block, ProgressSink* progress);
[[nodiscard]] bool DibNegative(PackedDib& block, ProgressSink* progress);

// Into a new block, byte for byte what a copy of the block changed in place would hold, in a
// single pass over the pixels.
[[nodiscard]] bool DibGreyscale(const PackedDib& block, PackedDib& out, ProgressSink* progress);
[[nodiscard]] bool DibNegative(const PackedDib& block, PackedDib& out, ProgressSink* progress);

// The same, writing the result into the caller's destination (DibDestination.h).
[[nodiscard]] bool DibGreyscale(const PackedDib& block, DibDestination& out,
                                ProgressSink* progress);
[[nodiscard]] bool DibNegative(const PackedDib& block, DibDestination& out, ProgressSink* progress);
