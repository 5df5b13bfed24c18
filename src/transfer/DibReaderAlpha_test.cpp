// Transparency of clipboard bitmaps: CF_DIBV5 alpha composed over white as a PNG's is, and every
// bitmap without usable alpha read as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/Bytes.h"
#include "transfer/AlphaOverWhite.h"
#include "transfer/DibReader.h"
#include "transfer/PngReader.h"
#include "transfer/PngTestFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBiAlphaBitfields = 6;

// One pixel as red, green, blue, alpha.
struct Rgba {
  uint8_t r, g, b, a;
};

// Where the four channels of a 32-bit pixel sit, and how the header says so.
struct PixelForm {
  const char* name;
  uint32_t headerSize;   // 40 (BI_ALPHABITFIELDS, masks after it), 56, 108 or 124
  uint32_t compression;  // kBiRgb, kBiBitfields or BI_ALPHABITFIELDS
  uint32_t masks[4];     // red, green, blue, alpha
};

const PixelForm kBgra{
    "BGRA in a V5 header", 124, kBiBitfields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};

uint32_t ShiftOf(uint32_t mask) {
  uint32_t shift = 0;
  while (shift < 32 && ((mask >> shift) & 1) == 0) ++shift;
  return shift;
}

// The pixels as a CF_DIBV5 block of `form`, rows from the top when `topDown`.
Bytes DibV5Of(const PixelForm& form, int32_t width, const std::vector<Rgba>& pixels,
              bool topDown = false) {
  const auto height = static_cast<int32_t>(pixels.size() / size_t(width));
  Bytes header(form.headerSize, 0);
  DibHeader h;
  h.width = width;
  h.height = topDown ? -height : height;
  h.bitCount = 32;
  h.compression = form.compression;
  WriteDibHeader(header.data(), h);
  StoreU32(header.data(), form.headerSize);
  Bytes masks(16);
  for (int i = 0; i < 4; ++i) StoreU32(masks.data() + 4 * i, form.masks[i]);
  if (form.headerSize == 40) {
    header.insert(header.end(), masks.begin(), masks.end());
  } else {
    // Inside the header, as far as it reaches; a BI_RGB header still names its alpha mask.
    const size_t inside = std::min<size_t>(16, form.headerSize - 40);
    std::copy(masks.begin(), masks.begin() + ptrdiff_t(inside), header.begin() + 40);
  }
  Bytes out = header;
  for (int32_t row = 0; row < height; ++row) {
    const int32_t line = topDown ? row : height - 1 - row;
    for (int32_t x = 0; x < width; ++x) {
      const Rgba& p = pixels[size_t(line) * size_t(width) + size_t(x)];
      const uint8_t samples[4] = {p.r, p.g, p.b, p.a};
      uint32_t value = 0;
      for (int i = 0; i < 4; ++i) {
        if (form.masks[i] != 0) value |= uint32_t{samples[i]} << ShiftOf(form.masks[i]);
      }
      const size_t at = out.size();
      out.resize(at + 4);
      StoreU32(out.data() + at, value);
    }
  }
  return out;
}

// The same pixels as an 8-bit RGBA PNG file.
Bytes RgbaPngOf(int32_t width, const std::vector<Rgba>& pixels) {
  Bytes raw;
  const size_t height = pixels.size() / size_t(width);
  for (size_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int32_t x = 0; x < width; ++x) {
      const Rgba& p = pixels[y * size_t(width) + size_t(x)];
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return png_test::File({png_test::Ihdr(uint32_t(width), uint32_t(height), 8, 6),
                         png_test::Idat(raw), png_test::Iend()});
}

// Pixel (x, y) of a 24-bit block, y counted from the top line, as blue, green, red.
std::array<uint8_t, 3> Bgr(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout l;
  if (!DibLayoutOf(dib, l) || l.bitCount != 24) return {};
  const uint8_t* p = dib.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes + 3 * size_t{x};
  return {p[0], p[1], p[2]};
}

// A straight picture: a dark logo colour fading out at its edge, white kept under a fully
// transparent pixel (colour above alpha, which premultiplied data never has), opaque pixels.
const std::vector<Rgba> kStraightPixels = {
    {20, 40, 60, 255},  {20, 40, 60, 200}, {20, 40, 60, 30}, {255, 255, 255, 0},
    {200, 10, 90, 128}, {0, 0, 0, 0},      {90, 180, 45, 1}, {0, 0, 0, 255},
};
constexpr int32_t kStraightWidth = 4;

// A premultiplied picture: no channel above its alpha anywhere.
const std::vector<Rgba> kPremultipliedPixels = {
    {128, 0, 64, 128}, {0, 0, 0, 0},  {10, 20, 30, 30}, {255, 0, 128, 255},
    {1, 1, 1, 1},      {0, 0, 0, 90}, {50, 50, 50, 50}, {200, 100, 0, 220},
};

}  // namespace

TEST(AlphaOverWhite, ComposesStraightAndPremultipliedPixels) {
  struct Case {
    Rgba in;
    AlphaForm form;
    std::array<uint8_t, 3> bgr;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, AlphaForm::kStraight, {255, 255, 255}},
      {{12, 34, 56, 255}, AlphaForm::kStraight, {56, 34, 12}},
      // 255 x 127 / 255 + 0 = 127.5 rounds up: half of white.
      {{0, 0, 0, 128}, AlphaForm::kStraight, {127, 127, 127}},
      {{0, 0, 0, 0}, AlphaForm::kPremultiplied, {255, 255, 255}},
      {{12, 34, 56, 255}, AlphaForm::kPremultiplied, {56, 34, 12}},
      // Half-transparent full red, premultiplied to 128: red 128 + 127 of white.
      {{128, 0, 0, 128}, AlphaForm::kPremultiplied, {127, 127, 255}},
      // A channel above its alpha is no premultiplied value: it stops at white.
      {{200, 0, 0, 100}, AlphaForm::kPremultiplied, {155, 155, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << "," << int(c.in.a));
    const uint8_t rgba[4] = {c.in.r, c.in.g, c.in.b, c.in.a};
    uint8_t out[4] = {0, 0, 0, 0xEE};
    ComposeRgbaOverWhite(rgba, 1, c.form, out, 3);
    EXPECT_EQ((std::array<uint8_t, 3>{out[0], out[1], out[2]}), c.bgr);
    EXPECT_EQ(out[3], 0xEE) << "writes three bytes a pixel";
  }
}

TEST(ReadClipboardDibV5, StraightAlphaIsComposedOverWhiteAsAPngOfTheSamePixels) {
  const Bytes png = RgbaPngOf(kStraightWidth, kStraightPixels);
  PackedDib fromPng;
  ASSERT_TRUE(ReadPngFile(png.data(), png.size(), fromPng));
  const PixelForm forms[] = {
      kBgra,
      {"BI_RGB with the alpha mask named",
       124,
       kBiRgb,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      {"RGBA byte order", 124, kBiBitfields, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
      {"alpha in the low byte",
       124,
       kBiBitfields,
       {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"a V4 header", 108, kBiBitfields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      {"a 56-byte header", 56, kBiBitfields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      {"BI_ALPHABITFIELDS after a 40-byte header",
       40,
       kBiAlphaBitfields,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
  };
  const uint32_t height = uint32_t(kStraightPixels.size() / kStraightWidth);
  for (const PixelForm& form : forms) {
    for (const bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << form.name << (topDown ? ", top-down" : ", bottom-up"));
      const Bytes block = DibV5Of(form, kStraightWidth, kStraightPixels, topDown);
      PackedDib out;
      ASSERT_TRUE(ReadClipboardDibV5(block.data(), block.size(), out));
      const DibHeader h = ReadDibHeader(out.data());
      EXPECT_EQ(h.bitCount, 24);
      EXPECT_EQ(h.compression, kBiRgb);
      EXPECT_EQ(h.height < 0, topDown) << "rows stay in the source's order";
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < uint32_t(kStraightWidth); ++x) {
          EXPECT_EQ(Bgr(out, x, y), Bgr(fromPng, x, y)) << x << "," << y;
        }
      }
    }
  }
}

TEST(ReadClipboardDibV5, ColoursNoHigherThanAlphaAnywhereAreTakenAsPremultiplied) {
  struct Case {
    const char* name;
    std::vector<Rgba> pixels;
    AlphaForm expected;
  };
  std::vector<Rgba> oneAbove = kPremultipliedPixels;
  oneAbove[5].b = 91;  // a single channel one above its alpha of 90
  const Case cases[] = {
      {"premultiplied throughout", kPremultipliedPixels, AlphaForm::kPremultiplied},
      {"one channel above its alpha", oneAbove, AlphaForm::kStraight},
      {"straight", kStraightPixels, AlphaForm::kStraight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes block = DibV5Of(kBgra, kStraightWidth, c.pixels);
    PackedDib out;
    ASSERT_TRUE(ReadClipboardDibV5(block.data(), block.size(), out));
    for (size_t i = 0; i < c.pixels.size(); ++i) {
      const Rgba& p = c.pixels[i];
      const uint8_t rgba[4] = {p.r, p.g, p.b, p.a};
      std::array<uint8_t, 3> expected{};
      ComposeRgbaOverWhite(rgba, 1, c.expected, expected.data(), 3);
      EXPECT_EQ(Bgr(out, uint32_t(i % kStraightWidth), uint32_t(i / kStraightWidth)), expected)
          << "pixel " << i;
    }
  }
}

// Alpha that is absent, empty or unusable leaves the picture as a CF_DIB reads it: 32 bits,
// opaque, the same block byte for byte.
TEST(ReadClipboardDibV5, BitmapsWithoutUsableAlphaReadAsACfDib) {
  std::vector<Rgba> emptyAlpha = kStraightPixels;
  for (Rgba& p : emptyAlpha) p.a = 0;
  struct Case {
    const char* name;
    PixelForm form;
    std::vector<Rgba> pixels;
  };
  const Case cases[] = {
      {"alpha zero throughout", kBgra, emptyAlpha},
      {"no alpha mask", {"", 124, kBiBitfields, {0xFF0000, 0xFF00, 0xFF, 0}}, kStraightPixels},
      {"a 52-byte header has no alpha mask",
       {"", 52, kBiBitfields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       kStraightPixels},
      {"alpha mask over a colour channel",
       {"", 124, kBiBitfields, {0xFF0000, 0xFF00, 0xFF, 0xFF00FF00}},
       kStraightPixels},
      {"alpha mask in two runs",
       {"", 124, kBiBitfields, {0x3F0000, 0x3F00, 0x3F, 0xC0C00000}},
       kStraightPixels},
      {"BI_RGB alpha mask over the colours",
       {"", 124, kBiRgb, {0x3F0000, 0x3F00, 0x3F, 0x00FF0000}},
       kStraightPixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes block = DibV5Of(c.form, kStraightWidth, c.pixels);
    PackedDib asV5, asDib;
    ASSERT_TRUE(ReadClipboardDibV5(block.data(), block.size(), asV5));
    ASSERT_TRUE(ReadExternalDib(block.data(), block.size(), asDib));
    EXPECT_EQ(ReadDibHeader(asV5.data()).bitCount, 32);
    ASSERT_EQ(asV5.size(), asDib.size());
    EXPECT_EQ(std::memcmp(asV5.data(), asDib.data(), asDib.size()), 0);
  }

  // A CF_DIB keeps its alpha bytes out of the picture, whatever its header says of them.
  const Bytes withAlpha = DibV5Of(kBgra, kStraightWidth, kStraightPixels);
  PackedDib asDib;
  ASSERT_TRUE(ReadExternalDib(withAlpha.data(), withAlpha.size(), asDib));
  EXPECT_EQ(ReadDibHeader(asDib.data()).bitCount, 32);
}

TEST(ReadClipboardDibV5, HostileBlocksAreRefusedWithoutReadingPastTheirEnd) {
  const PackedDib untouched;
  struct Case {
    const char* name;
    Bytes block;
  };
  std::vector<Case> cases;
  const Bytes whole = DibV5Of(kBgra, kStraightWidth, kStraightPixels);
  // Each cut is copied into a block of exactly its length, so a read past it is caught by the
  // address sanitizer.
  for (size_t length = 0; length < whole.size(); ++length) {
    cases.push_back({"cut", Bytes(whole.begin(), whole.begin() + ptrdiff_t(length))});
  }
  const Bytes fourMasks = DibV5Of({"", 40, kBiAlphaBitfields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                                  kStraightWidth, kStraightPixels);
  cases.push_back({"cut inside the fourth mask", Bytes(fourMasks.begin(), fourMasks.begin() + 54)});
  Bytes huge = whole;
  StoreU32(huge.data() + 4, 0x7FFFFFFF);  // a width whose rows cannot exist
  cases.push_back({"huge width", huge});
  Bytes tall = whole;
  StoreU32(tall.data() + 8, 0x40000000);  // claims far more rows than the block holds
  cases.push_back({"more rows than given", tall});
  Bytes sideways = whole;
  StoreU32(sideways.data() + 4, 0);
  cases.push_back({"zero width", sideways});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " of " << c.block.size() << " bytes");
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.block.size() + (c.block.empty() ? 1 : 0)]);
    std::copy(c.block.begin(), c.block.end(), exact.get());
    PackedDib out;
    EXPECT_FALSE(ReadClipboardDibV5(exact.get(), c.block.size(), out));
    EXPECT_EQ(out.size(), untouched.size());
  }
}
