#pragma once
// PNG files from packed DIB blocks, lossless and as small as the depth allows:
//
//   1, 4, 8 bits   indexed PNG of the same bit depth; PLTE is the block's whole colour table,
//                  entry for entry, in its order
//   16 bits        8-bit RGB; each channel expanded by the program's rule (ChannelMasks.h),
//                  so the file holds what a conversion to 24 bits would give
//   24 bits        8-bit RGB
//   32 bits        8-bit RGB by the block's masks; the fourth byte of a screen picture
//                  carries nothing and is dropped
//
// The file holds IHDR, PLTE (indexed only), IDAT chunks of a fixed size and IEND: no time,
// no text, nothing that changes between runs. With the same settings and the same zlib the
// same block always gives the same bytes, on any number of threads: the rows are compressed in
// bands whose size depends on the row width alone, in parallel, and joined into one stream.

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "image/PackedDib.h"

class WorkerPool;

// How each row is filtered before compression.
enum class PngRowFilter {
  kNone,      // every row unfiltered
  kAdaptive,  // per row the filter whose output has the smallest sum of absolute values
};

// How one kind of picture is compressed.
struct PngCompression {
  int level = 9;     // zlib compression level, 0 to 9
  int strategy = 0;  // zlib strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...)
  PngRowFilter filter = PngRowFilter::kNone;
};

struct PngEncodeSettings {
  PngCompression indexed;  // 1, 4 and 8 bits
  PngCompression rgb;      // 16, 24 and 32 bits
};

// The settings the program writes every file and clipboard picture with.
PngEncodeSettings DefaultPngSettings();

// The PNG file of `block`, with the program's fixed settings. False, with `png` empty, for a
// block outside the model, of zero width or height, or when memory runs out.
bool DibEncodePng(const PackedDib& block, std::vector<uint8_t>& png);
bool DibEncodePng(const PackedDib& block, const PngEncodeSettings& settings,
                  std::vector<uint8_t>& png);
// The same for a block held elsewhere (a locked clipboard block), read within `size` bytes.
bool DibEncodePng(const uint8_t* block, size_t size, const PngEncodeSettings& settings,
                  std::vector<uint8_t>& png);

// Where an encoding runs: the pool (null: the program's), the most threads it takes of it
// (0: all), and a flag that, once set, makes the encoding give up (false) at its next band.
struct PngEncodeRun {
  WorkerPool* pool = nullptr;
  unsigned threads = 0;
  const std::atomic<bool>* stop = nullptr;
};
bool DibEncodePng(const uint8_t* block, size_t size, const PngEncodeSettings& settings,
                  const PngEncodeRun& run, std::vector<uint8_t>& png);

// The same, with the program's settings, for a block whose two parts lie apart: the header
// and table (or masks) in `headerAndTable`, the rows in `rows` (as a DIB section keeps them:
// what lies after each row's last pixel is left out). False as above, and for parts too short
// for the header's picture.
bool DibEncodePngParts(std::span<const uint8_t> headerAndTable, std::span<const uint8_t> rows,
                       std::vector<uint8_t>& png);

// The CRC-32 of PNG chunks (ISO 3309), over `size` bytes from `data`, continuing `crc`.
uint32_t PngCrc(uint32_t crc, const uint8_t* data, size_t size);
