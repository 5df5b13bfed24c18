#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "capture/LiveWindowSource.h"
#include "document/PictureDocument.h"
#include "image/ColorConvert.h"
#include "image/DibGdi.h"
#include "image/IndexedConvert.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"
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
  ASSERT_EQ(a.imageBytes, e.imageBytes);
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
                        {"partly outside", {-5, -5, 10, 8}},
                        {"whole lines, wider than the picture", {-5, 2, 50, 9}}};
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

// A saved BMP of whole lines comes from where the picture keeps its rows; whatever the depth
// and the scope, the file must hold the crop's pixels, with everything after each row's last
// pixel cleared whatever the section holds there (the system's own reads leave some of it).
TEST(PictureDocument, SavedBmpFilesHoldTheCropAtEveryDepth) {
  struct Format {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    std::vector<uint8_t> table;
  };
  const auto grey = [](int entries) {
    std::vector<uint8_t> table;
    for (int i = 0; i < entries; ++i) {
      const uint8_t v = uint8_t(i * 255 / (entries - 1));
      table.push_back(v);
      table.push_back(uint8_t(255 - v));
      table.push_back(uint8_t(v / 2));
      table.push_back(0);
    }
    return table;
  };
  const Format formats[] = {
      {"1 bit", 1, kBiRgb, grey(2)},     {"4 bits", 4, kBiRgb, grey(16)},
      {"8 bits", 8, kBiRgb, grey(256)},  {"16 bits 555", 16, kBiRgb, {}},
      {"16 bits 565", 16, kBiBitfields, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}},
      {"24 bits", 24, kBiRgb, {}},       {"32 bits", 32, kBiRgb, {}},
  };
  const Rect scopes[] = {{0, 0, 29, 13}, {0, 4, 29, 9}, {-3, 2, 40, 7}, {3, 2, 20, 11}};
  const std::wstring path = TempFilePath(L"zephic-save-crop.bmp");
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    // Every byte set, padding included, as a section's own rows may have it.
    std::vector<uint8_t> rows(size_t(DibRowBytes(29, f.bits)) * 13);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7 + i / 5 + 1);
    PictureDocument doc;
    WithPicture(doc, MakeTestDib(29, 13, f.bits, f.compression, rows, f.table));
    for (const Rect& scope : scopes) {
      SCOPED_TRACE(testing::Message() << scope.left << "," << scope.top << "," << scope.right
                                      << "," << scope.bottom);
      PackedDib crop;
      ASSERT_TRUE(doc.CropToDib(scope, crop));
      DibLayout layout;
      ASSERT_TRUE(DibLayoutOf(crop, layout));
      uint8_t* cropRows = crop.data() + layout.pixelOffset;
      DibCopyRowsClearingPadding(cropRows, cropRows, layout.height, layout);
      std::vector<uint8_t> expected;
      ASSERT_TRUE(DibEncodeBmpFile(crop, expected));
      ASSERT_TRUE(doc.SaveCrop(scope, path, PictureFileType::kBmp));
      EXPECT_TRUE(ReadFileBytes(path) == expected);
    }
  }
  DeleteFileW(path.c_str());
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

namespace {

// The colour table and the rows of a picture read back from GDI against a block the
// kernels made: what a command leaves must be what the kernels give, byte for byte.
void ExpectSameTableAndRows(HBITMAP bitmap, HPALETTE palette, const PackedDib& expected) {
  WindowDc screen(nullptr);
  PackedDib actual;
  ASSERT_TRUE(DibFromBitmap(screen.get(), bitmap, palette, actual));
  DibLayout a, e;
  ASSERT_TRUE(DibLayoutOf(actual, a));
  ASSERT_TRUE(DibLayoutOf(expected, e));
  ASSERT_EQ(a.bitCount, e.bitCount);
  ASSERT_EQ(a.width, e.width);
  ASSERT_EQ(a.height, e.height);
  // GDI reads 16- and 32-bit pictures back with their masks spelled out; only the colour
  // tables of palette pictures can differ.
  if (e.bitCount <= 8) {
    ASSERT_EQ(a.pixelOffset, e.pixelOffset);
    EXPECT_EQ(std::memcmp(actual.data() + kDibHeaderSize, expected.data() + kDibHeaderSize,
                          e.pixelOffset - kDibHeaderSize),
              0)
        << "colour table";
  }
  ExpectSamePicture(actual.data(), actual.size(), expected);
}

// One step of a command sequence: the document's command and the same step through the kernels
// on a block.
struct Step {
  const char* name;
  int convertBits;  // 0 for a transform
  PictureTransform transform;
};

bool KernelStep(const Step& step, const PackedDib& in, PackedDib& out) {
  if (step.convertBits != 0) {
    PackedDib expanded;
    if (!DibTo24Bits(in, expanded, nullptr)) return false;
    return step.convertBits <= 8 ? DibToIndexed(expanded, out, {}, step.convertBits, nullptr)
                                 : DibToDirect(expanded, out, step.convertBits, nullptr);
  }
  switch (step.transform) {
    case PictureTransform::kRotateClockwise: return DibRotate(in, -90, out, nullptr);
    case PictureTransform::kRotateCounterClockwise: return DibRotate(in, 90, out, nullptr);
    case PictureTransform::kRotate180: return DibRotate(in, 180, out, nullptr);
    case PictureTransform::kMirror: return DibMirror(in, out, nullptr);
    case PictureTransform::kFlip: return DibFlip(in, out, nullptr);
    case PictureTransform::kNegative: return DibNegative(in, out, nullptr);
    case PictureTransform::kGreyscale: return DibGreyscale(in, out, nullptr);
  }
  return false;
}

}  // namespace

// Commands write into the sections earlier commands left behind: a section of the same layout is
// written over (its colour table replaced), one of another size or depth is not, and Undo keeps
// the picture it drops for the next command. Every step must still give the kernels' bytes.
TEST(PictureDocument, CommandsThatReuseEarlierSectionsGiveTheKernelsBytes) {
  PictureDocument doc;
  WithPicture(doc, Numbered24(9, 5));
  WindowDc screen(nullptr);
  PackedDib captured;
  ASSERT_TRUE(DibFromBitmap(screen.get(), doc.CurrentBitmap(), doc.CurrentPalette(), captured));
  const PictureTransform none = PictureTransform::kMirror;
  const Step steps[] = {
      {"to 8 bits", 8, none},
      {"negative of a palette picture", 0, PictureTransform::kNegative},
      {"greyscale into the first section, new table", 0, PictureTransform::kGreyscale},
      {"turn: another size", 0, PictureTransform::kRotateClockwise},
      {"turn back: the size of the spare", 0, PictureTransform::kRotateCounterClockwise},
      {"to 4 bits over 8-bit sections", 4, none},
      {"to 16 bits", 16, none},
      {"to 24 bits", 24, none},
      {"mirror", 0, PictureTransform::kMirror},
      {"flip into the 24-bit spare", 0, PictureTransform::kFlip},
      {"to 1 bit", 1, none},
      {"to 32 bits", 32, none},
      {"half turn", 0, PictureTransform::kRotate180},
  };
  PackedDib expected;
  ASSERT_TRUE(expected.Assign(captured.data(), captured.size()));
  HBITMAP firstResult = nullptr;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(step.name);
    PackedDib next;
    ASSERT_TRUE(KernelStep(step, expected, next));
    expected = std::move(next);
    ASSERT_TRUE(step.convertBits != 0 ? doc.Convert(step.convertBits, {}, nullptr)
                                      : doc.Transform(step.transform, nullptr));
    ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), expected);
    if (i == 0) firstResult = doc.CurrentBitmap();
    if (i == 2) {
      EXPECT_EQ(doc.CurrentBitmap(), firstResult) << "the same layout reuses the spare section";
    }
  }

  doc.Undo();
  ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), captured);
  ASSERT_TRUE(doc.Transform(PictureTransform::kNegative, nullptr)) << "into the dropped picture";
  PackedDib negative;
  ASSERT_TRUE(DibNegative(captured, negative, nullptr));
  ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), negative);
  ExpectSameTableAndRows(doc.Captured().bitmap.get(), doc.Captured().palette.get(), captured);
}

// A command done again after Undo writes into the section Undo dropped, at every depth: GDI
// describes some sections otherwise than the header they were made from (a 16-bit BI_RGB one
// as BI_BITFIELDS), and a section not recognised costs fresh pages on every run.
TEST(PictureDocument, ACommandRepeatedAfterUndoWritesIntoTheDroppedSection) {
  const PictureTransform none = PictureTransform::kMirror;
  const Step steps[] = {
      {"to 1 bit", 1, none},          {"to 4 bits", 4, none},
      {"to 8 bits", 8, none},         {"to 16 bits", 16, none},
      {"to 24 bits", 24, none},       {"to 32 bits", 32, none},
      {"turn", 0, PictureTransform::kRotateClockwise},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    PictureDocument doc;
    WithPicture(doc, Numbered24(9, 5));
    WindowDc screen(nullptr);
    PackedDib captured, expected;
    ASSERT_TRUE(DibFromBitmap(screen.get(), doc.CurrentBitmap(), doc.CurrentPalette(), captured));
    ASSERT_TRUE(KernelStep(step, captured, expected));
    const auto run = [&] {
      return step.convertBits != 0 ? doc.Convert(step.convertBits, {}, nullptr)
                                   : doc.Transform(step.transform, nullptr);
    };
    ASSERT_TRUE(run());
    const HBITMAP first = doc.CurrentBitmap();
    doc.Undo();
    ASSERT_TRUE(run());
    EXPECT_EQ(doc.CurrentBitmap(), first);
    ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), expected);
  }
}

// A new picture of another size drops what was kept; one of the same size reuses it. Either
// way the commands read the new picture, not what an earlier one left in the kept blocks.
TEST(PictureDocument, CommandsAfterANewPictureReadTheNewPicture) {
  PictureDocument doc;
  WithPicture(doc, Numbered24(9, 5));
  ASSERT_TRUE(doc.Transform(PictureTransform::kMirror, nullptr));
  ASSERT_TRUE(doc.Transform(PictureTransform::kFlip, nullptr));
  const struct {
    const char* name;
    int32_t width, height;
  } pictures[] = {{"same size", 9, 5}, {"other size", 12, 7}, {"smaller", 3, 2}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    PackedDib block = Numbered24(p.width, p.height);
    // Differs from the first picture in every pixel, so stale rows would show.
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(block, layout));
    for (size_t i = layout.pixelOffset; i < layout.totalBytes; ++i) block.data()[i] ^= 0x5A;
    WithPicture(doc, block);
    ASSERT_TRUE(doc.Transform(PictureTransform::kFlip, nullptr));
    PackedDib flipped;
    ASSERT_TRUE(DibFlip(block, flipped, nullptr));
    ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), flipped);
    ASSERT_TRUE(doc.Convert(8, {}, nullptr));
    PackedDib expanded, indexed;
    ASSERT_TRUE(DibTo24Bits(flipped, expanded, nullptr));
    ASSERT_TRUE(DibToIndexed(expanded, indexed, {}, 8, nullptr));
    ExpectSameTableAndRows(doc.CurrentBitmap(), doc.CurrentPalette(), indexed);
  }
}
