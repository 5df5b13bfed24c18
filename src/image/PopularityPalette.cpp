#include "image/PopularityPalette.h"

#include <algorithm>
#include <new>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/Bytes.h"
#include "image/RowKernels.h"

int PopularityBucketWidth(int count) {
  return count <= 16 ? 16 : 8;
}

uint8_t PopularityRepresentative(uint8_t channel, int bucketWidth) {
  const int level = channel / bucketWidth;
  if (level == 256 / bucketWidth - 1) return 255;
  return static_cast<uint8_t>(level * bucketWidth);
}

namespace {

// How many of the 16-bit words from position x on, in whole groups of 8, equal `word`.
inline size_t SameWords(const uint8_t* words, size_t x, size_t width, uint32_t word) {
  size_t same = 0;
#if defined(__SSE2__)
  const __m128i target = _mm_set1_epi16(static_cast<int16_t>(word));
  while (x + same + 8 <= width) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * (x + same)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, target)) != 0xFFFF) break;
    same += 8;
  }
#else
  (void)words, (void)x, (void)width, (void)word;
#endif
  return same;
}

// Adds one row's pixels to the counts. `words` holds the row's 5-5-5 words (the top five bits
// of each channel), which name its bucket of 8 levels a channel; `bucketOf` turns a word into
// the bucket actually counted. Returns how many pixels repeat their left neighbour's word.
//
// A row of long runs (a screen's flat areas) is counted a run at a time. Otherwise
// neighbouring pixels go to different copies of the counts (`stride` apart), so that no
// increment waits for the one before it; the copies are added up afterwards.
template <typename BucketOf>
size_t CountRow(const uint8_t* words, size_t width, uint32_t* counts, size_t stride, bool runs,
                BucketOf bucketOf) {
  if (width == 0) return 0;
  size_t repeats = 0;
  if (runs) {
    uint32_t word = LoadU16(words);
    uint32_t run = 1;
    for (size_t x = 1; x < width;) {
      const size_t same = SameWords(words, x, width, word);
      run += static_cast<uint32_t>(same);
      x += same;
      if (x == width) break;
      const uint32_t next = LoadU16(words + 2 * x);
      ++x;
      if (next == word) {
        ++run;
        continue;
      }
      counts[bucketOf(word)] += run;
      repeats += run - 1;
      word = next;
      run = 1;
    }
    counts[bucketOf(word)] += run;
    return repeats + run - 1;
  }
  size_t x = 0;
  uint32_t previous = LoadU16(words);
  for (; x + 4 <= width; x += 4, words += 8) {
    const uint32_t w0 = LoadU16(words), w1 = LoadU16(words + 2);
    const uint32_t w2 = LoadU16(words + 4), w3 = LoadU16(words + 6);
    repeats += (w0 == previous) + (w1 == w0) + (w2 == w1) + (w3 == w2);
    previous = w3;
    ++counts[bucketOf(w0)];
    ++counts[stride + bucketOf(w1)];
    ++counts[2 * stride + bucketOf(w2)];
    ++counts[3 * stride + bucketOf(w3)];
  }
  for (; x < width; ++x, words += 2) {
    const uint32_t w = LoadU16(words);
    repeats += w == previous;
    previous = w;
    ++counts[bucketOf(w)];
  }
  return x == 0 ? repeats : repeats - 1;  // the first pixel has no left neighbour
}

bool BuildPalette(const PackedDib& block24, int count, std::vector<uint8_t>& table,
                  ProgressSink* progress) {
  DibLayout layout;
  if (!DibLayoutOf(block24, layout) || layout.bitCount != 24) return false;
  if (count < 1 || count > 256) return false;

  const int width = PopularityBucketWidth(count);
  const int levels = 256 / width;
  const size_t buckets = size_t(levels) * size_t(levels) * size_t(levels);
  std::vector<uint32_t> counts(4 * buckets, 0);

  // Buckets of 16 levels from the 5-5-5 word: each channel's top four bits of its five.
  std::vector<uint16_t> coarse;
  if (width == 16) {
    coarse.resize(32768);
    for (uint32_t w = 0; w < 32768; ++w) {
      coarse[w] = static_cast<uint16_t>((w >> 11) << 8 | ((w >> 6) & 15) << 4 | ((w >> 1) & 15));
    }
  }
  std::vector<uint8_t> words(2 * size_t(layout.width));
  const uint8_t* pixels = block24.data() + layout.pixelOffset;
  const size_t pixelsPerRow = size_t(layout.width);
  bool runs = true;  // the way the last row would have been counted best
  for (uint32_t row = 0; row < layout.height; ++row) {
    ReportProgress(progress, row, layout.height);
    Rows().to555(pixels + size_t(row) * layout.rowBytes, words.data(), pixelsPerRow);
    size_t repeats;
    if (width == 16) {
      repeats = CountRow(words.data(), pixelsPerRow, counts.data(), buckets, runs,
                         [&coarse](uint32_t w) { return coarse[w]; });
    } else {
      repeats = CountRow(words.data(), pixelsPerRow, counts.data(), buckets, runs,
                         [](uint32_t w) { return w; });
    }
    runs = 4 * repeats > 3 * pixelsPerRow;
  }
  for (size_t i = 0; i < buckets; ++i) {
    counts[i] += counts[buckets + i] + counts[2 * buckets + i] + counts[3 * buckets + i];
  }

  // Only the first `count` places of the order are wanted. Ordering by count, largest first,
  // then by bucket index is a strict order, so a partial sort gives exactly the head of a
  // stable sort by count.
  std::vector<uint32_t> order(buckets);
  std::iota(order.begin(), order.end(), 0u);
  const size_t wanted = std::min(size_t(count), buckets);
  std::partial_sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(wanted), order.end(),
                    [&counts](uint32_t a, uint32_t b) {
                      return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
                    });

  table.assign(size_t(count) * 4, 0);
  for (size_t i = 0; i < wanted; ++i) {
    const uint32_t bucket = order[i];
    const auto level = [&](uint32_t v) {
      return PopularityRepresentative(static_cast<uint8_t>(v * uint32_t(width)), width);
    };
    table[4 * i] = level(bucket % uint32_t(levels));
    table[4 * i + 1] = level(bucket / uint32_t(levels) % uint32_t(levels));
    table[4 * i + 2] = level(bucket / uint32_t(levels) / uint32_t(levels));
  }
  return true;
}

}  // namespace

bool DibPopularityPalette(const PackedDib& block24, std::vector<uint8_t>& table, int count,
                          ProgressSink* progress) {
  table.clear();
  try {
    if (BuildPalette(block24, count, table, progress)) return true;
  } catch (const std::bad_alloc&) {
  }
  table.clear();
  return false;
}
