#pragma once
// Geometric transforms: mirror (left to right), flip (top to bottom) and turns by quarter
// turns. Each makes a new block with the source's bit depth, colour table or masks and row
// order (bottom-up stays bottom-up, top-down stays top-down); 1- and 4-bit rows are packed
// again from the first bit, with the bits after the last pixel zero. All depths of the model
// are accepted; on failure the output is emptied (unless it is the source).
//
// Progress is reported once per row of the result, the k-th row walked at k x 100 / rows.

#include "image/DibDestination.h"
#include "image/PackedDib.h"
#include "image/Progress.h"

[[nodiscard]] bool DibMirror(const PackedDib& block, PackedDib& out, ProgressSink* progress);
[[nodiscard]] bool DibFlip(const PackedDib& block, PackedDib& out, ProgressSink* progress);
// angle -90 turns clockwise, 90 counter-clockwise, 180 a half turn; other angles are refused.
// The resolution fields are copied as they are, not exchanged.
[[nodiscard]] bool DibRotate(const PackedDib& block, int angle, PackedDib& out,
                             ProgressSink* progress);

// The same, writing the result into the caller's destination (DibDestination.h).
[[nodiscard]] bool DibMirror(const PackedDib& block, DibDestination& out, ProgressSink* progress);
[[nodiscard]] bool DibFlip(const PackedDib& block, DibDestination& out, ProgressSink* progress);
[[nodiscard]] bool DibRotate(const PackedDib& block, int angle, DibDestination& out,
                             ProgressSink* progress);
