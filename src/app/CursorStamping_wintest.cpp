/*
 * Drives a real main frame with window messages and commands, then looks at the picture and the
 * settings that result. The first test stamps the pointer's image into a white picture and finds
 * the pixels that changed; the second toggles the selection-frame window and follows its bit in
 * the settings. Messages are sent rather than posted, so each has been handled before the next
 * line reads the outcome.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "ui/DeviceContext.h"

namespace {

// The buffer is sized by whole rows including padding: 200 pixels at 24 bits make 600 bytes a row,
// so 120 rows take 72000 bytes, all 0xFF for white.
GdiBitmap WhitePicture(int width, int height) {
  WindowDc screen(nullptr);
  return DibCreateSection(screen.get(),
                          MakeTestDib(width, height, 24, kBiRgb,
                                      std::vector<uint8_t>(size_t(DibRowBytes(width, 24)) * size_t(height), 0xFF)));
}

// The bounding box of the pixels that are no longer white.
Rect ChangedArea(HBITMAP bitmap) {
  WindowDc screen(nullptr);
  PackedDib block;
  EXPECT_TRUE(DibFromBitmap(screen.get(), bitmap, nullptr, block));
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(block, layout));
  // Starts inside out so that the first changed pixel sets all four edges. If nothing changed it
  // stays that way, which the caller catches with IsEmpty.
  Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (uint32_t y = 0; y < layout.height; ++y) {
    for (uint32_t x = 0; x < uint32_t(layout.width); ++x) {
      if (BlockPixel(block, x, y) == RGB(255, 255, 255)) continue;
      box.left = std::min(box.left, int32_t(x));
      box.top = std::min(box.top, int32_t(y));
      // Right and bottom are exclusive: a single changed pixel at x = 99 gives left 99 and right
      // 100.
      box.right = std::max(box.right, int32_t(x) + 1);
      box.bottom = std::max(box.bottom, int32_t(y) + 1);
    }
  }
  return box;
}

}  // namespace

TEST(CursorStamping, APressStampsThePointerImageCentredOnThePixelAtEveryZoom) {
  for (double zoom : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    TestFrame t;
    t.frame->AdoptPicture(WhitePicture(200, 120), L"File", 26);
    t.frame->SetViewZoom(zoom, zoom);
    // Sets a known pointer before the command runs, since the dialog's one entry is expected to be
    // the pointer of that moment.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_CURSOR_PASTE));
    CPicWnd& view = t.frame->View();
    ASSERT_NE(view.CursorDialogWindow(), nullptr);
    EXPECT_EQ(view.Mode(), VM_STAMPING);
    EXPECT_EQ(view.CursorDialog().Selector().GetCount(), 1) << "the pointer as it was";

    // Mouse messages carry window coordinates, so picture pixel (100, 50) is sent as (200, 100) at
    // zoom 2 and as (50, 25) at zoom 0.5.
    const int cx = int(100 * zoom), cy = int(50 * zoom);
    SendMessageW(view.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));  // the pointer takes the image
    SendMessageW(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
    const Rect changed = ChangedArea(view.GetCurrentBitmap());
    ASSERT_FALSE(changed.IsEmpty()) << "something was stamped";
    // The still icon is 32 x 32 with its top-left corner at (84, 34); the arrow's own pixels
    // lie inside that square.
    EXPECT_GE(changed.left, 84);
    // 34 is 50 - 16, as 84 is 100 - 16: half the icon's size. The limits hold at each zoom because
    // ChangedArea measures picture pixels.
    EXPECT_GE(changed.top, 34);
    EXPECT_LE(changed.right, 84 + 32);
    EXPECT_LE(changed.bottom, 34 + 32);
    EXPECT_FALSE(view.HasRange()) << "a press while stamping starts no range";

    // Closing the dialog ends stamping: the next press starts a range again.
    view.CursorDialog().DestroyWindow();
    EXPECT_EQ(view.Mode(), VM_IDLE);
    SendMessageW(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(view.Mode(), VM_DRAGGING);
    SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
}

TEST(SelectionFrameWindow, ShownAtStartWhenTheSettingSaysSoAndToggledByItsCommand) {
  DefaultProfile defaults;
  Settings settings = LoadSettings(defaults);
  ASSERT_EQ(settings.m_dwDispBits & 1u, 1u) << "shown by default";
  // Bit 4 is set beside bit 0 to show that toggling leaves it alone: 0x11 becomes 0x10 and then
  // 0x11 again. Passing the settings in also keeps TestFrame from clearing the bits.
  settings.m_dwDispBits = 0x11;
  TestFrame t(&settings);
  EXPECT_TRUE(t.frame->View().IsRectSelVisible());
  t.frame->ExecuteCommand(ID_RECTSEL_WINDOW);
  EXPECT_FALSE(t.frame->View().IsRectSelVisible());
  EXPECT_EQ(t.settings.m_dwDispBits, 0x10u) << "bit 0 follows, the others stay";
  t.frame->ExecuteCommand(ID_RECTSEL_WINDOW);
  EXPECT_TRUE(t.frame->View().IsRectSelVisible());
  EXPECT_EQ(t.settings.m_dwDispBits, 0x11u);
}
