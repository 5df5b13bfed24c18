// Files of every colour type, bit depth and interlace method written by libpng, read by the
// program's reader; the expected colours are worked out here from the samples in floating
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "image/LibpngTestSupport.h"
#include "transfer/PngReader.h"

namespace {

// Components are int so that ColourAt can report an unreadable block as -1, a value Expected
// cannot give because To8 turns its 0 to 1 input into 0 to 255.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Reads back one pixel by the block's own layout: 24-bit pixels directly, smaller depths through
// the colour table. Coordinates are not checked, so the caller compares width and height with the
// picture first.
Rgb ColourAt(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return {-1, -1, -1};
  const uint8_t* row = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
  // A DIB stores blue, green, red, so the offsets run backwards to give red first.
  if (l.bitCount == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  // Packed indices start at the high bits of a byte. At 4 bits, x = 3 begins at bit 12: byte 1,
  // shift 8 - 4 - 4 = 0, which is the low half. At 8 bits the shift is 0 and the mask keeps the
  // whole byte.
  const size_t bit = size_t{x} * size_t(l.bitCount);
  const unsigned index =
      (row[bit / 8] >> (8 - l.bitCount - int(bit % 8))) & ((1u << l.bitCount) - 1);
  // Table entries follow the header, four bytes each in the order blue, green, red, unused.
  const uint8_t* entry = dib.data() + kDibHeaderSize + 4 * index;
  return {entry[2], entry[1], entry[0]};
}

// Sample `channel` of pixel x in a row as libpng stores it.
uint32_t Sample(const std::vector<uint8_t>& row, uint32_t x, int channels, int channel, int depth) {
  // Channels are interleaved, so this counts samples, not pixels or bytes. 16-bit samples are
  // stored high byte first; those below 8 bits are packed from the high bits down.
  const size_t index = size_t{x} * size_t(channels) + size_t(channel);
  if (depth == 16) return (uint32_t{row[2 * index]} << 8) | row[2 * index + 1];
  if (depth == 8) return row[index];
  const size_t bit = index * size_t(depth);
  return (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
}

// The inverse of Sample, with the same index and bit arithmetic; the two must change together.
void PutSample(std::vector<uint8_t>& row, uint32_t x, int channels, int channel, int depth,
               uint32_t v) {
  const size_t index = size_t{x} * size_t(channels) + size_t(channel);
  if (depth == 16) {
    row[2 * index] = uint8_t(v >> 8);
    row[2 * index + 1] = uint8_t(v);
  } else if (depth == 8) {
    row[index] = uint8_t(v);
  } else {
    const size_t bit = index * size_t(depth);
    // The bits are only ORed in, so the row must start as zeros and each sample be written once. A
    // value of 1 << depth or more would spill into the neighbouring sample.
    row[bit / 8] |= uint8_t(v << (8 - depth - int(bit % 8)));
  }
}

int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

int To8(double unit) {
  return int(std::floor(unit * 255.0 + 0.5));
}

// The colour of pixel x as the file means it, over white.
Rgb Expected(const LibpngImage& image, uint32_t x, uint32_t y) {
  const auto& row = image.rows[y];
  const int depth = image.bitDepth;
  // The highest sample value, 1 at depth 1 and 65535 at depth 16, so dividing by it maps full
  // scale to exactly 1.0 at every depth.
  const double max = double((1u << depth) - 1);
  const int channels = Channels(image.colorType);
  auto s = [&](int c) { return Sample(row, x, channels, c, depth); };
  // Outside palette files a tRNS value takes two bytes, high byte first, even when samples are
  // smaller; i is a byte offset, hence 0, 2 and 4 for red, green and blue.
  auto trnsValue = [&](size_t i) { return (uint32_t{image.trns[i]} << 8) | image.trns[i + 1]; };
  switch (image.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const uint32_t i = s(0);
      // In palette files tRNS holds one alpha byte per entry and may be shorter than the palette;
      // entries past its end are opaque.
      const double a = i < image.trns.size() ? image.trns[i] / 255.0 : 1.0;
      // White is 1.0, so its share is simply 1 - a. For v = 0 and alpha 128 the result is 127/255,
      // hence 127.
      auto over = [&](int v) { return To8(v / 255.0 * a + (1 - a)); };
      return {over(image.palette[3 * i]), over(image.palette[3 * i + 1]),
              over(image.palette[3 * i + 2])};
    }
    case PNG_COLOR_TYPE_GRAY: {
      // The match is made on the raw sample before scaling, since at 16 bits different samples can
      // round to the same 8-bit grey.
      if (!image.trns.empty() && s(0) == trnsValue(0)) return {255, 255, 255};
      const int g = To8(s(0) / max);
      return {g, g, g};
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
      const double a = s(1) / max;
      const int g = To8(s(0) / max * a + (1 - a));
      return {g, g, g};
    }
    case PNG_COLOR_TYPE_RGB:
      // All three samples must match; a pixel that shares only one or two of them keeps its own
      // colour.
      if (!image.trns.empty() && s(0) == trnsValue(0) && s(1) == trnsValue(2) &&
          s(2) == trnsValue(4)) {
        return {255, 255, 255};
      }
      return {To8(s(0) / max), To8(s(1) / max), To8(s(2) / max)};
    default: {
      const double a = s(3) / max;
      return {To8(s(0) / max * a + (1 - a)), To8(s(1) / max * a + (1 - a)),
              To8(s(2) / max * a + (1 - a))};
    }
  }
}

// The depth the block should have: 24 for colour without a palette, 8 for grey with alpha or any
// other kind of 8 bits or more, so 16-bit grey drops to 8. Depth 2 widens to 4.
int ExpectedBits(int colorType, int depth) {
  if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) return 24;
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || depth >= 8) return 8;
  return depth == 1 ? 1 : 4;
}

}  // namespace

// Builds a random picture for each combination, encodes it, reads it back and compares every pixel
// with Expected. For kinds that stay indexed, the indices are compared as well.
TEST(PngReaderAgainstLibpng, EveryColourTypeDepthAndInterlaceReadsAsTheFileMeansIt) {
  struct Kind {
    int colorType;
    std::vector<int> depths;
  };
  const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                        {PNG_COLOR_TYPE_RGB, {8, 16}},
                        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                        {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
  // A fixed seed gives the same pictures on each run, so a failure can be repeated; adding or
  // removing a draw changes all pictures after it.
  std::mt19937 rng(424242);
  for (const Kind& kind : kinds) {
    for (int depth : kind.depths) {
      for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
        const bool canHaveTrns = kind.colorType == PNG_COLOR_TYPE_GRAY ||
                                 kind.colorType == PNG_COLOR_TYPE_RGB ||
                                 kind.colorType == PNG_COLOR_TYPE_PALETTE;
        for (bool withTrns : {false, true}) {
          if (withTrns && !canHaveTrns) continue;
          SCOPED_TRACE("type " + std::to_string(kind.colorType) + " depth " +
                       std::to_string(depth) + (interlace ? " interlaced" : "") +
                       (withTrns ? " tRNS" : ""));
          LibpngImage image;
          // Neither side is a multiple of 8, so low depths leave unused bits at the row's end (13
          // pixels of 1 bit fill 2 bytes, 3 bits spare) and Adam7 meets incomplete 8 x 8 tiles.
          image.width = 13;
          image.height = 11;
          image.bitDepth = depth;
          image.colorType = kind.colorType;
          image.interlace = interlace;
          const int channels = Channels(kind.colorType);
          const uint32_t levels = 1u << depth;
          uint32_t entries = levels;
          if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
            // Between 1 and levels entries, so palettes shorter than the depth allows are covered
            // too.
            entries = 1 + uint32_t(rng()) % levels;
            for (uint32_t i = 0; i < 3 * entries; ++i) image.palette.push_back(uint8_t(rng()));
          }
          const size_t rowBytes = (size_t{image.width} * size_t(channels) * size_t(depth) + 7) / 8;
          for (uint32_t y = 0; y < image.height; ++y) {
            std::vector<uint8_t> row(rowBytes, 0);
            for (uint32_t x = 0; x < image.width; ++x) {
              for (int c = 0; c < channels; ++c) {
                uint32_t v = uint32_t(rng()) % levels;
                // Indices must stay below the palette's size, or the picture would refer to
                // colours that do not exist.
                if (kind.colorType == PNG_COLOR_TYPE_PALETTE) v = uint32_t(rng()) % entries;
                // Alpha at its ends often, to cover the fully clear and fully opaque cases.
                if (c == 3 || (c == 1 && channels == 2)) {
                  if (rng() % 3 == 0) v = rng() % 2 ? levels - 1 : 0;
                }
                PutSample(row, x, channels, c, depth, v);
              }
            }
            image.rows.push_back(row);
          }
          if (withTrns) {
            if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
              // The bound is drawn anew on each pass, so the length is random but at least 1 and
              // at most the number of entries.
              for (uint32_t i = 0; i < 1 + rng() % entries; ++i)
                image.trns.push_back(uint8_t(rng()));
            } else {
              // The first pixel's colour, so that some pixels match it.
              for (int c = 0; c < channels; ++c) {
                const uint32_t v = Sample(image.rows[0], 0, channels, c, depth);
                image.trns.insert(image.trns.end(), {uint8_t(v >> 8), uint8_t(v)});
              }
            }
          }
          const std::vector<uint8_t> file = EncodeWithLibpng(image);
          ASSERT_FALSE(file.empty());
          PackedDib block;
          ASSERT_TRUE(ReadPngFile(file.data(), file.size(), block));
          DibLayout l;
          ASSERT_TRUE(DibLayoutOf(block, l));
          EXPECT_EQ(l.bitCount, ExpectedBits(kind.colorType, depth));
          // Size mismatches end the test here, because the loops below address the block by the
          // picture's width and height.
          ASSERT_EQ(l.width, int32_t(image.width));
          ASSERT_EQ(l.height, image.height);
          for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
              ASSERT_EQ(ColourAt(block, x, y), Expected(image, x, y)) << x << "," << y;
            }
          }
          // Equal colours could hide a changed index when two entries look alike, so indices are
          // checked separately. 16-bit grey is left out because its samples are reduced to 8 bits.
          // At depth 2 the index keeps its value, only in 4 bits.
          if (kind.colorType == PNG_COLOR_TYPE_PALETTE ||
              (kind.colorType == PNG_COLOR_TYPE_GRAY && depth <= 8)) {
            // Indexed stays indexed: every index read is the file's own.
            for (uint32_t y = 0; y < image.height; ++y) {
              const uint8_t* row = block.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
              for (uint32_t x = 0; x < image.width; ++x) {
                const size_t bit = size_t{x} * size_t(l.bitCount);
                const unsigned index =
                    (row[bit / 8] >> (8 - l.bitCount - int(bit % 8))) & ((1u << l.bitCount) - 1);
                ASSERT_EQ(index, Sample(image.rows[y], x, 1, 0, depth)) << x << "," << y;
              }
            }
          }
        }
      }
    }
  }
}
