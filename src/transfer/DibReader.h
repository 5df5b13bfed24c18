#pragma once
// Reads bitmaps that come from outside the program: a clipboard CF_DIB, or a BMP file. Other
// programs write header variants that the program's own blocks never use (a 108- or 124-byte
// header, a colour table cut short by biClrUsed, biSizeImage 0, masks inside the header, a gap
// before the rows), so the reader locates every part from the header's own fields and turns the
// result into the program's block format (image/PackedDib.h).
//
// BMP files go through this reader too, not through the system's loader, so that top-down and
// damaged files are read the same way on every platform.
//
// Accepted: header sizes 40, 108 and 124; 1, 4, 8, 16, 24 and 32 bits; BI_RGB, and
// BI_BITFIELDS for 16 and 32 bits; either row order. Refused, with the output untouched:
// OS/2 core headers (12 and 64 bytes) and any other header size, RLE and every other
// compression, planes other than 1, a width not above 0, a height of 0 or INT32_MIN, a
// biClrUsed above what the bit count can index, masks that cannot describe a pixel (all
// zero, overlapping, not one contiguous run, or outside the pixel's bits), pixel arrays beyond
// kMaxDibImageBytes, and any block shorter than the table and rows it claims. No byte past
// the end of the input is ever read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/PackedDib.h"

// Where a readable bitmap's parts lie, without copying its rows.
struct ExternalDibInfo {
  // The program's own form of header and table: the 40-byte header (biSize 40, biSizeImage
  // computed, biClrUsed and biClrImportant 0), then the full colour table of 2, 16 or 256
  // entries (entries missing from the source are zero) or the red, green and blue masks.
  // It can be handed to the platform as a BITMAPINFO as it is.
  std::vector<uint8_t> headerAndTable;
  // The layout of the block that header describes.
  DibLayout layout;
  // The pixel rows inside the parsed bytes: layout.imageBytes bytes from rowsOffset, always
  // within the input. Rows are in the source's order and as long as the layout's rows.
  size_t rowsOffset = 0;
  size_t rowsLength = 0;
};

// A clipboard CF_DIB: header, then masks or colour table, then the rows right after them.
bool ParseExternalDib(const uint8_t* data, size_t size, ExternalDibInfo& info);

// A whole BMP file: the 14-byte file header ("BM"), then the same parts. The rows start at
// bfOffBits when it points past the end of the colour table and inside the file (writers may
// leave a gap); an offset into the header or table, or past the end of the file, is taken
// for a broken field and the rows are looked for right after the table instead. The offsets
// in `info` count from the start of the file.
bool ParseBmpFile(const uint8_t* data, size_t size, ExternalDibInfo& info);

// Copies the rows that `info` locates in `source` (the bytes that were parsed) to `rows`,
// which must hold info.rowsLength bytes, clearing every bit after the last pixel of each row
// so the result matches the program's own blocks byte for byte.
void CopyExternalRows(const uint8_t* source, const ExternalDibInfo& info, uint8_t* rows);

// The parsed bitmap as a new block of the program's format. False, with `out` unchanged,
// for anything the parsers refuse or when the memory cannot be had.
bool ReadExternalDib(const uint8_t* data, size_t size, PackedDib& out);
bool ReadBmpFile(const uint8_t* data, size_t size, PackedDib& out);
