/*
 * Compares the status-bar texts with exact strings, one table of inputs and results for each kind
 * of read-out. SCOPED_TRACE names the row in a failure message. The file-size rows see the byte
 * count only through whole kilobytes, so their sizes are chosen near a boundary where a few bytes
 * matter; the last test also checks one count in bytes.
 */
#include "app/StatusTexts.h"

#include <gtest/gtest.h>

TEST(StatusTexts, RectangleReadOutsAreEmptyForAnEmptyRectangle) {
  struct Case {
    Rect r;
    const char* dimensions;
    const char* coordinates;
  };
  // The third row has no width and the fourth a height of -1; both count as empty.
  const Case cases[] = {
      {{10, 20, 110, 70}, "100x50", "(10,20)-(110,70)"},
      {{-5, -6, 5, 6}, "10x12", "(-5,-6)-(5,6)"},
      {{10, 20, 10, 70}, "", ""},
      {{10, 20, 110, 19}, "", ""},
      // Wider than a 32-bit difference can say.
      {{INT32_MIN, 0, INT32_MAX, 1}, "4294967295x1", "(-2147483648,0)-(2147483647,1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinates);
    EXPECT_EQ(DimensionsText(c.r), c.dimensions);
    EXPECT_EQ(CoordinatesText(c.r), c.coordinates);
  }
}

TEST(StatusTexts, PixelColorSplitsTheColorrefIntoRedGreenBlue) {
  struct Case {
    int32_t color;
    const char* text;
  };
  // In 0x00123456 the low byte 0x56 is red 86, then 0x34 is green 52 and 0x12 is blue 18.
  const Case cases[] = {
      {0x00FFFFFF, "RGB(255,255,255)"},
      {0x00FF0000, "RGB(0,0,255)"},
      {0x00123456, "RGB(86,52,18)"},
      {0, "RGB(0,0,0)"},
      {static_cast<int32_t>(0x80000000u), ""},  // off the shown area
      {-1, ""},                                 // could not be read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(PixelColorText(c.color), c.text);
  }
}

TEST(StatusTexts, FileSizeScalesTheRowsAndAddsHeadersAndTable) {
  struct Case {
    const char* name;
    BitmapDescription bitmap;
    Rect r;
    const char* text;
  };
  // First row: 640 x 480 = 307200 bytes, plus 54 for the headers and 1024 for the 256 colours,
  // gives 308278, and the division by 1024 drops its fraction.
  const Case cases[] = {
      {"8 bits 640 x 480: 308278 bytes", {640, 640, 8}, {0, 0, 640, 480}, "301KB"},
      {"24 bits 100 x 100: 30054 bytes", {100, 300, 24}, {0, 0, 100, 100}, "29KB"},
      {"a 10 x 10 range in it: 354 bytes", {100, 300, 24}, {20, 30, 30, 40}, "0KB"},
      // 8 x 128 x 940 / 1000 = 962.56 drops its fraction; the 8 table bytes reach 1024.
      {"1 bit adds 8 table bytes", {1000, 128, 1}, {0, 0, 940, 8}, "1KB"},
      {"4 bits adds 64", {1000, 500, 4}, {0, 0, 962, 2}, "1KB"},
      {"16 bits has no table", {100, 300, 16}, {0, 0, 100, 3}, "0KB"},
      {"32 bits has no table", {100, 400, 32}, {0, 0, 100, 2}, "0KB"},
      // 70000 rows of 280000 bytes: the row product needs more than 32 bits.
      {"tall 32-bit picture", {70000, 280000, 32}, {0, 0, 70000, 70000}, "19140625KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileSizeText(c.bitmap, c.r), c.text);
  }
}

TEST(StatusTexts, FileSizeIsEmptyWithoutAUsableBitmap) {
  EXPECT_EQ(FileSizeText(std::nullopt, {0, 0, 10, 10}), "");
  EXPECT_EQ(FileSizeText(BitmapDescription{0, 0, 24}, {0, 0, 10, 10}), "");
  // Ten of 100 pixels take 30 of the 300 row bytes; ten rows and 54 header bytes make 354.
  EXPECT_EQ(BmpFileSizeOf({100, 300, 24}, {0, 0, 10, 10}), 354);
}
