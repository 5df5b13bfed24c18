#pragma once
// Decoding the run-length forms of 8- and 4-bit bitmaps (BI_RLE8, BI_RLE4) into the rows of
// a plain bottom-up block.
//
// The stream is a series of two-byte codes, bottom line first: a count and a colour index
// (for 4 bits, two indices drawn in turn, high nibble first) paint a run; a zero count
// followed by 0 ends the line, by 1 ends the bitmap, by 2 moves the position right and up by
// the next two unsigned bytes, and by 3 to 255 starts an absolute run of that many indices,
// padded to an even number of bytes.
//
// Every pixel the stream never paints (skipped by a move, an early end of line or of the
// bitmap, or left when the stream runs out) keeps index 0, as the platform's decoder leaves
// it. Runs and moves are cut at the right edge and at the last line; nothing after a cut
// wraps to another line. The decoder writes exactly the rows of `layout` and reads only the
// `length` bytes of the stream, whatever the stream claims.

#include <cstddef>
#include <cstdint>

#include "image/PackedDib.h"

inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;

// Decodes `stream` into `rows`, which must hold layout.imageBytes bytes; `layout` is the
// plain block the stream fills (8 or 4 bits, BI_RGB, bottom-up). Indices at or past
// `colors` (the entries the source's table holds) are written as 0. Padding bits and bytes
// come out zero. Does nothing but clear the rows for a layout of another bit count.
void DecodeRleRows(const uint8_t* stream, size_t length, const DibLayout& layout, uint32_t colors,
                   uint8_t* rows);
