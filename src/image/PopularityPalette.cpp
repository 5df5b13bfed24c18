#include "image/PopularityPalette.h"

#include <algorithm>
#include <new>
#include <numeric>

int PopularityBucketWidth(int count) {
  return count <= 16 ? 16 : 8;
}

uint8_t PopularityRepresentative(uint8_t channel, int bucketWidth) {
  const int level = channel / bucketWidth;
  if (level == 256 / bucketWidth - 1) return 255;
  return static_cast<uint8_t>(level * bucketWidth);
}

namespace {

// Counts the pixels of one row into buckets of 2^widthBits levels a channel.
template <int kWidthBits>
void CountRow(const uint8_t* row, int32_t width, uint32_t* counts) {
  constexpr int kLevelBits = 8 - kWidthBits;
  for (int32_t x = 0; x < width; ++x, row += 3) {
    const uint32_t index = (uint32_t{row[2]} >> kWidthBits) << (2 * kLevelBits) |
                           (uint32_t{row[1]} >> kWidthBits) << kLevelBits |
                           (uint32_t{row[0]} >> kWidthBits);
    ++counts[index];
  }
}

bool BuildPalette(const PackedDib& block24, int count, std::vector<uint8_t>& table,
                  ProgressSink* progress) {
  DibLayout layout;
  if (!DibLayoutOf(block24, layout) || layout.bitCount != 24) return false;
  if (count < 1 || count > 256) return false;

  const int width = PopularityBucketWidth(count);
  const int levels = 256 / width;
  const size_t buckets = size_t(levels) * size_t(levels) * size_t(levels);
  std::vector<uint32_t> counts(buckets, 0);

  const uint8_t* pixels = block24.data() + layout.pixelOffset;
  for (uint32_t row = 0; row < layout.height; ++row) {
    ReportProgress(progress, row, layout.height);
    const uint8_t* p = pixels + size_t(row) * layout.rowBytes;
    if (width == 16) {
      CountRow<4>(p, layout.width, counts.data());
    } else {
      CountRow<3>(p, layout.width, counts.data());
    }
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

bool DibPopularityPalette(const PackedDib& block24, int count, std::vector<uint8_t>& table,
                          ProgressSink* progress) {
  table.clear();
  try {
    if (BuildPalette(block24, count, table, progress)) return true;
  } catch (const std::bad_alloc&) {
  }
  table.clear();
  return false;
}
