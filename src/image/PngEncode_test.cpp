/*
 * Exercises the PNG encoder by reading its output back with independent decoders. Random and
 * patterned DIB blocks go through DibEncodePng or DibEncodePngParts; libpng then decodes the file
 * for a pixel comparison, while zlib inflates or rebuilds the compressed stream. Other cases
 * compare whole files byte for byte across thread counts and input forms, or look at the chunk
 * list, refused blocks and the stop flag. Random generators have fixed seeds, so each run sees the
 * same pictures.
 */
#include "image/PngEncode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>

#include "image/Bytes.h"
#include "image/ColorConvert.h"
#include "image/LibpngTestSupport.h"
#include "image/RandomPictures.h"
#include "image/WorkerPool.h"

namespace {

// PNG stores its numbers with the high byte first. Each byte is widened before its shift, since a
// plain byte becomes a signed int and 0x80 << 24 would not fit in it.
uint32_t LoadU32Be(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The chunk types of a file in order.
std::vector<std::string> ChunkTypes(const std::vector<uint8_t>& file) {
  std::vector<std::string> types;
  // The first chunk follows the 8-byte signature. A chunk takes 12 bytes besides its data (length,
  // type and CRC, 4 each), and its length field counts the data alone: IHDR with 13 bytes of data
  // runs from 8 to 33.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = LoadU32Be(&file[at]);
    types.emplace_back(reinterpret_cast<const char*>(&file[at + 4]), 4);
    at += 12 + size_t{length};
  }
  return types;
}

// `y` counts picture lines from the top, as libpng's rows do. MemoryRowOf turns it into the row's
// place in the block, so callers need not care whether the rows are stored bottom-up or top-down.
const uint8_t* LineOf(const PackedDib& dib, const DibLayout& l, uint32_t y) {
  return dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
}

// Checks that libpng reads exactly the block's pixels out of `file`: indices and table for
// indexed blocks, the 24-bit expansion of the others.
void ExpectSamePicture(const PackedDib& dib, const std::vector<uint8_t>& file) {
  LibpngImage image;
  // A failed ASSERT leaves this helper but not the test that called it, so a test's loop goes on
  // to its next picture.
  ASSERT_TRUE(DecodeWithLibpng(file, image));
  DibLayout l;
  ASSERT_TRUE(DibLayoutOf(dib, l));
  ASSERT_EQ(image.width, uint32_t(l.width));
  ASSERT_EQ(image.height, l.height);
  ASSERT_EQ(image.interlace, PNG_INTERLACE_NONE);
  if (l.bitCount <= 8) {
    ASSERT_EQ(image.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image.bitDepth, l.bitCount);
    ASSERT_EQ(image.palette.size(), size_t(3 * l.colorCount)) << "the whole table";
    const uint8_t* table = dib.data() + kDibHeaderSize;
    for (int i = 0; i < l.colorCount; ++i) {
      // Table entries are four bytes, blue first; PLTE entries are three bytes, red first. Hence
      // the swapped offsets and the different strides.
      ASSERT_EQ(image.palette[3 * size_t(i)], table[4 * i + 2]) << i;
      ASSERT_EQ(image.palette[3 * size_t(i) + 1], table[4 * i + 1]) << i;
      ASSERT_EQ(image.palette[3 * size_t(i) + 2], table[4 * i]) << i;
    }
    // Rounds up to whole bytes and leaves out the row's padding: 9 pixels of 1 bit give (9 + 7) /
    // 8 = 2 bytes. The last byte is compared whole, including bits past the last pixel.
    const size_t used = (size_t(l.width) * size_t(l.bitCount) + 7) / 8;
    for (uint32_t y = 0; y < l.height; ++y) {
      const uint8_t* line = LineOf(dib, l, y);
      ASSERT_EQ(std::vector<uint8_t>(line, line + used), image.rows[y]) << "line " << y;
    }
    return;
  }
  ASSERT_EQ(image.colorType, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(image.bitDepth, 8);
  PackedDib expanded;
  // The expected colours come from the program's own 24-bit conversion, so a change to the channel
  // expansion must reach the encoder and DibTo24Bits alike.
  ASSERT_TRUE(DibTo24Bits(dib, expanded, nullptr));
  // The expanded block needs its own layout: its row size and pixel offset can differ from those
  // of the source.
  DibLayout e;
  ASSERT_TRUE(DibLayoutOf(expanded, e));
  for (uint32_t y = 0; y < l.height; ++y) {
    const uint8_t* line = LineOf(expanded, e, y);
    for (uint32_t x = 0; x < uint32_t(l.width); ++x) {
      const uint8_t* got = &image.rows[y][3 * x];
      ASSERT_EQ(got[0], line[3 * x + 2]) << x << "," << y;
      ASSERT_EQ(got[1], line[3 * x + 1]) << x << "," << y;
      ASSERT_EQ(got[2], line[3 * x]) << x << "," << y;
    }
  }
}

}  // namespace

TEST(PngEncode, EveryDepthReadsBackExactlyThroughLibpng) {
  std::mt19937 rng(20261215);
  for (const PictureFormat& format : AllPictureFormats()) {
    // Widths 1 to 9 pass through the partly filled last bytes of the small depths: at 1 bit, 8
    // pixels fill one byte and the ninth starts another. A negative height means rows stored
    // top-down.
    for (int width = 1; width <= 9; ++width) {
      for (int32_t height : {1, 5, -4}) {
        SCOPED_TRACE(std::string(format.name) + " " + std::to_string(width) + "x" +
                     std::to_string(height));
        const PackedDib dib = MakeRandomPicture(rng, format, width, height, true);
        std::vector<uint8_t> file;
        ASSERT_TRUE(DibEncodePng(dib, file));
        ExpectSamePicture(dib, file);
      }
    }
  }
}

TEST(PngEncode, LargerPicturesThroughEveryFilterAndSetting) {
  // Rows long enough for every filter to win somewhere, gradients and noise mixed.
  std::mt19937 rng(7);
  const PictureFormat formats[] = {
      {"8 bits", 8, kBiRgb, {}}, {"24 bits", 24, kBiRgb, {}}, {"32 bits", 32, kBiRgb, {}}};
  PngEncodeSettings fast;
  // Level 1, default strategy. Adaptive filtering for indexed pictures matters here because their
  // default is no filter, so otherwise that path would go untested.
  fast.rgb = {1, 0, PngRowFilter::kNone};
  fast.indexed = {1, 0, PngRowFilter::kAdaptive};
  for (const PictureFormat& format : formats) {
    SCOPED_TRACE(format.name);
    PackedDib dib = MakeRandomPicture(rng, format, 300, 120);
    DibLayout l;
    ASSERT_TRUE(DibLayoutOf(dib, l));
    for (uint32_t y = 0; y < 60; ++y) {  // the top half a smooth ramp
      uint8_t* row = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
      // Each ramp line is one higher than the line above, so subtracting the line above leaves 1
      // everywhere. The largest value, at 32 bits, is 1199 / 7 + 59 = 230, so nothing wraps.
      for (size_t i = 0; i < l.rowBytes; ++i) row[i] = uint8_t(i / 7 + y);
    }
    if (format.bits == 24) {  // keep the padding of the ramp rows zero
      for (uint32_t y = 0; y < 60; ++y) {
        uint8_t* row = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
        for (size_t i = size_t(l.width) * 3; i < l.rowBytes; ++i) row[i] = 0;
      }
    }
    for (const PngEncodeSettings& settings : {DefaultPngSettings(), fast}) {
      std::vector<uint8_t> file;
      ASSERT_TRUE(DibEncodePng(dib, settings, file));
      ExpectSamePicture(dib, file);
    }
  }
}

TEST(PngEncode, TheSameBlockAlwaysGivesTheSameBytesAndOnlyTheNeededChunks) {
  std::mt19937 rng(3);
  const PackedDib indexed = MakeRandomPicture(rng, {"4 bits", 4, kBiRgb, {}}, 70, 33);
  const PackedDib direct = MakeRandomPicture(rng, {"24 bits", 24, kBiRgb, {}}, 70, 33);
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(DibEncodePng(indexed, first));
  ASSERT_TRUE(DibEncodePng(indexed, second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(ChunkTypes(first), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  // `first` still holds the indexed file here, so the expected list also shows that the encoder
  // replaces the old contents instead of adding to them.
  ASSERT_TRUE(DibEncodePng(direct, first));
  EXPECT_EQ(ChunkTypes(first), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(PngEncode, LongDataIsCutIntoSeveralChunksThatReadBack) {
  std::mt19937 rng(11);
  // Noise hardly compresses, so the stream stays close to its raw size of (3 * 400 + 1) * 400 =
  // 480,400 bytes.
  const PackedDib noise = MakeRandomPicture(rng, {"24 bits", 24, kBiRgb, {}}, 400, 400);
  std::vector<uint8_t> file;
  ASSERT_TRUE(DibEncodePng(noise, file));
  const std::vector<std::string> types = ChunkTypes(file);
  EXPECT_GT(std::count(types.begin(), types.end(), "IDAT"), 1);
  ExpectSamePicture(noise, file);
}

TEST(PngEncode, BlocksWithoutPixelsOrOutsideTheModelAreRefused) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint16_t bits;
  };
  const Case cases[] = {{"no columns", 0, 4, 24}, {"no rows", 4, 0, 24}, {"2 bits", 4, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib dib;
    // Large enough for the rows of a 4 by 4 picture at 24 bits (48 bytes), so the refusal comes
    // from the header's values and not from a short block.
    ASSERT_TRUE(dib.Allocate(kDibHeaderSize + 256, true));
    DibHeader h;
    h.width = c.width;
    h.height = c.height;
    h.bitCount = c.bits;
    WriteDibHeader(dib.data(), h);
    // Filled beforehand, so that an empty vector afterwards proves the encoder cleared it.
    std::vector<uint8_t> file{1, 2, 3};
    EXPECT_FALSE(DibEncodePng(dib, file));
    EXPECT_TRUE(file.empty());
  }
  PackedDib empty;
  std::vector<uint8_t> file;
  EXPECT_FALSE(DibEncodePng(empty, file));
}

TEST(PngEncode, CrcMatchesTheStandardCheckValue) {
  const char text[] = "123456789";
  EXPECT_EQ(PngCrc(0, reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
  // The value returned for the first 4 bytes is passed on unchanged, so any inversion at the start
  // and end must happen inside PngCrc. That lets a CRC be built up over separate pieces.
  EXPECT_EQ(PngCrc(PngCrc(0, reinterpret_cast<const uint8_t*>(text), 4),
                   reinterpret_cast<const uint8_t*>(text) + 4, 5),
            0xCBF43926u);
}

namespace {

// A picture that compresses well and repeats itself from band to band: flat areas, ramps,
// a motif every 37 lines and a little noise, so that matches reach across the seams.
PackedDib MixedPicture(const PictureFormat& format, int32_t width, int32_t height) {
  // Seeded afresh on each call, so format and size alone decide the picture.
  std::mt19937 rng(41);
  PackedDib dib = MakeRandomPicture(rng, format, width, height);
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return dib;
  const size_t used = (size_t(l.width) * l.bitCount + 7) / 8;
  for (uint32_t y = 0; y < l.height; ++y) {
    uint8_t* row = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
    for (size_t i = 0; i < used; ++i) {
      if (y % 5 == 4) continue;  // a noisy line now and then
      row[i] = static_cast<uint8_t>(i % 97 < 40 ? (i / 13 + (y % 37)) : (i * 7) % 251);
    }
    // Clears the whole last byte, the final few pixels included, because ExpectSamePicture
    // compares that byte whole.
    if (used * 8 != size_t(l.width) * l.bitCount) row[used - 1] = 0;  // no bits past the last pixel
  }
  return dib;
}

// The zlib stream of the file's IDAT chunks, inflated by zlib itself: false when the stream or
// its checksum is broken.
bool InflatesWithItsChecksum(const std::vector<uint8_t>& file, size_t expectedBytes) {
  std::vector<uint8_t> stream;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = LoadU32Be(&file[at]);
    if (std::string(reinterpret_cast<const char*>(&file[at + 4]), 4) == "IDAT") {
      // The IDAT chunks together hold one zlib stream that may be cut at any byte, so their data
      // must be joined before inflating.
      stream.insert(stream.end(), file.begin() + ptrdiff_t(at + 8),
                    file.begin() + ptrdiff_t(at + 8 + length));
    }
    at += 12 + size_t{length};
  }
  // The spare byte exposes a stream that is too long: it would fill the extra place or fail for
  // want of room, instead of matching the expected size.
  std::vector<uint8_t> out(expectedBytes + 1);
  uLongf size = static_cast<uLongf>(out.size());
  return uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())) == Z_OK &&
         size == expectedBytes;
}

}  // namespace

TEST(PngEncode, EveryThreadCountGivesTheSameFileThatReadsBack) {
  // Each picture is several bands of filtered rows (about 256 KiB each), so the bands are
  // compressed apart and joined.
  const PictureFormat formats[] = {
      {"1 bit", 1, kBiRgb, {}},
      {"8 bits", 8, kBiRgb, {}},
      {"16 bits 5-6-5 bitfields", 16, kBiBitfields, {0xF800, 0x7E0, 0x1F}},
      {"24 bits", 24, kBiRgb, {}},
      {"32 bits 8-8-8", 32, kBiRgb, {}}};
  PngEncodeSettings fast;
  fast.rgb = {1, 0, PngRowFilter::kAdaptive};
  fast.indexed = {1, 0, PngRowFilter::kAdaptive};
  WorkerPool one(1), two(2), four(4), sixteen(16);
  WorkerPool* const pools[] = {&two, &four, &sixteen};
  for (const PictureFormat& format : formats) {
    for (const int32_t height : {900, -700}) {
      SCOPED_TRACE(std::string(format.name) + " height " + std::to_string(height));
      // At 1 bit, 640 pixels would give just 81 * 900 = 72,900 filtered bytes, less than one band.
      // With 4000 pixels it is 501 * 900 = 450,900.
      const int32_t width = format.bits == 1 ? 4000 : 640;
      const PackedDib dib = MixedPicture(format, width, height);
      for (const PngEncodeSettings& settings : {DefaultPngSettings(), fast}) {
        std::vector<uint8_t> alone;
        ASSERT_TRUE(DibEncodePng(dib.data(), dib.size(), settings, {&one, 0, nullptr}, alone));
        for (WorkerPool* pool : pools) {
          std::vector<uint8_t> file;
          ASSERT_TRUE(DibEncodePng(dib.data(), dib.size(), settings, {pool, 0, nullptr}, file));
          EXPECT_EQ(file, alone) << pool->threads() << " threads";
        }
        std::vector<uint8_t> fewer;
        // Caps the encoding at 3 threads of a larger pool, a different route from a pool that has
        // few threads.
        ASSERT_TRUE(DibEncodePng(dib.data(), dib.size(), settings, {&sixteen, 3, nullptr}, fewer));
        EXPECT_EQ(fewer, alone) << "3 of 16 threads";
        ExpectSamePicture(dib, alone);
        DibLayout l;
        ASSERT_TRUE(DibLayoutOf(dib, l));
        const size_t lineBytes =
            format.bits <= 8 ? (size_t(l.width) * l.bitCount + 7) / 8 : size_t(l.width) * 3;
        // Each line adds one filter byte to its pixels. 16-bit and 32-bit pictures count 3 bytes a
        // pixel, as they are written as RGB: 640 pixels give 1921 bytes a line.
        EXPECT_TRUE(InflatesWithItsChecksum(alone, (lineBytes + 1) * l.height));
      }
    }
  }
}

TEST(PngEncode, ASmallPictureIsOneStreamAsZlibWritesIt) {
  // One band: the file's data is exactly what zlib's own deflate makes of the filtered rows.
  std::mt19937 rng(5);
  const PackedDib dib = MakeRandomPicture(rng, {"8 bits", 8, kBiRgb, {}}, 50, 40);
  std::vector<uint8_t> file;
  ASSERT_TRUE(DibEncodePng(dib, file));
  DibLayout l;
  ASSERT_TRUE(DibLayoutOf(dib, l));
  std::vector<uint8_t> rows;  // the indexed default: no filter
  for (uint32_t y = 0; y < l.height; ++y) {
    // Every PNG line starts with its filter type, and 0 means unfiltered. The 50 pixel bytes
    // follow without the row's padding.
    rows.push_back(0);
    const uint8_t* line = LineOf(dib, l, y);
    rows.insert(rows.end(), line, line + 50);
  }
  const PngCompression c = DefaultPngSettings().indexed;
  z_stream s{};
  // Window bits 15 and memory level 9 shape the compressed bytes just as level and strategy do. If
  // the encoder's values change, these must follow.
  ASSERT_EQ(deflateInit2(&s, c.level, Z_DEFLATED, 15, 9, c.strategy), Z_OK);
  std::vector<uint8_t> expected(deflateBound(&s, uLong(rows.size())));
  s.next_in = rows.data();
  s.avail_in = uInt(rows.size());
  s.next_out = expected.data();
  s.avail_out = uInt(expected.size());
  // The buffer has deflateBound's size, so a single call can finish the stream.
  ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  expected.resize(expected.size() - s.avail_out);
  deflateEnd(&s);
  // Signature, IHDR, PLTE (256 entries), then the one IDAT.
  const size_t idat = 8 + 25 + 12 + 3 * 256;
  ASSERT_GT(file.size(), idat + 8);
  // The IDAT chunk starts at 8 + 25 + 780 = 813. Its length equals the whole expected stream, so
  // nothing is left over for a second chunk.
  ASSERT_EQ(LoadU32Be(&file[idat]), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + ptrdiff_t(idat + 8),
                                 file.begin() + ptrdiff_t(idat + 8 + expected.size())),
            expected);
}

TEST(PngEncode, AStopFlagGivesUpWithNothing) {
  const PackedDib dib = MixedPicture({"24 bits", 24, kBiRgb, {}}, 640, 900);
  WorkerPool pool(4);
  // The false case shows that it is the flag's value that stops the encoding, not the mere
  // presence of a pointer. The flag is set before the call, so the result does not depend on
  // timing.
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop);
    const std::atomic<bool> flag{stop};
    std::vector<uint8_t> file{1, 2, 3};
    EXPECT_EQ(DibEncodePng(dib.data(), dib.size(), DefaultPngSettings(), {&pool, 0, &flag}, file),
              !stop);
    EXPECT_EQ(file.empty(), stop);
  }
}

TEST(PngEncode, APictureInTwoPartsGivesTheFileOfTheWholeBlock) {
  // The rows as a DIB section keeps them: anything after each row's last pixel.
  std::mt19937 rng(17);
  for (const PictureFormat& format : AllPictureFormats()) {
    for (const int32_t width : {1, 3, 13}) {
      SCOPED_TRACE(std::string(format.name) + " width " + std::to_string(width));
      const PackedDib dib = MakeRandomPicture(rng, format, width, 7);
      DibLayout l;
      ASSERT_TRUE(DibLayoutOf(dib, l));
      const std::vector<uint8_t> head(dib.data(), dib.data() + l.pixelOffset);
      std::vector<uint8_t> rows(dib.data() + l.pixelOffset, dib.data() + l.totalBytes);
      const size_t usedBits = size_t(l.width) * l.bitCount;
      for (size_t y = 0; y < l.height; ++y) {
        for (size_t bit = usedBits; bit < l.rowBytes * 8; ++bit) {
          // Bit 0 is the high bit of the row's first byte. At 4 bits and width 3, pixels end at
          // bit 12, so the first stray bit is 0x80 >> 4 = 0x08 in byte 1. Only the copy is
          // changed; `dib` keeps its own padding.
          if (rng() % 2 != 0) rows[y * l.rowBytes + bit / 8] |= uint8_t(0x80u >> (bit % 8));
        }
      }
      std::vector<uint8_t> whole, parts;
      ASSERT_TRUE(DibEncodePng(dib, whole));
      ASSERT_TRUE(DibEncodePngParts(head, rows, parts));
      EXPECT_EQ(parts, whole);
      // Parts too short for the header's picture.
      std::vector<uint8_t> file{1};
      // One byte less in either part must be enough for a refusal.
      EXPECT_FALSE(DibEncodePngParts(head, std::span(rows).first(rows.size() - 1), file));
      EXPECT_TRUE(file.empty());
      EXPECT_FALSE(DibEncodePngParts(std::span(head).first(head.size() - 1), rows, file));
    }
  }
}
