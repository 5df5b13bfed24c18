/*
 * Checks colour conversions, transforms and undo through the frame's command table, using pictures
 * whose pixels can be computed from their coordinates. A generated bitmap is adopted by the frame,
 * commands run on it, and the current bitmap is read back as a packed block and compared pixel by
 * pixel. Selected range, orientation and status panes are checked alongside, since they have to
 * follow the picture. The last test compares screen pixels of the view before and after a forced
 * redraw.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "ui/DeviceContext.h"

namespace {

// Red follows x, green follows y and blue mixes both, so swapped axes or channels are noticed.
// Values wrap at 256: x = 299 gives red 43.
COLORREF Pattern(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x * 3 + y) & 0xFF); }

GdiBitmap PatternPicture(int width, int height) {
  PackedDib dib = MakeTestDib(width, height, 24, kBiRgb, {});
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(dib, layout));
  for (int y = 0; y < height; ++y) {
    // Asks the layout for the row's place in memory, because a DIB may store its rows bottom up; y
    // here counts from the top.
    uint8_t* row = dib.data() + layout.pixelOffset + layout.MemoryRowOf(uint32_t(y)) * layout.rowBytes;
    for (int x = 0; x < width; ++x) {
      // 24-bit DIB pixels are stored in the order blue, green, red.
      row[3 * x] = GetBValue(Pattern(x, y));
      row[3 * x + 1] = GetGValue(Pattern(x, y));
      row[3 * x + 2] = GetRValue(Pattern(x, y));
    }
  }
  WindowDc screen(nullptr);
  return DibCreateSection(screen.get(), dib);
}

PackedDib CurrentPicture(TestFrame& t) {
  WindowDc screen(nullptr);
  PackedDib block;
  EXPECT_TRUE(DibFromBitmap(screen.get(), t.frame->View().GetCurrentBitmap(), nullptr, block));
  return block;
}

}  // namespace

TEST(ConvertAndTransform, ConversionMakesAConvertedPictureThatUndoDrops) {
  TestFrame t;
  t.frame->AdoptPicture(PatternPicture(40, 30), L"File", 26);
  EXPECT_FALSE(t.frame->ExecuteCommand(ID_UNDO)) << "nothing to undo yet";
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COLOR_1BIT));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"1Bits");
  const PackedDib mono = CurrentPicture(t);
  for (uint32_t y = 0; y < 30; ++y) {
    for (uint32_t x = 0; x < 40; ++x) {
      const COLORREF c = Pattern(int(x), int(y));
      // The channel sum runs from 0 to 765, and 383 is the first whole number above half of it.
      // Pixel (39, 29) has 39 + 29 + 146 = 214 and is expected black.
      const bool white = GetRValue(c) + GetGValue(c) + GetBValue(c) >= 383;
      ASSERT_EQ(BlockPixel(mono, x, y), white ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  }
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COLOR_8BITS));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"8Bits");
  EXPECT_FALSE(IsWindowVisible(t.frame->ProgressBar())) << "shown only while a command runs";
  // Two conversions have run, yet a single undo returns to the 24-bit original and not to the
  // 1-bit result. The second undo below is therefore refused.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"24Bits");
  EXPECT_EQ(t.frame->View().GetConvertedBitmap(), nullptr);
  EXPECT_EQ(BlockPixel(CurrentPicture(t), 7, 9), Pattern(7, 9)) << "back to the picture as taken";
  EXPECT_FALSE(t.frame->ExecuteCommand(ID_UNDO));
}

TEST(ConvertAndTransform, QuarterTurnMovesPixelsMappingAndRange) {
  TestFrame t;
  t.frame->AdoptPicture(PatternPicture(300, 200), L"File", 26);
  t.frame->View().SetRange(Rect{10, 20, 60, 40});
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_ROTATE_CW));
  EXPECT_EQ(t.frame->ScopeRect(TransferScope::Whole), (Rect{0, 0, 200, 300}));
  // With height 200 the edges y = 40 and y = 20 become X = 160 and X = 180, while x = 10..60
  // becomes Y = 10..60.
  EXPECT_EQ(t.frame->View().GetRange(), (Rect{160, 10, 180, 60})) << "same content, turned";
  const PackedDib turned = CurrentPicture(t);
  // Clockwise: result (X, Y) comes from source (Y, H - 1 - X).
  for (uint32_t y = 0; y < 300; y += 37)
    for (uint32_t x = 0; x < 200; x += 23)
      ASSERT_EQ(BlockPixel(turned, x, y), Pattern(int(y), int(199 - x))) << x << "," << y;
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_WHOLE));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard owns this memory, so it is locked and unlocked here but not freed.
  const char* text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(text, "width=\"200\" height=\"300\"");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  CloseClipboard();
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"24Bits") << "transforms keep the bit-depth pane";

  ASSERT_TRUE(t.frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(t.frame->View().Orientation(), kIdentityOrientation);
  EXPECT_EQ(t.frame->View().GetRange(), (Rect{10, 20, 60, 40}));
  EXPECT_EQ(t.frame->ScopeRect(TransferScope::Whole), (Rect{0, 0, 300, 200}));
}

TEST(ConvertAndTransform, FourTurnsAndTwoMirrorsGiveBackThePicture) {
  TestFrame t;
  // Unequal odd sides exercise row padding: 31 pixels take 93 bytes padded to 96, and after a
  // quarter turn 17 pixels take 51 padded to 52.
  t.frame->AdoptPicture(PatternPicture(31, 17), L"File", 26);
  // Four quarter turns cancel out, and so do two mirrors. A half turn followed by a flip equals a
  // mirror, so doing that pair twice also restores the picture.
  for (UINT command : {ID_ROTATE_CW, ID_ROTATE_CW, ID_ROTATE_CW, ID_ROTATE_CW, ID_MIRROR,
                       ID_MIRROR, ID_ROTATE_180, ID_FLIP, ID_ROTATE_180, ID_FLIP}) {
    ASSERT_TRUE(t.frame->ExecuteCommand(command));
  }
  EXPECT_EQ(t.frame->View().Orientation(), kIdentityOrientation);
  const PackedDib back = CurrentPicture(t);
  for (uint32_t y = 0; y < 17; ++y)
    for (uint32_t x = 0; x < 31; ++x) ASSERT_EQ(BlockPixel(back, x, y), Pattern(int(x), int(y)));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_NEGATIVE));
  // Pattern(3, 4) is (3, 4, 13), so the negative must be (252, 251, 242).
  const COLORREF c = Pattern(3, 4);
  EXPECT_EQ(BlockPixel(CurrentPicture(t), 3, 4),
            RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
}

namespace {

// The view window with its frame and scroll bars as they are on the screen now.
std::vector<uint8_t> ViewWindowPixels(HWND view) {
  RECT window;
  GetWindowRect(view, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  WindowDc dc(view, true);
  MemoryDc memDc(CreateCompatibleDC(dc.get()));
  // The negative height asks for rows from the top down. At 32 bits a row needs no padding, which
  // makes the total exactly width x height x 4 bytes.
  BITMAPINFOHEADER header{sizeof(header), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  GdiBitmap section(CreateDIBSection(dc.get(), reinterpret_cast<BITMAPINFO*>(&header),
                                     DIB_RGB_COLORS, &bits, nullptr, 0));
  // An empty result signals failure; the caller asserts against it so that two failed copies
  // cannot compare as equal.
  if (!memDc || !section || bits == nullptr) return {};
  SelectGuard select(memDc.get(), section.get());
  BitBlt(memDc.get(), 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
  // GDI may batch drawing calls, so the copy has to be completed before the section's memory is
  // read directly.
  GdiFlush();
  const uint8_t* first = static_cast<const uint8_t*>(bits);
  // Copied out because the section's memory goes away with the bitmap when the function returns.
  return std::vector<uint8_t>(first, first + size_t(width) * size_t(height) * 4);
}

}  // namespace

// The bars are drawn after a command only when their thumbs move; whatever a command does to
// them, the view must look as when drawn anew.
TEST(ConvertAndTransform, ScrollBarsLookRedrawnAfterEveryCommand) {
  const struct {
    const char* name;
    bool scrolled;
    UINT command;
  } cases[] = {
      {"turn at the top left", false, ID_ROTATE_CW},
      {"turn scrolled", true, ID_ROTATE_CW},
      {"mirror scrolled", true, ID_MIRROR},
      {"conversion scrolled", true, ID_COLOR_8BITS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFrame t;
    // A fixed frame of 800 x 600 is smaller than the 1500 x 1000 picture, so the view has
    // something to scroll in both directions.
    SetWindowPos(t.frame->hwnd(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    t.frame->AdoptPicture(PatternPicture(1500, 1000), L"File", 26);
    HWND view = t.frame->View().hwnd();
    if (c.scrolled) {
      SendMessageW(view, WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
      SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    }
    // Settles outstanding painting first, so that what is painted after the command stems from the
    // command itself.
    UpdateWindow(t.frame->hwnd());
    PumpMessages(50);
    ASSERT_TRUE(t.frame->ExecuteCommand(c.command));
    // Without RDW_INVALIDATE this paints just the areas already marked as stale. Invalidating here
    // would hide a scroll bar that the command failed to refresh.
    RedrawWindow(t.frame->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::vector<uint8_t> after = ViewWindowPixels(view);
    ASSERT_FALSE(after.empty());
    // Now the whole view is invalidated, with RDW_FRAME to include the non-client area where the
    // scroll bars are, giving the reference image.
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of two large
    // pixel vectors.
    EXPECT_TRUE(after == ViewWindowPixels(view));
  }
}
