#pragma once
// Reads bitmaps that come from outside the program: a clipboard CF_DIB, or a BMP file. Other
// programs write header variants that the program's own blocks never use (OS/2 headers, a
// 52- to 124-byte header, a colour table cut short, biSizeImage 0, masks inside the header,
// a gap before the rows, run-length-encoded rows), so the reader locates every part from the
// header's own fields and turns the result into the program's block format
// (image/PackedDib.h): 40-byte header, full table, plain rows.
//
// BMP files go through this reader too, not through the system's loader, so that top-down and
// damaged files are read the same way on every platform. It takes what the platform's own
// loader takes:
//
// Accepted: the OS/2 1.x header (12 bytes; 1, 4, 8 or 24 bits, 3-byte table entries), the
// Windows headers of 40, 52, 56, 108 and 124 bytes, and OS/2 2.x headers of 16 to 64 bytes
// cut after any field (read as the 40-byte header's fields, missing ones zero, the rest
// ignored; 4-byte table entries); 1, 4, 8, 16, 24 and 32 bits; BI_RGB, either row order;
// BI_BITFIELDS and BI_ALPHABITFIELDS for 16 and 32 bits (the alpha mask ignored, except in a
// CF_DIBV5: see ParseClipboardDibV5); BI_RLE8 for
// 8 bits and BI_RLE4 for 4 bits, bottom-up only (transfer/DibRle.h says how streams that
// skip, overrun or end early are read). A colour table shorter than the bit count allows is
// completed with zeros, and a pixel whose index lies past the stored entries is read as
// index 0, so it shows the table's first colour.
//
// Refused, with the output untouched: every other header size; 2 and 64 bits and any other
// bit count; JPEG, PNG, CMYK and every other compression, and the OS/2 2.x meanings of 3 and
// 4 (Huffman 1D, RLE24); top-down run-length files; planes other than 1; a width not above
// 0; a height of 0 or INT32_MIN; a biClrUsed above what the bit count can index; masks that
// cannot describe a pixel (all zero, overlapping, not one contiguous run, or outside the
// pixel's bits); pictures beyond kMaxDibImageBytes; and any block shorter than the header,
// table and plain rows it claims. No byte past the end of the input is ever read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/PackedDib.h"
#include "transfer/AlphaOverWhite.h"

// Where a readable bitmap's parts lie, without copying its rows.
struct ExternalDibInfo {
  // The program's own form of header and table: the 40-byte header (biSize 40, biSizeImage
  // computed, biClrUsed and biClrImportant 0), then the full colour table of 2, 16 or 256
  // entries (entries missing from the source are zero) or the red, green and blue masks.
  // It can be handed to the platform as a BITMAPINFO as it is.
  std::vector<uint8_t> headerAndTable;
  // The layout of the block that header describes.
  DibLayout layout;
  // The pixel rows inside the parsed bytes: rowsLength bytes from rowsOffset, always within
  // the input. Plain rows are layout.imageBytes long, in the source's order and as long as the
  // layout's rows; a run-length stream takes the rest of the input.
  size_t rowsOffset = 0;
  size_t rowsLength = 0;
  // kBiRgb for plain rows, or kBiRle8 / kBiRle4 (transfer/DibRle.h) for a stream that
  // CopyExternalRows decodes into the layout's plain bottom-up rows.
  uint32_t rowsEncoding = 0;
  // For 1, 4 and 8 bits, the entries the source's table holds; pixels with an index at or
  // past it are read as index 0.
  uint32_t sourceColors = 0;
  // A 32-bit CF_DIBV5 whose transparency is composed over white: the rows are the source's
  // 32-bit pixels, read through `sourceMasks` (red, green, blue, alpha) and composed as
  // `alphaForm` says, while the header and layout are those of the 24-bit result.
  bool composesAlpha = false;
  AlphaForm alphaForm = AlphaForm::kStraight;
  uint32_t sourceMasks[4] = {};
};

// A clipboard CF_DIB: header, then masks or colour table, then the rows right after them.
bool ParseExternalDib(const uint8_t* data, size_t size, ExternalDibInfo& info);

// A clipboard CF_DIBV5: read as a CF_DIB, except that a 32-bit picture whose header sets an
// alpha mask (bV5AlphaMask, or the fourth mask of BI_ALPHABITFIELDS) keeps its transparency,
// composed over white into a 24-bit picture. The alpha mask must be one run of bits clear of
// the colour channels; one that is not describes no channel and is ignored. A picture whose
// alpha is zero throughout stays opaque, as a CF_DIB: pictures of the screen carry nothing
// there, and a system's conversion of a CF_DIB may set the mask over those empty bits.
//
// The header cannot say whether colours are premultiplied: bV5CSType and bV5Intent name a
// colour space and a rendering intent, nothing more. The pixels can: in premultiplied data no
// channel ever exceeds its alpha, while a straight picture breaks that wherever a colour fades
// out at an edge or stays under transparent pixels. So one pixel whose colour exceeds its alpha
// makes the picture straight, and a picture that keeps the rule throughout is taken as
// premultiplied. The readings differ only on partly transparent pixels with colour at most
// their alpha, and for black or for fully opaque and fully transparent pixels not at all.
bool ParseClipboardDibV5(const uint8_t* data, size_t size, ExternalDibInfo& info);

// Whether a clipboard bitmap that the parsers refuse was refused for its size alone: its header
// names a sound width, height and bit count whose rows would exceed kMaxDibImageBytes.
bool ExternalDibTooLarge(const uint8_t* data, size_t size);

// A whole BMP file: the 14-byte file header ("BM"), then the same parts. The rows start at
// bfOffBits when it points past the end of the colour table and inside the file (writers may
// leave a gap); an offset into the header or table, or past the end of the file, is taken
// for a broken field and the rows are looked for right after the table instead. The offsets
// in `info` count from the start of the file.
bool ParseBmpFile(const uint8_t* data, size_t size, ExternalDibInfo& info);

// Writes the rows that `info` locates in `source` (the bytes that were parsed) to `rows`,
// which must hold info.layout.imageBytes bytes: plain rows are copied, a run-length stream is
// decoded, transparency is composed over white. Every bit after the last pixel of each row is
// cleared, so the result matches the program's own blocks byte for byte.
void CopyExternalRows(const uint8_t* source, const ExternalDibInfo& info, uint8_t* rows);

// The parsed bitmap as a new block of the program's format. False, with `out` unchanged,
// for anything the parsers refuse or when the memory cannot be had.
bool ReadExternalDib(const uint8_t* data, size_t size, PackedDib& out);
bool ReadClipboardDibV5(const uint8_t* data, size_t size, PackedDib& out);
bool ReadBmpFile(const uint8_t* data, size_t size, PackedDib& out);
