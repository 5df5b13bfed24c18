/*
 * Checks that pictures reach the same pixels whichever way they come in: as a block, as a PNG or
 * as a BMP, stored top or bottom row first. Blocks are built in memory, encoded by the program's
 * own encoders and decoded again, then held against computed pixels or against the block's own
 * reading. The last test feeds damaged bytes and expects an emptied picture.
 */
#include "report/ComparedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "image/PngEncode.h"
#include "image/RandomPictures.h"

namespace {

// A 24-bit picture whose every pixel tells where it is: red x, green y, blue both.
PackedDib PositionPicture(int32_t width, int32_t height, bool topDown) {
  DibHeader header;
  header.width = width;
  // A negative height is how a DIB header marks rows stored top first.
  header.height = topDown ? -height : height;
  header.bitCount = 24;
  PackedDib block;
  DibLayout layout;
  if (!DibAllocate(header, nullptr, block, layout, true)) return block;
  for (uint32_t y = 0; y < layout.height; ++y) {
    uint8_t* row = block.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      row[3 * x] = uint8_t(x + y);
      row[3 * x + 1] = uint8_t(y);
      row[3 * x + 2] = uint8_t(x);
    }
  }
  return block;
}

// The pixel (6, 4) is red 6, green 4, blue 10, so 0x0006040A; the casts wrap at 256 just as the
// stored bytes do.
uint32_t PositionPixel(int32_t x, int32_t y) {
  return uint32_t(uint8_t(x)) << 16 | uint32_t(uint8_t(y)) << 8 | uint8_t(x + y);
}

std::vector<uint8_t> Png(const PackedDib& block) {
  std::vector<uint8_t> file;
  EXPECT_TRUE(DibEncodePng(block, file));
  return file;
}

std::vector<uint8_t> Bmp(const PackedDib& block) {
  std::vector<uint8_t> file;
  EXPECT_TRUE(DibEncodeBmpFile(block, file));
  return file;
}

}  // namespace

TEST(ComparedPicture, FilesOfEitherFormatAndRowOrderGiveTheTopRowFirstAsRgb) {
  for (const bool topDown : {false, true}) {
    // Seven pixels take 21 bytes and the row 24, so a reader that ignores the padding drifts from
    // the second row on.
    const PackedDib block = PositionPicture(7, 5, topDown);
    for (const auto& [format, file] :
         {std::pair{"PNG", Png(block)}, std::pair{"BMP", Bmp(block)}}) {
      SCOPED_TRACE(std::string(format) + (topDown ? ", top-down" : ", bottom-up"));
      ComparedPicture picture;
      ASSERT_TRUE(DecodeComparedPicture(file, picture));
      ASSERT_EQ(picture.width, 7);
      ASSERT_EQ(picture.height, 5);
      ASSERT_EQ(picture.pixels.size(), 35u);
      for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x)
          EXPECT_EQ(picture.At(x, y), PositionPixel(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(ComparedPicture, EveryDepthReadsTheSameFromItsBlockItsPngAndItsBmp) {
  // The fixed seed starts the generator in the same state on each run.
  std::mt19937 rng(27);
  for (const PictureFormat& format : AllPictureFormats()) {
    // Masks the BMP format cannot describe (gaps, a missing channel) have no BMP file.
    if (std::string_view(format.name).find("gaps") != std::string_view::npos ||
        std::string_view(format.name).find("no blue") != std::string_view::npos) {
      continue;
    }
    SCOPED_TRACE(format.name);
    const PackedDib block = MakeRandomPicture(rng, format, 9, 4);
    ComparedPicture fromBlock, fromPng, fromBmp;
    ASSERT_TRUE(ComparedPictureFromDib(block, fromBlock));
    ASSERT_TRUE(DecodeComparedPicture(Png(block), fromPng));
    ASSERT_TRUE(DecodeComparedPicture(Bmp(block), fromBmp));
    EXPECT_EQ(fromPng.pixels, fromBlock.pixels);
    EXPECT_EQ(fromBmp.pixels, fromBlock.pixels);
    for (const uint32_t pixel : fromBlock.pixels) ASSERT_EQ(pixel >> 24, 0u);
  }
}

TEST(ComparedPicture, BytesNoReaderTakesAreRefusedAndLeaveNothing) {
  const std::vector<uint8_t> png = Png(PositionPicture(4, 4, false));
  const std::vector<uint8_t> bmp = Bmp(PositionPicture(4, 4, false));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Half a PNG still has its signature and so goes to the PNG reader, as do the eight signature
  // bytes alone. Thirty bytes of a BMP hold the 14-byte file header but end inside the info
  // header.
  const Case cases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"a BMP cut short", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30)},
      {"the PNG signature alone", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so the empty picture checked below must come from the call itself.
    ComparedPicture picture{3, 3, std::vector<uint32_t>(9, 1)};
    EXPECT_FALSE(DecodeComparedPicture(c.bytes, picture));
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
  }
}
