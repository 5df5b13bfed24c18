#include "cursor/IconFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/Bytes.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Both renderings of a wholly transparent image.
struct Renderings {
  IconRendering onWhite;
  IconRendering onBlack;
  Renderings() {
    onWhite.fill(kWhite);
    onBlack.fill(kBlack);
  }
  void Set(size_t x, size_t y, uint32_t overWhite, uint32_t overBlack) {
    onWhite[y * 32 + x] = overWhite;
    onBlack[y * 32 + x] = overBlack;
  }
  void SetOpaque(size_t x, size_t y, uint32_t colour) { Set(x, y, colour, colour); }
};

// Reads the file the way the platform's icon loader does: rows bottom first, the left pixel
// in the high nibble, the leftmost mask bit in bit 7.
int ColourIndexAt(const IconFrameFile& file, size_t x, size_t y) {
  const uint8_t byte = file[126 + (31 - y) * 16 + x / 2];
  return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}
int MaskBitAt(const IconFrameFile& file, size_t x, size_t y) {
  return (file[638 + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1;
}
uint32_t TableEntry(const IconFrameFile& file, int index) {
  return LoadU32(file.data() + 62 + 4 * size_t(index));
}

}  // namespace

TEST(IconFrame, DirectoryAndHeaderCarryTheFixedValues) {
  const Renderings transparent;
  const IconFrameFile file = BuildIconFrameFile(transparent.onWhite, transparent.onBlack);
  struct Field {
    size_t offset;
    int size;
    uint32_t value;
  };
  const Field fields[] = {
      {0, 2, 0},   {2, 2, 1},   {4, 2, 1},   {6, 1, 32},  {7, 1, 32},   {8, 1, 16},
      {9, 1, 0},   {10, 2, 0},  {12, 2, 0},  {14, 4, 744}, {18, 4, 22}, {22, 4, 40},
      {26, 4, 32}, {30, 4, 64}, {34, 2, 1},  {36, 2, 4},  {38, 4, 0},   {42, 4, 640},
      {46, 4, 0},  {50, 4, 0},  {54, 4, 0},  {58, 4, 0},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(testing::Message() << "offset " << f.offset);
    const uint32_t actual = f.size == 1   ? file[f.offset]
                            : f.size == 2 ? LoadU16(file.data() + f.offset)
                                          : LoadU32(file.data() + f.offset);
    EXPECT_EQ(actual, f.value);
  }
  // Nothing opaque: an empty table, every index 15, every mask bit set.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 62, file.begin() + 126),
            std::vector<uint8_t>(64, 0));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 126, file.begin() + 638),
            std::vector<uint8_t>(512, 0xFF));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 638, file.end()),
            std::vector<uint8_t>(128, 0xFF));
}

TEST(IconFrame, TwoColourArrowTakesItsColoursFromTheBottomUp) {
  // A black-edged white arrow in the top-left corner; its lowest pixel is white, so white
  // comes first in the table although black fills the top rows.
  const std::vector<std::string> arrow = {
      "B",    "BB",     "BWB",    "BWWB",   "BWWWB", "BWWWWB",
      "BWWBBB", "BWB",  "BB",     ".W",
  };
  Renderings r;
  for (size_t y = 0; y < arrow.size(); ++y) {
    for (size_t x = 0; x < arrow[y].size(); ++x) {
      if (arrow[y][x] != '.') r.SetOpaque(x, y, arrow[y][x] == 'W' ? kWhite : kBlack);
    }
  }
  const IconFrameFile file = BuildIconFrameFile(r.onWhite, r.onBlack);

  EXPECT_EQ(TableEntry(file, 0), 0x00FFFFFFu);
  EXPECT_EQ(TableEntry(file, 1), 0x00000000u);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(TableEntry(file, i), 0u) << "entry " << i;

  for (size_t y = 0; y < 32; ++y) {
    for (size_t x = 0; x < 32; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const char kind = y < arrow.size() && x < arrow[y].size() ? arrow[y][x] : '.';
      EXPECT_EQ(ColourIndexAt(file, x, y), kind == 'W' ? 0 : kind == 'B' ? 1 : 15);
      EXPECT_EQ(MaskBitAt(file, x, y), kind == '.' ? 1 : 0);
    }
  }
  // The top row: "B" then transparent pixels, in the last row of the file.
  EXPECT_EQ(file[126 + 31 * 16], 0x1F);
  EXPECT_EQ(file[638 + 31 * 4], 0x7F);
  // The lowest arrow row ".W": transparent, then white (index 0).
  EXPECT_EQ(file[126 + 22 * 16], 0xF0);
  EXPECT_EQ(file[638 + 22 * 4], 0xBF);
}

TEST(IconFrame, ColoursBeyondFifteenTakeIndexZeroAndTransparencyKeepsBlack) {
  Renderings r;
  // Twenty colours along the bottom row, then the sixth and the eighteenth again above.
  for (uint32_t n = 0; n < 20; ++n) r.SetOpaque(n, 31, 0x010101 * (n + 1));
  r.SetOpaque(0, 30, 0x060606);
  r.SetOpaque(1, 30, 0x121212);
  const IconFrameFile file = BuildIconFrameFile(r.onWhite, r.onBlack);

  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(TableEntry(file, i), 0x010101u * uint32_t(i + 1)) << "entry " << i;
  }
  // The entry of the transparent pixels: black leaves the background as it is.
  EXPECT_EQ(TableEntry(file, 15), 0u);
  for (size_t x = 0; x < 20; ++x) {
    EXPECT_EQ(ColourIndexAt(file, x, 31), x < 15 ? int(x) : 0) << "column " << x;
    EXPECT_EQ(MaskBitAt(file, x, 31), 0) << "column " << x;
  }
  EXPECT_EQ(ColourIndexAt(file, 0, 30), 5);
  EXPECT_EQ(ColourIndexAt(file, 1, 30), 0);
  EXPECT_EQ(ColourIndexAt(file, 20, 31), 15);
  EXPECT_EQ(MaskBitAt(file, 20, 31), 1);
}

TEST(IconFrame, EachKindOfPixelBecomesOpaqueOrTransparent) {
  struct Case {
    const char* name;
    uint32_t overWhite;
    uint32_t overBlack;
    bool transparent;
    uint32_t tableColour;  // the entry (blue, green, red, 0) of an opaque pixel
  };
  const Case cases[] = {
      {"screen shows through", kWhite, kBlack, true, 0},
      {"opaque white", kWhite, kWhite, false, 0x00FFFFFF},
      {"opaque black", kBlack, kBlack, false, 0},
      {"inverting pixel becomes black", kBlack, kWhite, false, 0},
      {"partly transparent takes its colour over white", 0x8080FF, 0x000040, false, 0x00FF8080},
      {"opaque red", 0x0000FF, 0x0000FF, false, 0x00FF0000},
      {"top byte ignored", 0xFF000000 | kWhite, 0x01000000, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderings r;
    r.Set(5, 12, c.overWhite, c.overBlack);
    const IconFrameFile file = BuildIconFrameFile(r.onWhite, r.onBlack);
    EXPECT_EQ(MaskBitAt(file, 5, 12), c.transparent ? 1 : 0);
    EXPECT_EQ(ColourIndexAt(file, 5, 12), c.transparent ? 15 : 0);
    EXPECT_EQ(TableEntry(file, 0), c.tableColour);
    EXPECT_EQ(MaskBitAt(file, 4, 12), 1);
    EXPECT_EQ(ColourIndexAt(file, 4, 12), 15);
  }
}

TEST(IconFrame, ImageIsTheFileWithoutItsDirectory) {
  Renderings r;
  for (size_t i = 0; i < 32; ++i) r.SetOpaque(i, i, 0x102030 * uint32_t(i % 3 + 1));
  r.Set(3, 7, kBlack, kWhite);
  const IconFrameFile file = BuildIconFrameFile(r.onWhite, r.onBlack);
  const IconFrameImage image = BuildIconFrameImage(r.onWhite, r.onBlack);
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()),
            std::vector<uint8_t>(file.begin() + 22, file.end()));
}
