/*
 * Feeds PNG files to the reader, some encoded from random pictures and others put together chunk
 * by chunk, and compares the resulting blocks with values worked out here. Readable files go
 * through ReadPngFile and DibLayoutOf, after which the rows are compared by picture line or as
 * they lie in memory. Broken files go through Refused, which also checks that the output block
 * kept its old content. The random generators have fixed seeds, so a failure comes back on the
 * next run, and SCOPED_TRACE names the case inside the loops.
 */
#include "transfer/PngReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "image/ColorConvert.h"
#include "image/PngEncode.h"
#include "image/RandomPictures.h"
#include "transfer/PngTestFiles.h"

using namespace png_test;

namespace {

// Takes the pixels in memory order, row padding included, so two blocks compare equal only if they
// share row order and padding too. A block without a readable layout gives an empty vector, which
// is why callers assert the read first.
std::vector<uint8_t> PixelBytes(const PackedDib& dib) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return {};
  return {dib.data() + l.pixelOffset, dib.data() + l.totalBytes};
}

// The picture's lines top first, whatever the row order of the block.
std::vector<uint8_t> TopDownPixels(const PackedDib& dib) {
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return {};
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < l.height; ++y) {
    const uint8_t* row = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
    out.insert(out.end(), row, row + l.rowBytes);
  }
  return out;
}

// An 8-bit indexed 3 x 2 file whose palette has four entries.
std::vector<uint8_t> SmallIndexedFile(uint8_t lastPixel = 3) {
  const std::vector<uint8_t> plte = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  return File(
      {Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Idat({0, 0, 1, 2, 0, 3, 2, lastPixel}), Iend()});
}

// Reports the refusal as its result but checks the untouched output itself, so a reader that fails
// after writing to the output still fails the test, even though this returns true.
bool Refused(const std::vector<uint8_t>& file) {
  PackedDib out;
  // The single byte 42 stands for earlier content. It is shorter than a block header, so it can't
  // be mistaken for a picture that was read.
  const uint8_t marker[] = {42};
  out.Assign(marker, 1);
  const bool read = ReadPngFile(file.data(), file.size(), out);
  // The output stays as it was.
  EXPECT_TRUE(out.size() == 1 && out.data()[0] == 42);
  return !read;
}

}  // namespace

TEST(PngReader, TheProgramsOwnFilesReadBackAsTheSamePicture) {
  std::mt19937 rng(99);
  for (const PictureFormat& format : AllPictureFormats()) {
    // A negative height makes the source block top-down, so both row orders go through the
    // encoder. The block read back has to be bottom-up in either case.
    for (int32_t height : {3, -2}) {
      SCOPED_TRACE(std::string(format.name) + (height < 0 ? " top-down" : " bottom-up"));
      const PackedDib dib = MakeRandomPicture(rng, format, 11, height, true);
      std::vector<uint8_t> file;
      ASSERT_TRUE(DibEncodePng(dib, file));
      PackedDib back;
      ASSERT_TRUE(ReadPngFile(file.data(), file.size(), back));
      DibLayout l;
      ASSERT_TRUE(DibLayoutOf(back, l));
      EXPECT_FALSE(l.topDown);
      if (format.bits <= 8) {
        EXPECT_EQ(l.bitCount, format.bits);
        // The bytes between the header and the pixels are the colour table. They are compared
        // whole, since equal indexes mean the same picture only with an equal table.
        EXPECT_EQ(std::vector<uint8_t>(back.data() + kDibHeaderSize, back.data() + l.pixelOffset),
                  std::vector<uint8_t>(dib.data() + kDibHeaderSize, dib.data() + l.pixelOffset))
            << "the same table";
        EXPECT_EQ(TopDownPixels(back), TopDownPixels(dib));
      } else {
        // Pictures deeper than 8 bits come back as 24 bits, so the source is expanded to that
        // depth first to make the rows comparable byte for byte.
        PackedDib expanded;
        ASSERT_TRUE(DibTo24Bits(dib, expanded, nullptr));
        EXPECT_EQ(l.bitCount, 24);
        EXPECT_EQ(TopDownPixels(back), TopDownPixels(expanded));
      }
    }
  }
}

TEST(PngReader, EveryCutOfAFileIsRefused) {
  std::mt19937 rng(5);
  const PackedDib dib = MakeRandomPicture(rng, {"8 bits", 8, kBiRgb, {}}, 9, 7);
  std::vector<uint8_t> file;
  ASSERT_TRUE(DibEncodePng(dib, file));
  // The cuts run from no bytes at all to one byte less than the file, so they fall inside the
  // signature, chunk lengths, types, data and CRCs. The whole file is read afterwards to show that
  // the cut alone causes the refusal.
  for (size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(Refused({file.begin(), file.begin() + ptrdiff_t(size)}));
  }
  PackedDib whole;
  EXPECT_TRUE(ReadPngFile(file.data(), file.size(), whole));
}

TEST(PngReader, BrokenStructureIsRefused) {
  const std::vector<uint8_t> plte = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  const std::vector<uint8_t> rows = {0, 0, 1, 2, 0, 3, 2, 1};
  const std::vector<uint8_t> good = SmallIndexedFile();
  const std::vector<uint8_t> stream = Deflated(rows);
  // Takes its chunk by value and flips one bit in the last byte, which belongs to the CRC. Length,
  // type and data stay right, so the checksum is the only thing left to object to.
  auto crcBroken = [](std::vector<uint8_t> chunk) {
    chunk.back() ^= 1;
    return chunk;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  // Each file departs from a readable one in the point its name gives. For the sizes, a 2 x 2 grey
  // file needs 2 * (1 + 2) = 6 inflated bytes and "a row short" has 5, while a 2 x 1 file needs 3
  // and "one byte too many" has 4. In the 2-bit case 0b00011011 holds indexes 0, 1, 2, 3 against
  // two palette entries. The case of a first letter decides whether a chunk is critical: "ZZZZ"
  // is, "tEXt" is not.
  const Case cases[] = {
      {"no signature", std::vector<uint8_t>(good.begin() + 1, good.end())},
      {"CRC error in IHDR",
       File({crcBroken(Ihdr(3, 2, 8, 3)), Chunk("PLTE", plte), Idat(rows), Iend()})},
      {"CRC error in PLTE",
       File({Ihdr(3, 2, 8, 3), crcBroken(Chunk("PLTE", plte)), Idat(rows), Iend()})},
      {"CRC error in IDAT",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), crcBroken(Idat(rows)), Iend()})},
      {"CRC error in IEND",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Idat(rows), crcBroken(Iend())})},
      {"unknown critical chunk",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Chunk("ZZZZ", {1}), Idat(rows), Iend()})},
      {"chunk type not letters",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Chunk("a1cD", {}), Idat(rows), Iend()})},
      {"IHDR not first", File({Chunk("PLTE", plte), Ihdr(3, 2, 8, 3), Idat(rows), Iend()})},
      {"two IHDR",
       File({Ihdr(3, 2, 8, 3), Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Idat(rows), Iend()})},
      {"no IEND", File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Idat(rows)})},
      {"no IDAT", File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte), Iend()})},
      {"indexed without PLTE", File({Ihdr(3, 2, 8, 3), Idat(rows), Iend()})},
      {"PLTE after IDAT", File({Ihdr(3, 2, 8, 3), Idat(rows), Chunk("PLTE", plte), Iend()})},
      {"PLTE in a grey file", File({Ihdr(3, 2, 8, 0), Chunk("PLTE", plte), Idat(rows), Iend()})},
      {"PLTE not whole entries",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", {1, 2, 3, 4}), Idat(rows), Iend()})},
      {"IDAT chunks apart",
       File({Ihdr(3, 2, 8, 3), Chunk("PLTE", plte),
             Chunk("IDAT", {stream.begin(), stream.begin() + 4}), Chunk("tEXt", {'a', 0, 'b'}),
             Chunk("IDAT", {stream.begin() + 4, stream.end()}), Iend()})},
      {"palette index beyond the palette", SmallIndexedFile(4)},
      {"2-bit index beyond the palette",
       File({Ihdr(4, 1, 2, 3), Chunk("PLTE", {0, 0, 0, 9, 9, 9}), Idat({0, 0b00011011}), Iend()})},
      {"zero width", File({Ihdr(0, 2, 8, 0), Idat({0, 0}), Iend()})},
      {"zero height", File({Ihdr(2, 0, 8, 0), Idat({}), Iend()})},
      {"RGB of 4 bits", File({Ihdr(1, 1, 4, 2), Idat({0, 0}), Iend()})},
      {"grey of 3 bits", File({Ihdr(1, 1, 3, 0), Idat({0, 0}), Iend()})},
      {"colour type 5", File({Ihdr(1, 1, 8, 5), Idat({0, 0}), Iend()})},
      {"interlace method 2", File({Ihdr(1, 1, 8, 0, 2), Idat({0, 0}), Iend()})},
      {"filter type 5", File({Ihdr(2, 1, 8, 0), Idat({5, 1, 2}), Iend()})},
      {"a row short", File({Ihdr(2, 2, 8, 0), Idat({0, 1, 2, 0, 1}), Iend()})},
      {"one byte too many", File({Ihdr(2, 1, 8, 0), Idat({0, 1, 2, 7}), Iend()})},
      {"not a zlib stream", File({Ihdr(2, 1, 8, 0), Chunk("IDAT", {1, 2, 3, 4, 5, 6}), Iend()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Refused(c.file));
  }
  // The unchanged file has to be readable, or the refusals built on the same header, palette and
  // rows would prove nothing.
  PackedDib read;
  EXPECT_TRUE(ReadPngFile(good.data(), good.size(), read));
}

TEST(PngReader, AncillaryChunksAreSkippedEvenWithACrcError) {
  const std::vector<uint8_t> grey = {0, 10, 20, 0, 30, 40};
  std::vector<uint8_t> brokenText = Chunk("tEXt", {'k', 0, 'v'});
  // Changes only the last CRC byte of the text chunk. The same error in a critical chunk would
  // have the file refused.
  brokenText.back() ^= 0xFF;
  const std::vector<uint8_t> file = File(
      {Ihdr(2, 2, 8, 0), brokenText, Chunk("zzZz", {1, 2}), Idat(grey), Chunk("aaAa", {}), Iend()});
  PackedDib out;
  ASSERT_TRUE(ReadPngFile(file.data(), file.size(), out));
  // Two grey bytes per line are padded with zeros to the four-byte row of the block, hence 10, 20,
  // 0, 0.
  EXPECT_EQ(TopDownPixels(out), (std::vector<uint8_t>{10, 20, 0, 0, 30, 40, 0, 0}));
}

TEST(PngReader, PicturesBeyondTheLimitAreRefusedFromTheHeader) {
  struct Case {
    const char* name;
    uint32_t width, height;
    uint8_t depth, colorType;
  };
  // At 24 bits, 16384 x 16384 takes 49152 * 16384 bytes, or 768 MiB, but its 16-bit RGBA samples
  // inflate to (1 + 16384 * 8) * 16384 bytes, a little over 2 GiB, so the two sizes need separate
  // checks. The row of 0x7FFFFFFF pixels takes more than 6 GB, which 32-bit arithmetic would wrap.
  // PNG allows widths up to 0x7FFFFFFF, and 0x80000000 is the first beyond that.
  const Case cases[] = {
      {"block too large", 100000, 100000, 8, 2},
      {"widest possible row", 0x7FFFFFFF, 1, 8, 2},
      {"inflated data too large, block not", 16384, 16384, 16, 6},
      {"width beyond the format", 0x80000000u, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One tiny data chunk: nothing but the header could make the reader allocate.
    const std::vector<uint8_t> file =
        File({Ihdr(c.width, c.height, c.depth, c.colorType), Idat({0}), Iend()});
    PngImageInfo info;
    // Parsing inflates nothing, so a refusal at this stage comes before any pixel data is
    // unpacked. Refused then checks the same file through ReadPngFile.
    EXPECT_FALSE(ParsePngFile(file.data(), file.size(), info));
    EXPECT_TRUE(Refused(file));
  }
}

TEST(PngReader, DataThatInflatesPastTheRowsIsRefusedWhileInflating) {
  // 1 x 1 pixel, but 16 MiB of zeros behind it: a file of some 16 KB.
  const std::vector<uint8_t> bomb =
      File({Ihdr(1, 1, 8, 0), Idat(std::vector<uint8_t>(16u << 20, 0)), Iend()});
  EXPECT_LT(bomb.size(), 20000u);
  PngImageInfo info;
  // The chunks themselves are sound, so parsing succeeds. The expected size of 2 is one filter
  // byte and one grey sample, and the excess only shows once the data is inflated.
  ASSERT_TRUE(ParsePngFile(bomb.data(), bomb.size(), info));
  EXPECT_EQ(info.inflatedBytes, 2u);
  EXPECT_TRUE(Refused(bomb));
}

TEST(PngReader, EachKindOfFileTakesTheNearestDepth) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int bits;
    std::vector<uint8_t> table;   // first entries, blue-green-red-0
    std::vector<uint8_t> pixels;  // top-down rows as the block holds them
  };
  // Composing over white gives (sample * alpha + 255 * (255 - alpha)) / 255: grey 100 with alpha
  // 128 is (12800 + 32385) / 255, or 177. 16-bit samples are divided by 257 and rounded: 0x807F
  // gives 128, 0x0080 gives 0 and 0x0100 gives 1. The 2-bit indexes 0, 1, 2 become the nibbles
  // 0x01, 0x20, and four grey levels lie 85 apart. Pixels and tables are in blue, green, red
  // order, so the 8-bit RGB pixel 1, 2, 4 is expected as 4, 2, 1.
  const Case cases[] = {
      {"grey 2 bits in 4",
       File({Ihdr(3, 1, 2, 0), Idat({0, 0b00011011}), Iend()}),
       4,
       {0, 0, 0, 0, 85, 85, 85, 0, 170, 170, 170, 0, 255, 255, 255, 0},
       {0x01, 0x20, 0, 0}},
      {"grey 2 bits, tRNS makes level 1 white",
       File({Ihdr(1, 1, 2, 0), Chunk("tRNS", {0, 1}), Idat({0, 0}), Iend()}),
       4,
       {0, 0, 0, 0, 255, 255, 255, 0},
       {0, 0, 0, 0}},
      {"grey 16 bits rounded",
       File({Ihdr(2, 1, 16, 0), Idat({0, 0x80, 0x7F, 0x80, 0x80}), Iend()}),
       8,
       {0, 0, 0, 0, 1, 1, 1, 0},
       {128, 128, 0, 0}},
      {"grey with alpha over white",
       File({Ihdr(2, 1, 8, 4), Idat({0, 0, 0, 100, 128}), Iend()}),
       8,
       {},
       {255, 177, 0, 0}},
      {"RGB 16 bits",
       File({Ihdr(1, 1, 16, 2), Idat({0, 0xFF, 0xFF, 0x00, 0x80, 0x01, 0x00}), Iend()}),
       24,
       {},
       {1, 0, 255, 0}},
      {"RGB with alpha over white",
       File({Ihdr(1, 1, 8, 6), Idat({0, 200, 100, 0, 128}), Iend()}),
       24,
       {},
       {127, 177, 227, 0}},
      {"RGB, tRNS colour becomes white",
       File({Ihdr(2, 1, 8, 2), Chunk("tRNS", {0, 1, 0, 2, 0, 3}), Idat({0, 1, 2, 3, 1, 2, 4}),
             Iend()}),
       24,
       {},
       {255, 255, 255, 4, 2, 1, 0, 0}},
      {"indexed 2 bits in 4, tRNS in the table",
       File({Ihdr(2, 1, 2, 3), Chunk("PLTE", {255, 0, 0, 0, 0, 255}), Chunk("tRNS", {0, 128}),
             Idat({0, 0b00010000}), Iend()}),
       4,
       {255, 255, 255, 0, 255, 127, 127, 0},
       {0x01, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib out;
    ASSERT_TRUE(ReadPngFile(c.file.data(), c.file.size(), out));
    DibLayout l;
    ASSERT_TRUE(DibLayoutOf(out, l));
    EXPECT_EQ(l.bitCount, c.bits);
    // An empty table means the case doesn't check it. Otherwise only the entries listed are
    // compared, not the rest of the table.
    if (!c.table.empty()) {
      EXPECT_EQ(std::vector<uint8_t>(out.data() + kDibHeaderSize,
                                     out.data() + kDibHeaderSize + c.table.size()),
                c.table);
    }
    EXPECT_EQ(TopDownPixels(out), c.pixels);
  }
}

TEST(PngReader, InterlacedFilesReadLikePlainOnes) {
  // Adam7 on sizes that leave some passes empty and others one pixel wide.
  std::mt19937 rng(17);
  // A width of 1 leaves the passes that start at column 1, 2 or 4 empty, and a width of 5 gives
  // the second pass a single column. The odd widths also need padding at the end of the block's
  // rows.
  for (uint32_t w : {1u, 2u, 3u, 5u, 8u, 9u, 13u}) {
    for (uint32_t h : {1u, 2u, 7u, 10u}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      std::vector<uint8_t> grey(size_t{w} * h);
      for (auto& v : grey) v = uint8_t(rng());
      std::vector<uint8_t> plain;
      for (uint32_t y = 0; y < h; ++y) {
        plain.push_back(0);
        plain.insert(plain.end(), grey.begin() + ptrdiff_t(y * w),
                     grey.begin() + ptrdiff_t((y + 1) * w));
      }
      std::vector<uint8_t> interlaced;
      // The seven Adam7 passes as first column, first row, column step and row step. Their order
      // is the order of the data in the file, so it can't be changed.
      const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
      for (const auto& p : passes) {
        // A pass without pixels adds nothing to the data, not even filter bytes. A 1 x 1 picture
        // therefore has two bytes, both from the first pass.
        if (w <= p[0] || h <= p[1]) continue;
        for (uint32_t y = p[1]; y < h; y += p[3]) {
          interlaced.push_back(0);
          for (uint32_t x = p[0]; x < w; x += p[2]) interlaced.push_back(grey[y * w + x]);
        }
      }
      const auto a = File({Ihdr(w, h, 8, 0), Idat(plain), Iend()});
      const auto b = File({Ihdr(w, h, 8, 0, 1), Idat(interlaced), Iend()});
      PackedDib fromPlain, fromInterlaced;
      ASSERT_TRUE(ReadPngFile(a.data(), a.size(), fromPlain));
      ASSERT_TRUE(ReadPngFile(b.data(), b.size(), fromInterlaced));
      EXPECT_EQ(PixelBytes(fromInterlaced), PixelBytes(fromPlain));
    }
  }
}

namespace {

// Picks whichever of left, above and upper left is nearest to a + b - c. The order of the
// comparisons settles ties and is part of the format: a = 12, b = 6, c = 10 gives p = 8 with
// distances 4, 2, 2, and b wins over c. The sums are made in int because p runs from -255 to 510.
uint8_t PaethOf(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

// The filter bytes of `rows` (each `bytes` long, top first), row y filtered with types[y]:
// the encoder's side of the format, written out plainly.
std::vector<uint8_t> Filtered(const std::vector<std::vector<uint8_t>>& rows,
                              const std::vector<uint8_t>& types, size_t bpp) {
  std::vector<uint8_t> out;
  // The format treats the line above the first as zeros. Its length comes from the first row, so
  // the rows must be equally long, and types needs an entry for each of them.
  std::vector<uint8_t> zero(rows.empty() ? 0 : rows[0].size(), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    const std::vector<uint8_t>& row = rows[y];
    const std::vector<uint8_t>& up = y == 0 ? zero : rows[y - 1];
    out.push_back(types[y]);
    for (size_t i = 0; i < row.size(); ++i) {
      // The left neighbour is the same byte of the previous pixel, bpp bytes back, and counts as
      // zero within the first pixel. Predictions use the unfiltered rows, since those are what a
      // decoder has restored by then.
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = up[i];
      const int c = i >= bpp ? up[i - bpp] : 0;
      int predicted = 0;
      switch (types[y]) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = PaethOf(a, b, c); break;
        default: predicted = 0; break;
      }
      // The difference wraps modulo 256: a byte of 5 predicted as 10 is stored as 251, and adding
      // 10 back gives 5 again.
      out.push_back(uint8_t(row[i] - predicted));
    }
  }
  return out;
}

}  // namespace

TEST(PngReader, EveryFilterOnEveryPixelSizeReadsBack) {
  // Grey 8 and 16 bits, RGB 8 and 16 bits, RGBA 8 and 16 bits with the alpha opaque: pixels of
  // 1, 2, 3, 6, 4 and 8 bytes, each read to a value worked out here.
  struct Kind {
    const char* name;
    uint8_t colorType, depth;
    size_t bpp;
  };
  const Kind kinds[] = {{"grey 8", 0, 8, 1},  {"grey 16", 0, 16, 2}, {"RGB 8", 2, 8, 3},
                        {"RGB 16", 2, 16, 6}, {"RGBA 8", 6, 8, 4},   {"RGBA 16", 6, 16, 8}};
  std::mt19937 rng(30);
  for (const Kind& k : kinds) {
    for (const uint32_t width : {1u, 2u, 5u, 6u, 37u}) {
      SCOPED_TRACE(std::string(k.name) + " width " + std::to_string(width));
      // Each filter after each, and rows of extremes as well as random ones (Paeth ties).
      const std::vector<uint8_t> types = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 4, 1, 3, 0, 3, 3, 4};
      // For 16-bit RGBA this is 8 / 2 = 4 channels, so the alpha sample starts at byte 3 * 2 = 6
      // of the pixel. Both its bytes are set to 255 below, before filtering, as the filters work
      // on the final samples.
      const size_t channels = k.bpp / (k.depth / 8);
      std::vector<std::vector<uint8_t>> rows;
      for (size_t y = 0; y < types.size(); ++y) {
        std::vector<uint8_t> row(size_t{width} * k.bpp);
        for (size_t i = 0; i < row.size(); ++i) {
          row[i] = y % 4 == 3 ? uint8_t(rng() % 2 ? 255 : 0) : uint8_t(rng());
        }
        if (k.colorType == 6) {  // opaque: the colours are the samples themselves
          for (size_t x = 0; x < width; ++x) {
            for (size_t b = 0; b < k.depth / 8; ++b)
              row[x * k.bpp + (channels - 1) * k.depth / 8 + b] = 255;
          }
        }
        rows.push_back(row);
      }
      const std::vector<uint8_t> file =
          File({Ihdr(width, uint32_t(types.size()), k.depth, k.colorType),
                Idat(Filtered(rows, types, k.bpp)), Iend()});
      PackedDib block;
      ASSERT_TRUE(ReadPngFile(file.data(), file.size(), block));
      DibLayout l;
      ASSERT_TRUE(DibLayoutOf(block, l));
      for (uint32_t y = 0; y < l.height; ++y) {
        const uint8_t* out = block.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
        for (uint32_t x = 0; x < width; ++x) {
          // The rows kept here have no filter byte, so pixel x starts at x * bpp without an offset
          // of one.
          const uint8_t* in = &rows[y][x * k.bpp];
          // The top byte of a 16-bit sample, rounded by the low byte as the reader rounds.
          auto sample = [&](size_t c) -> int {
            if (k.depth == 8) return in[c];
            const uint32_t v = uint32_t{in[2 * c]} << 8 | in[2 * c + 1];
            // Adding 32767 before dividing rounds to the nearest value: 0x0080 gives 0 and 0x0081
            // gives 1, although both have a top byte of 0. The largest sum, 65535 * 255 + 32767,
            // fits easily in 32 bits.
            return int((v * 255 + 32767) / 65535);
          };
          if (k.colorType == 0) {
            // The block holds table indexes for grey files. With a table of 256 greys in order,
            // the index is the grey value itself.
            ASSERT_EQ(int(out[x]), sample(0)) << x << "," << y;
          } else {
            ASSERT_EQ(int(out[3 * x + 2]), sample(0)) << x << "," << y;
            ASSERT_EQ(int(out[3 * x + 1]), sample(1)) << x << "," << y;
            ASSERT_EQ(int(out[3 * x]), sample(2)) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(PngReader, PicturesOfManyChunksReadBackAndABreakInAnyChunkIsRefused) {
  // 700 x 1500 RGB: rows of 2101 bytes, inflated in chunks of about 256 KiB, so more than ten
  // chunks, inflated and un-filtered side by side.
  constexpr uint32_t kWidth = 700, kHeight = 1500;
  std::mt19937 rng(31);
  std::vector<std::vector<uint8_t>> rows;
  std::vector<uint8_t> types;
  for (uint32_t y = 0; y < kHeight; ++y) {
    std::vector<uint8_t> row(kWidth * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i / 5 + y + (rng() % 4));
    rows.push_back(row);
    // The five filters take turns, so rows that depend on the line above occur throughout the
    // picture, wherever the boundary of a chunk falls.
    types.push_back(uint8_t(y % 5));
  }
  const std::vector<uint8_t> filtered = Filtered(rows, types, 3);
  {
    const std::vector<uint8_t> file = File({Ihdr(kWidth, kHeight, 8, 2), Idat(filtered), Iend()});
    PackedDib block;
    ASSERT_TRUE(ReadPngFile(file.data(), file.size(), block));
    DibLayout l;
    ASSERT_TRUE(DibLayoutOf(block, l));
    for (uint32_t y = 0; y < kHeight; ++y) {
      const uint8_t* out = block.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes;
      for (uint32_t x = 0; x < kWidth; ++x) {
        ASSERT_EQ(out[3 * x], rows[y][3 * x + 2]) << x << "," << y;
        ASSERT_EQ(out[3 * x + 1], rows[y][3 * x + 1]) << x << "," << y;
        ASSERT_EQ(out[3 * x + 2], rows[y][3 * x]) << x << "," << y;
      }
    }
  }
  // One filter byte and 2100 sample bytes, so row r starts at r * 2101. Row 130 starts at 273130,
  // past the first 256 KiB, and the other rows put the break at the start, in the middle and in
  // the last row.
  const size_t stride = kWidth * 3 + 1;
  for (const uint32_t badRow : {0u, 1u, 130u, 700u, kHeight - 1}) {
    SCOPED_TRACE("row " + std::to_string(badRow));
    std::vector<uint8_t> badFilter = filtered;
    // Deflated anew, the stream is intact and has the right length, so only this filter byte can
    // give the file away.
    badFilter[badRow * stride] = 5;  // no such filter
    EXPECT_TRUE(Refused(File({Ihdr(kWidth, kHeight, 8, 2), Idat(badFilter), Iend()})));
    // The data ends inside that row.
    const std::vector<uint8_t> cut(filtered.begin(),
                                   filtered.begin() + ptrdiff_t(badRow * stride + 7));
    EXPECT_TRUE(Refused(File({Ihdr(kWidth, kHeight, 8, 2), Idat(cut), Iend()})));
  }
}
