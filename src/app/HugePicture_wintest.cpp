// A picture as large as a virtual screen can be (16384 x 16384 at 32 bits, a gibibyte) taken
// through the program's whole path: paste, view, read-outs, transform, undo, copy.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/Bytes.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "transfer/ClipboardTestSupport.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ResourceLanguage.h"

namespace {

constexpr int kSide = 16384;

// The colour of pixel (x, y): every pixel of a row and of a column differs from its
// neighbours, and the high bits tell the quarter of the picture.
COLORREF HugeColor(int x, int y) { return RGB(x & 0xFF, y & 0xFF, ((x >> 8) * 4 + (y >> 8)) & 0xFF); }

// Puts the picture on the clipboard as a bottom-up 32-bit CF_DIB built in place, so the test
// holds no second gibibyte copy.
bool PutHugePictureOnClipboard() {
  const size_t rowBytes = size_t(kSide) * 4;
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, 40 + rowBytes * kSide));
  if (!block) return false;
  {
    GlobalLockGuard lock(block.get());
    auto* bytes = static_cast<uint8_t*>(lock.data());
    if (bytes == nullptr) return false;
    std::memset(bytes, 0, 40);
    StoreU32(bytes, 40);
    StoreI32(bytes + 4, kSide);
    StoreI32(bytes + 8, kSide);
    StoreU16(bytes + 12, 1);
    StoreU16(bytes + 14, 32);
    for (int y = 0; y < kSide; ++y) {
      uint8_t* row = bytes + 40 + size_t(kSide - 1 - y) * rowBytes;
      for (int x = 0; x < kSide; ++x) {
        const COLORREF c = HugeColor(x, y);
        row[4 * x] = GetBValue(c);
        row[4 * x + 1] = GetGValue(c);
        row[4 * x + 2] = GetRValue(c);
        row[4 * x + 3] = 0;
      }
    }
  }
  return PutDibOnClipboard(std::move(block));
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  WindowDc screen(nullptr);
  MemoryDc dc(CreateCompatibleDC(screen.get()));
  SelectGuard select(dc.get(), bitmap);
  return GetPixel(dc.get(), x, y);
}

// The second run of this test has its address space limited (see the build), so that the
// allocations behind some steps fail for real; the first run must get through every step.
bool AddressSpaceLimited() { return GetEnvironmentVariableW(L"ZEPHIC_TEST_ADDRESS_LIMIT", nullptr, 0) != 0; }

}  // namespace

// Each step either works or is refused, leaving everything as it was; after a refusal the
// program goes on working.
TEST(HugePicture, SixteenThousandSquareAt32BitsWorksOrIsRefusedKeepingThePrevious) {
  const bool limited = AddressSpaceLimited();
  TestFrame t;
  // A command refused for want of memory says so; one that works says nothing.
  MessageBoxAnswerer answerer;
  CPicWnd& view = t.frame->View();
  t.frame->AdoptPicture(GdiBitmap(CreateBitmap(8, 8, 1, 32, nullptr)), L"File", 26);
  const HBITMAP previous = view.GetPictureBitmap();
  ASSERT_TRUE(PutHugePictureOnClipboard());
  t.frame->ExecuteCommand(ID_PASTE);
  const bool pasted = view.GetPictureBitmap() != previous;
  if (!pasted) {
    EXPECT_TRUE(limited) << "refused without a limit";
    EXPECT_EQ(answerer.Texts().size(), 1u) << "the refused paste is told";
    EXPECT_EQ(view.GetPictureRect(), (Rect{0, 0, 8, 8}));
    EXPECT_EQ(view.GetCurrentBitmap(), previous);
    view.SetRange(Rect{1, 2, 5, 3});
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_RANGE));
    EXPECT_EQ(ClipboardText(), "width=\"4\" height=\"1\"");
    return;
  }
  ASSERT_EQ(view.GetPictureRect(), (Rect{0, 0, kSide, kSide}));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"32Bits");
  for (auto [x, y] : {std::pair{0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {kSide - 1, kSide - 1}, {9000, 7001}}) {
    EXPECT_EQ(PixelOf(view.GetPictureBitmap(), x, y), HugeColor(x, y)) << x << "," << y;
  }
  // Shown at 1 and at a quarter.
  for (UINT zoom : {ID_ZOOM_X1, ID_ZOOM_OUT, ID_ZOOM_OUT}) {
    ASSERT_TRUE(t.frame->ExecuteCommand(zoom));
    InvalidateRect(view.hwnd(), nullptr, FALSE);
    UpdateWindow(view.hwnd());
  }
  EXPECT_EQ(WindowText(t.frame->Toolbar().ZoomLabel()), L"/4");

  // A quarter turn clockwise: pixel (x, y) of the turned picture is (y, side-1-x) of the
  // original.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_ROTATE_CW));
  const bool turned = view.GetCurrentBitmap() != view.GetPictureBitmap();
  if (!turned) {
    EXPECT_TRUE(limited) << "refused without a limit";
    EXPECT_EQ(answerer.Texts(), std::vector<std::wstring>{LoadResString(IDS_TRANSFORM_FAILED)});
    EXPECT_EQ(view.GetControlRect(), (Rect{0, 0, kSide, kSide})) << "orientation unchanged";
    EXPECT_EQ(PixelOf(view.GetCurrentBitmap(), kSide - 1, 0), HugeColor(kSide - 1, 0));
    EXPECT_FALSE(IsWindowVisible(t.frame->ProgressBar()));
    view.SetRange(Rect{100, 200, 110, 204});
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_RANGE));
    EXPECT_EQ(ClipboardText(), "width=\"10\" height=\"4\"");
    return;
  }
  EXPECT_FALSE(limited) << "the limit refused nothing";
  for (auto [x, y] : {std::pair{0, 0}, {kSide - 1, 0}, {5, kSide - 1}, {7001, 9000}}) {
    EXPECT_EQ(PixelOf(view.GetCurrentBitmap(), x, y), HugeColor(y, kSide - 1 - x)) << x << "," << y;
  }
  view.SetRange(Rect{100, 200, 110, 204});
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_RANGE));
  const PackedDib copied = ClipboardDib();
  ASSERT_GT(copied.size(), 0u);
  EXPECT_EQ(BlockPixel(copied, 3, 2), HugeColor(202, kSide - 1 - 103));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(view.GetCurrentBitmap(), view.GetPictureBitmap());
  EXPECT_EQ(PixelOf(view.GetCurrentBitmap(), kSide - 1, 0), HugeColor(kSide - 1, 0));
  EXPECT_TRUE(answerer.Texts().empty());
}
