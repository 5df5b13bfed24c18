#include "image/IndexedConvert.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/Bytes.h"
#include "image/KernelOutput.h"
#include "image/NearestColor.h"
#include "image/PixelRows.h"
#include "image/PopularityPalette.h"
#include "image/RowKernels.h"

namespace {

constexpr std::array<uint8_t, 8> kMonochrome = {0, 0, 0, 0, 255, 255, 255, 0};

constexpr std::array<uint8_t, 64> kStandard16 = {
    0,   0,   0,   0,  // black
    0,   0,   128, 0,  // maroon
    0,   128, 0,   0,  // green
    0,   128, 128, 0,  // olive
    128, 0,   0,   0,  // navy
    128, 0,   128, 0,  // purple
    128, 128, 0,   0,  // teal
    128, 128, 128, 0,  // grey
    192, 192, 192, 0,  // silver
    0,   0,   255, 0,  // red
    0,   255, 0,   0,  // lime
    0,   255, 255, 0,  // yellow
    255, 0,   0,   0,  // blue
    255, 0,   255, 0,  // fuchsia
    255, 255, 0,   0,  // aqua
    255, 255, 255, 0,  // white
};

bool IsBlackThenWhite(const uint8_t* palette) {
  return palette[0] == 0 && palette[1] == 0 && palette[2] == 0 && palette[4] == 255 &&
         palette[5] == 255 && palette[6] == 255;
}

// How many pixels from position x on, in whole groups of 8, have the colour named by cube and
// place.
inline size_t SameColours(const uint8_t* cubes, const uint8_t* places, size_t x, size_t width,
                          uint32_t cube, uint32_t place) {
  size_t same = 0;
#if defined(__SSE2__)
  const __m128i cubeWord = _mm_set1_epi16(static_cast<int16_t>(cube));
  const __m128i placeWord = _mm_set1_epi16(static_cast<int16_t>(place));
  while (x + same + 8 <= width) {
    const size_t at = 2 * (x + same);
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cubes + at));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(places + at));
    const __m128i equal =
        _mm_and_si128(_mm_cmpeq_epi16(c, cubeWord), _mm_cmpeq_epi16(p, placeWord));
    if (_mm_movemask_epi8(equal) != 0xFFFF) break;
    same += 8;
  }
#else
  (void)cubes, (void)places, (void)x, (void)width, (void)cube, (void)place;
#endif
  return same;
}

// Indexes one row of colours named by cube and place; returns how many pixels repeat their
// left neighbour. With kRuns the last answer is reused for a repeated colour; without, every
// pixel is looked up, which gives the same index.
template <bool kRuns>
size_t MapRow(PaletteMatcher& matcher, const uint8_t* cubes, const uint8_t* places,
              uint16_t* indices, size_t width, uint32_t& lastColour, uint16_t& lastIndex) {
  size_t repeats = 0;
  uint32_t last = lastColour;
  uint16_t index = lastIndex;
  for (size_t x = 0; x < width; ++x) {
    const uint32_t cube = LoadU16(cubes + 2 * x);
    const uint32_t place = LoadU16(places + 2 * x);
    const uint32_t colour = cube << 16 | place;
    if constexpr (kRuns) {
      if (colour == last) {
        // A run: the following pixels of the same colour take the same index in groups.
        const size_t same = SameColours(cubes, places, x + 1, width, cube, place);
        for (size_t k = 0; k <= same; ++k) indices[x + k] = index;
        repeats += same + 1;
        x += same;
        continue;
      } else {
        last = colour;
        index = matcher.IndexOf(cube, place);
      }
    } else {
      repeats += colour == last;
      last = colour;
      index = matcher.IndexOf(cube, place);
    }
    indices[x] = index;
  }
  lastColour = last;
  lastIndex = index;
  return repeats;
}

template <int kBits>
void ReduceRows(const uint8_t* srcPixels, const DibLayout& src, uint8_t* dstPixels,
                const DibLayout& dst, const uint8_t* palette, ProgressSink* progress) {
  const size_t used = (size_t(src.width) * kBits + 7) / 8;
  if (kBits == 1 && IsBlackThenWhite(palette)) {
    // With black and white alone the nearest entry is white exactly when r + g + b >= 383.
    for (uint32_t row = 0; row < src.height; ++row) {
      ReportProgress(progress, row, src.height);
      uint8_t* out = dstPixels + size_t(row) * dst.rowBytes;
      Rows().toMono(srcPixels + size_t(row) * src.rowBytes, out, size_t(src.width));
      ClearRowPadding(out, used, dst.rowBytes);
    }
    return;
  }

  PaletteMatcher matcher(palette, 1 << kBits);
  // Each row's colours are first named by cube and place, 16 pixels at a time; the indices go
  // to a row of 16-bit words (which, unlike bytes, the compiler knows cannot overwrite the
  // tables it reads) and are packed into the result afterwards.
  const size_t width = size_t(src.width);
  std::vector<uint8_t> cubeRow(2 * width), placeRow(2 * width);
  std::vector<uint16_t> indexRow(width);
  // Screen pictures are mostly runs of one colour, so the last answer is kept at hand. In a
  // photograph hardly a pixel repeats its neighbour, and the test would only cost a guess
  // that goes wrong: a row that had few repeats makes the next one skip it.
  uint32_t lastColour = 0;  // cube << 16 | place of black
  uint16_t lastIndex = matcher.IndexOf(0, 0, 0);
  bool runs = true;
  for (uint32_t row = 0; row < src.height; ++row) {
    ReportProgress(progress, row, src.height);
    const uint8_t* in = srcPixels + size_t(row) * src.rowBytes;
    Rows().to555(in, cubeRow.data(), width);
    Rows().lowBits(in, placeRow.data(), width);
    const uint8_t* cubes = cubeRow.data();
    const uint8_t* places = placeRow.data();
    uint16_t* indices = indexRow.data();
    const size_t repeats =
        runs ? MapRow<true>(matcher, cubes, places, indices, width, lastColour, lastIndex)
             : MapRow<false>(matcher, cubes, places, indices, width, lastColour, lastIndex);
    runs = 2 * repeats > width;
    uint8_t* out = dstPixels + size_t(row) * dst.rowBytes;
    WritePackedRow<kBits>(out, width, [indices](size_t x) { return indices[x]; });
    ClearRowPadding(out, used, dst.rowBytes);
  }
}

bool ToIndexed(const PackedDib& block24, DibDestination& out, std::span<const uint8_t> fixedPalette,
               int bits, ProgressSink* progress) {
  if (bits != 1 && bits != 4 && bits != 8) return false;
  DibLayout src;
  if (!DibLayoutOf(block24, src) || src.bitCount != 24) return false;
  const size_t entries = size_t{1} << bits;
  if (!fixedPalette.empty() && fixedPalette.size() != 4 * entries) return false;

  std::vector<uint8_t> chosen;
  if (fixedPalette.empty()) {
    if (!DibPopularityPalette(block24, chosen, int(entries), progress)) return false;
    fixedPalette = chosen;
  }

  DibHeader header = ReadDibHeader(block24.data());
  header.bitCount = static_cast<uint16_t>(bits);
  header.compression = kBiRgb;
  DibLayout dst;
  uint8_t* dstPixels = DestinationRows(out, header, fixedPalette.data(), dst);
  if (dstPixels == nullptr) return false;

  const uint8_t* srcPixels = block24.data() + src.pixelOffset;
  switch (bits) {
    case 1: ReduceRows<1>(srcPixels, src, dstPixels, dst, fixedPalette.data(), progress); break;
    case 4: ReduceRows<4>(srcPixels, src, dstPixels, dst, fixedPalette.data(), progress); break;
    default: ReduceRows<8>(srcPixels, src, dstPixels, dst, fixedPalette.data(), progress); break;
  }
  return true;
}

}  // namespace

std::span<const uint8_t> MonochromePalette() {
  return kMonochrome;
}
std::span<const uint8_t> Standard16Palette() {
  return kStandard16;
}

bool DibToIndexed(const PackedDib& block24, PackedDib& out, std::span<const uint8_t> fixedPalette,
                  int bits, ProgressSink* progress) {
  return HandOutNewBlock(block24, out, [&](DibDestination& d) {
    return ToIndexed(block24, d, fixedPalette, bits, progress);
  });
}

bool DibToIndexed(const PackedDib& block24, DibDestination& out,
                  std::span<const uint8_t> fixedPalette, int bits, ProgressSink* progress) {
  return IntoDestination([&] { return ToIndexed(block24, out, fixedPalette, bits, progress); });
}
