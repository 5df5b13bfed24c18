#pragma once
// Reads PNG files and clipboard "PNG" data into the program's block format (PackedDib.h).
//
// Every colour type and bit depth of the format is taken, interlaced or not, and held in the
// nearest depth the program has:
//
//   indexed 1, 4, 8 bits      indexed of the same depth, the file's palette as the table
//   indexed 2 bits            4-bit indexed
//   grey 1, 4, 8 bits         indexed of the same depth with a grey table; grey 2 bits: 4-bit
//   grey 16 bits, grey+alpha  8-bit indexed with a table of 256 greys
//   RGB, RGB+alpha            24 bits
//
// 16-bit samples are rounded to 8 bits. Alpha (an alpha channel, or tRNS) is composed over
// white: for indexed pictures in the table, for the others in each pixel. The result is a
// bottom-up block like the program's own.
//
// Refused, with the output untouched: a missing or broken signature, a chunk that leaves the
// file or is cut short, no IEND, a CRC error in a critical chunk (ancillary chunks with a CRC
// error are skipped), an unknown critical chunk, chunks out of order, header fields outside
// the format (zero width or height included), a palette index beyond the palette, a picture
// whose block or whose inflated data would exceed kMaxDibImageBytes, data too short to
// inflate to the rows even at deflate's highest ratio (these three decided from the chunks,
// before anything is allocated), and data that is broken, too short, or inflates past the
// rows the header describes (stopped at the first byte too many). No byte past the end of
// the input is read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/PackedDib.h"

// What the header chunks of a readable file say, and where its data lies.
struct PngImageInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;
  bool interlaced = false;
  // Entries of the PLTE chunk (indexed files), and how many of them the pixels may use.
  uint32_t paletteEntries = 0;
  // The program's header (biSize 40, bottom-up) and its full colour table, ready to be
  // handed to the platform as a BITMAPINFO.
  std::vector<uint8_t> headerAndTable;
  DibLayout layout;
  // The colour that tRNS makes transparent in grey or RGB files, in file samples.
  bool hasTransparentColor = false;
  uint16_t transparent[3] = {};
  // Offset of the first IDAT chunk; the others follow it without a gap.
  size_t firstIdat = 0;
  // Bytes the data inflates to: the filter byte and the samples of every row of every pass.
  uint64_t inflatedBytes = 0;
};

// Whether the bytes begin with the PNG signature.
bool HasPngSignature(const uint8_t* data, size_t size);

// Whether a file that ParsePngFile refuses was refused for its size alone: its header chunk is
// sound and describes a picture whose block or inflated data would exceed kMaxDibImageBytes.
bool PngTooLarge(const uint8_t* data, size_t size);

// Checks every chunk and reads the header, palette and transparency. Inflates nothing.
bool ParsePngFile(const uint8_t* data, size_t size, PngImageInfo& info);

// Inflates the data of a parsed file into `rows`: info.layout.imageBytes bytes in the
// layout's order, padding bits cleared. False when the data is broken; the rows are then
// partly written.
bool DecodePngRows(const uint8_t* data, size_t size, const PngImageInfo& info, uint8_t* rows);

// The file as a new block. False, with `out` unchanged, for anything refused above or when
// the memory cannot be had.
bool ReadPngFile(const uint8_t* data, size_t size, PackedDib& out);
