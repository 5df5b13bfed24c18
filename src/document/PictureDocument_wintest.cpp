#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture/LiveWindowSource.h"
#include "document/PictureDocument.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// A picture whose every pixel is different: blue = x, green = y, red = x ^ y.
PackedDib Numbered24(int32_t width, int32_t height) {
  const size_t rowBytes = size_t(DibRowBytes(width, 24));
  std::vector<uint8_t> rows(rowBytes * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = &rows[size_t(height - 1 - y) * rowBytes];
    for (int32_t x = 0; x < width; ++x) {
      row[3 * x] = uint8_t(x);
      row[3 * x + 1] = uint8_t(y);
      row[3 * x + 2] = uint8_t(x ^ y);
    }
  }
  return MakeTestDib(width, height, 24, kBiRgb, rows, {});
}

// Same size, depth and pixel rows (the resolution fields of a block read back from GDI are
// GDI's, so headers are compared field by field).
void ExpectSamePicture(const uint8_t* actual, size_t actualSize, const PackedDib& expected) {
  DibLayout a, e;
  ASSERT_TRUE(DibLayoutOf(actual, actualSize, a));
  ASSERT_TRUE(DibLayoutOf(expected, e));
  EXPECT_EQ(a.width, e.width);
  EXPECT_EQ(a.height, e.height);
  EXPECT_EQ(a.bitCount, e.bitCount);
  ASSERT_EQ(a.totalBytes, e.totalBytes);
  for (uint32_t y = 0; y < e.height; ++y) {
    EXPECT_EQ(
        std::memcmp(actual + a.pixelOffset + a.MemoryRowOf(y) * a.rowBytes,
                    expected.data() + e.pixelOffset + e.MemoryRowOf(y) * e.rowBytes, e.rowBytes),
        0)
        << "line " << y;
  }
}

PictureDocument& WithPicture(PictureDocument& doc, const PackedDib& block) {
  WindowDc screen(nullptr);
  EXPECT_TRUE(doc.Adopt(DibCreateSection(screen.get(), block), PictureOrigin::kFile));
  return doc;
}

}  // namespace

TEST(PictureDocument, CropsGiveTheSamePixelsInMemoryAndInAClipboardBlock) {
  PictureDocument doc;
  const PackedDib block = Numbered24(37, 21);
  WithPicture(doc, block);
  struct Case {
    const char* name;
    Rect rect;
  };
  const Case cases[] = {{"whole", {0, 0, 37, 21}},
                        {"full width lines", {0, 5, 37, 9}},
                        {"inner", {3, 4, 20, 17}},
                        {"reversed corners", {20, 17, 3, 4}},
                        {"partly outside", {-5, -5, 10, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib expected;
    ASSERT_TRUE(DibCrop(block, c.rect, expected));
    PackedDib inMemory;
    ASSERT_TRUE(doc.CropToDib(c.rect, inMemory));
    ExpectSamePicture(inMemory.data(), inMemory.size(), expected);
    GlobalMemory global = doc.CropToGlobal(c.rect);
    ASSERT_TRUE(global);
    ASSERT_EQ(GlobalSize(global.get()), inMemory.size());
    GlobalLockGuard lock(global.get());
    EXPECT_EQ(std::memcmp(lock.data(), inMemory.data(), inMemory.size()), 0)
        << "the clipboard gets the same block";
  }
  PackedDib none;
  EXPECT_FALSE(doc.CropToDib(Rect{50, 50, 60, 60}, none)) << "wholly outside";
  EXPECT_FALSE(doc.CropToGlobal(Rect{3, 3, 3, 9})) << "empty";
}

TEST(PictureDocument, TransformsMoveTheOrientationAndUndoRestoresThePicture) {
  PictureDocument doc;
  const PackedDib block = Numbered24(6, 4);
  WithPicture(doc, block);
  HBITMAP captured = doc.Captured().bitmap.get();
  ASSERT_TRUE(doc.Transform(PictureTransform::kRotateClockwise, nullptr));
  EXPECT_TRUE(doc.HasConverted());
  EXPECT_EQ(doc.Current().Bounds(), (Rect{0, 0, 4, 6}));
  // Capture pixel (0, 0) lands top right after a clockwise turn.
  EXPECT_EQ(doc.MapRectFromCapture(Rect{0, 0, 1, 1}), (Rect{3, 0, 4, 1}));
  ASSERT_TRUE(doc.Transform(PictureTransform::kNegative, nullptr));
  EXPECT_EQ(doc.MapRectFromCapture(Rect{0, 0, 1, 1}), (Rect{3, 0, 4, 1})) << "colours only";
  PackedDib corner;
  ASSERT_TRUE(doc.CropToDib(Rect{3, 0, 4, 1}, corner));
  EXPECT_EQ(BlockPixel(corner, 0, 0), RGB(255, 255, 255)) << "negative of (0, 0, 0)";

  doc.Undo();
  EXPECT_FALSE(doc.HasConverted());
  EXPECT_EQ(doc.CurrentBitmap(), captured);
  EXPECT_EQ(doc.Orientation(), kIdentityOrientation);
}

TEST(PictureDocument, ConversionsReplaceTheCurrentPictureOnly) {
  PictureDocument doc;
  WithPicture(doc, Numbered24(9, 5));
  ASSERT_TRUE(doc.Convert(8, {}, nullptr));
  WindowDc screen(nullptr);
  EXPECT_EQ(BitmapBitCount(screen.get(), doc.CurrentBitmap()), 8);
  EXPECT_EQ(BitmapBitCount(screen.get(), doc.Captured().bitmap.get()), 24);
  EXPECT_FALSE(doc.Convert(7, {}, nullptr)) << "no such depth";
  EXPECT_EQ(BitmapBitCount(screen.get(), doc.CurrentBitmap()), 8) << "a refusal changes nothing";

  PictureDocument empty;
  EXPECT_FALSE(empty.Convert(8, {}, nullptr));
  EXPECT_FALSE(empty.Transform(PictureTransform::kMirror, nullptr));
  EXPECT_FALSE(empty.Adopt(GdiBitmap{}, PictureOrigin::kFile));
}

TEST(PictureDocument, CaptureOfTheDesktopHoldsTheScreenAndItsRoot) {
  PictureDocument doc;
  ASSERT_TRUE(doc.Capture(GetDesktopWindow(), false, LiveWindowSource()));
  const Rect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_EQ(doc.CapturedRect(), screen);
  ASSERT_FALSE(doc.Snapshot().items.empty());
  EXPECT_EQ(doc.ControlRect(0), screen);
  EXPECT_FALSE(doc.HasConverted());
}
