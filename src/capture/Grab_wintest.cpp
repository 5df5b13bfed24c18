/*
 * Checks GrabWindow against windows shown on the live screen. Apart from the check of the screen
 * area itself, the tests open windows with known colours, grab them and look at the resulting
 * pixels or bitmap format. Grab does the conversion from bitmap and palette to a packed DIB, which
 * BlockPixel then reads. Window grabs are compared with a desktop grab taken afterwards, so
 * nothing may move or repaint in between. Screen coordinates have the screen area's left and top
 * subtracted before they index a desktop picture.
 */
#include "capture/Grab.h"

#include <gtest/gtest.h>

#include <vector>

#include "capture/ScreenArea.h"
#include "image/DibGdi.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// On a palette display Wine maps colours differently for its own window surfaces and for the
// screen, so there the pattern keeps to the 16 colours every palette holds exactly.
COLORREF Pattern(int x, int y) {
  if (ScreenDepth() <= 8) {
    static const COLORREF kVga[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Blocks 3 pixels wide and 5 high, so a shifted copy shows up at their edges: (7, 12) gives 2
    // + 2, entry 4. Negative coordinates could give a negative index.
    return kVga[(x / 3 + y / 5) % 16];
  }
  // The channels vary differently along x and y, so swapped axes or an offset change the colour:
  // (10, 20) gives red 70, green 260 & 0xFF = 4 and blue 30.
  return RGB((x * 7) & 0xFF, (y * 13) & 0xFF, (x ^ y) & 0xFF);
}

// One grab with its pixels held in `block`, so it can be read after the GDI bitmap and palette are
// gone. The size stays 0 by 0 when no bitmap was made.
struct Grabbed {
  PackedDib block;
  bool copied = false;
  bool hasPalette = false;
  int width = 0, height = 0;

  // Takes int to suit RECT arithmetic; a negative coordinate would become a huge unsigned one, so
  // callers must stay inside the picture.
  uint32_t PixelKey(int x, int y) const { return BlockPixel(block, uint32_t(x), uint32_t(y)); }
};

Grabbed Grab(HWND target, int drawCursor) {
  Grabbed g;
  GdiBitmap bitmap;
  GdiPalette palette;
  g.copied = GrabWindow(target, bitmap, palette, drawCursor);
  g.hasPalette = bool(palette);
  WindowDc screen(nullptr);
  // EXPECT and not ASSERT, because gtest's fatal checks return without a value and so need a void
  // function.
  EXPECT_TRUE(DibFromBitmap(screen.get(), bitmap.get(), palette.get(), g.block));
  BITMAP bm{};
  if (bitmap) GetObjectW(bitmap.get(), sizeof(bm), &bm);
  g.width = bm.bmWidth;
  g.height = bm.bmHeight;
  return g;
}

// Compares `part` of `picture` with the same-sized area of `desktop` starting at `at`.
void ExpectSamePixels(const Grabbed& picture, RECT part, const Grabbed& desktop, POINT at) {
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      // The first difference ends this helper, not the calling test, so a bad grab gives one
      // message instead of thousands.
      ASSERT_EQ(picture.PixelKey(x, y), desktop.PixelKey(at.x + x - part.left, at.y + y - part.top))
          << "at " << x << "," << y;
    }
  }
}

}  // namespace

// Later tests use GetScreenArea as the origin of desktop pictures, so it is tied to the system
// metrics first. Left and top are negative when a monitor lies left of or above the primary one.
TEST(GrabWindow, ScreenAreaIsTheVirtualScreen) {
  const RECT area = GetScreenArea();
  EXPECT_EQ(area.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(area.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TEST(GrabWindow, WindowIsGrabbedPixelExactlyWithItsFrame) {
  PaintedTestWindow window({100, 80, 420, 300}, WS_OVERLAPPEDWINDOW, Pattern);
  const RECT bounds = GetFrameBounds(window.hwnd());
  const Grabbed grab = Grab(window.hwnd(), 0);
  ASSERT_TRUE(grab.copied);
  EXPECT_EQ(grab.width, bounds.right - bounds.left);
  EXPECT_EQ(grab.height, bounds.bottom - bounds.top);

  // The whole window, frame included, is what the screen shows at its place. (Wine draws the
  // frame in colours a palette display cannot hold exactly; there only the client area is
  // compared.)
  const Grabbed desktop = Grab(GetDesktopWindow(), 0);
  // In picture coordinates, where (0, 0) is the corner of the frame; the client area is brought
  // into them by subtracting `bounds`.
  RECT compared{0, 0, grab.width, grab.height};
  if (ScreenDepth() <= 8) {
    POINT client{0, 0};
    ClientToScreen(window.hwnd(), &client);
    RECT inside;
    GetClientRect(window.hwnd(), &inside);
    compared = {client.x - bounds.left, client.y - bounds.top,
                client.x - bounds.left + inside.right, client.y - bounds.top + inside.bottom};
  }
  const RECT area = GetScreenArea();
  // Adding `bounds` turns picture into screen coordinates, and subtracting `area` turns those into
  // desktop picture coordinates. With bounds.left 100, compared.left 8 and area.left -1280 the
  // desktop column is 1388.
  ExpectSamePixels(grab, compared, desktop,
                   {bounds.left + compared.left - area.left, bounds.top + compared.top - area.top});

  // And its client area is the painted pattern where the display can show it exactly.
  if (ScreenDepth() >= 24) {
    POINT client{0, 0};
    ClientToScreen(window.hwnd(), &client);
    const int ox = client.x - bounds.left, oy = client.y - bounds.top;
    // With both offsets 0, the pattern check below would also pass for a grab of the client area
    // alone.
    ASSERT_GT(ox + oy, 0) << "the frame is part of the grab";
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x)
        ASSERT_EQ(BlockPixel(grab.block, uint32_t(ox + x), uint32_t(oy + y)), Pattern(x, y));
  }
}

TEST(GrabWindow, DesktopGrabShowsWhatCoversWhat) {
  // The squares overlap from 300 to 400 on both axes. (250, 250) lies in the first only, (450,
  // 450) in the second only, and (350, 350) in both, where the window created later must win.
  PaintedTestWindow below({200, 200, 400, 400}, WS_POPUP, [](int, int) { return RGB(255, 0, 0); });
  PaintedTestWindow above({300, 300, 500, 500}, WS_POPUP, [](int, int) { return RGB(0, 0, 255); });
  const Grabbed desktop = Grab(GetDesktopWindow(), 0);
  const RECT area = GetScreenArea();
  EXPECT_EQ(desktop.width, area.right - area.left);
  EXPECT_EQ(desktop.height, area.bottom - area.top);
  // Picture pixel (0, 0) is the virtual screen's top-left corner.
  const auto at = [&](int x, int y) {
    return BlockPixel(desktop.block, uint32_t(x - area.left), uint32_t(y - area.top));
  };
  EXPECT_EQ(at(250, 250), RGB(255, 0, 0));
  EXPECT_EQ(at(350, 350), RGB(0, 0, 255)) << "the covering window";
  EXPECT_EQ(at(450, 450), RGB(0, 0, 255));
}

TEST(GrabWindow, CursorIsDrawnAtItsTopLeftCornerOnlyWhenAsked) {
  PaintedTestWindow window({100, 100, 300, 260}, WS_POPUP, [](int, int) { return RGB(0, 128, 0); });
  HCURSOR arrow = LoadCursorW(nullptr, IDC_CROSS);
  SetCursor(arrow);
  SetCursorPos(150, 130);
  PumpMessages(50);
  // Set again because messages handled while pumping, such as WM_SETCURSOR, may have changed the
  // shape that GrabWindow gets from GetCursor.
  SetCursor(arrow);

  const Grabbed plain = Grab(window.hwnd(), 0);
  const Grabbed withCursor = Grab(window.hwnd(), 1);
  // A non-zero value other than 1 must give the same picture as 0.
  const Grabbed other = Grab(window.hwnd(), 2);
  ASSERT_TRUE(plain.copied && withCursor.copied);

  // The same cursor drawn on the plain grab at (x - left, y - top), hot spot not subtracted.
  WindowDc screen(nullptr);
  GdiBitmap expected = DibCreateSection(screen.get(), plain.block);
  ASSERT_TRUE(expected);
  {
    // The block ends the selection before the bitmap is read back, as GDI wants a bitmap out of
    // any DC when its bits are fetched.
    MemoryDc dc(CreateCompatibleDC(screen.get()));
    SelectGuard select(dc.get(), expected.get());
    // The cursor at (150, 130) less the window corner (100, 100).
    DrawIcon(dc.get(), 50, 30, arrow);
  }
  PackedDib expectedBlock;
  ASSERT_TRUE(DibFromBitmap(screen.get(), expected.get(), nullptr, expectedBlock));
  bool cursorVisible = false;
  for (uint32_t y = 0; y < 160; ++y) {
    for (uint32_t x = 0; x < 200; ++x) {
      ASSERT_EQ(BlockPixel(withCursor.block, x, y), BlockPixel(expectedBlock, x, y)) << x << "," << y;
      cursorVisible |= BlockPixel(withCursor.block, x, y) != BlockPixel(plain.block, x, y);
      ASSERT_EQ(BlockPixel(other.block, x, y), BlockPixel(plain.block, x, y)) << "only 1 draws";
    }
  }
  // Without this, the comparison would also pass if DrawIcon had drawn nothing in either picture.
  EXPECT_TRUE(cursorVisible);
}

TEST(GrabWindow, PaletteExactlyOnPaletteDisplays) {
  PaintedTestWindow window({10, 10, 110, 110}, WS_POPUP, Pattern);
  GdiBitmap bitmap;
  GdiPalette palette;
  ASSERT_TRUE(GrabWindow(window.hwnd(), bitmap, palette, 0));
  WindowDc screen(nullptr);
  if ((GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0) {
    ASSERT_TRUE(palette);
    WORD entries = 0;
    // For a palette, GetObject stores just the number of entries, as a WORD.
    GetObjectW(palette.get(), sizeof(entries), &entries);
    EXPECT_EQ(entries, 256);
    EXPECT_EQ(BitmapBitCount(screen.get(), bitmap.get()), 8);
  } else {
    EXPECT_FALSE(palette);
    // On a 24-bit screen the compatible bitmap is expected to use 32 bits per pixel; other depths
    // carry over unchanged.
    EXPECT_EQ(BitmapBitCount(screen.get(), bitmap.get()), ScreenDepth() == 24 ? 32 : ScreenDepth());
  }
}

TEST(GrabWindow, WindowOverTheScreenEdgesKeepsItsSizeWithTheVisiblePartTopLeft) {
  const RECT area = GetScreenArea();
  struct Case {
    const char* name;
    RECT bounds;
  };
  // Both windows are 200 by 150. The first leaves 120 by 90 pixels on the screen, the second 130
  // by 110.
  const Case cases[] = {
      {"beyond the right and bottom edges",
       {area.right - 120, area.bottom - 90, area.right + 80, area.bottom + 60}},
      {"beyond the left and top edges",
       {area.left - 70, area.top - 40, area.left + 130, area.top + 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintedTestWindow window(c.bounds, WS_POPUP, Pattern);
    const RECT bounds = GetFrameBounds(window.hwnd());
    const Grabbed grab = Grab(window.hwnd(), 0);
    ASSERT_TRUE(grab.copied);
    EXPECT_EQ(grab.width, bounds.right - bounds.left);
    EXPECT_EQ(grab.height, bounds.bottom - bounds.top);
    RECT visible{};
    IntersectRect(&visible, &area, &bounds);
    const Grabbed desktop = Grab(GetDesktopWindow(), 0);
    // In the left and top case the picture's (0, 0) matches the desktop's (0, 0), not the window's
    // own pixel (70, 40).
    ExpectSamePixels(grab, {0, 0, visible.right - visible.left, visible.bottom - visible.top},
                     desktop, {visible.left - area.left, visible.top - area.top});
  }
}
