// Grabs and lists on a desk of two monitors. They run on a display that reports two monitors
// and skip elsewhere; the test command starts such a display for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "capture/CaptureTargetList.h"
#include "capture/ControlSnapshot.h"
#include "capture/Grab.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "geometry/ScreenGeometry.h"
#include "image/DibGdi.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. Use it as a statement of its own before anything that needs the second
// monitor.
#define SKIP_WITHOUT_TWO_MONITORS()                                                           \
  if (ListMonitors().size() < 2)                                                              \
  GTEST_SKIP() << "the display reports " << ListMonitors().size()                             \
               << " monitor(s); these tests need two (an X display of two screens joined by " \
                  "Xinerama)"

// Each colour byte depends on the position, so a shifted picture does not match: one pixel to the
// right changes red by 7, modulo 256. The point (10, 3) gives 70, 39, 9.
COLORREF Pattern(int x, int y) {
  return RGB((x * 7) & 0xFF, (y * 13) & 0xFF, (x ^ y) & 0xFF);
}

// Both sides of a comparison go through this one conversion. A failure is recorded with EXPECT,
// since ASSERT cannot be used in a function that returns a value.
PackedDib BlockOf(HBITMAP bitmap, HPALETTE palette) {
  PackedDib block;
  WindowDc screen(nullptr);
  EXPECT_TRUE(DibFromBitmap(screen.get(), bitmap, palette, block));
  return block;
}

// What the screen shows in `area` (screen coordinates), read straight from the screen's DC.
PackedDib ScreenPixels(const Rect& area) {
  WindowDc screen(nullptr);
  MemoryDc memory(CreateCompatibleDC(screen.get()));
  // Made to match the screen's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
  // and a bitmap made to match it would be monochrome too.
  GdiBitmap bitmap(CreateCompatibleBitmap(screen.get(), static_cast<int>(area.Width()),
                                          static_cast<int>(area.Height())));
  {
    // The selection lasts only for this block, because GDI wants a bitmap out of every DC before
    // its bits are fetched.
    SelectGuard select(memory.get(), bitmap.get());
    // The source corner can be negative, when a monitor lies to the left of the primary one or
    // above it.
    EXPECT_TRUE(BitBlt(memory.get(), 0, 0, static_cast<int>(area.Width()),
                       static_cast<int>(area.Height()), screen.get(), area.left, area.top,
                       SRCCOPY));
  }
  return BlockOf(bitmap.get(), nullptr);
}

bool SameBlocks(const PackedDib& a, const PackedDib& b) {
  // Two empty blocks do not count as the same, so a picture that failed on both sides cannot pass
  // as a match.
  return a.size() == b.size() && a.size() > 0 && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// A rectangle of `width` x `height` 40 pixels inside the monitor's top-left corner.
RECT InsideMonitor(const MonitorAreas& m, int width, int height) {
  return RECT{m.monitor.left + 40, m.monitor.top + 40, m.monitor.left + 40 + width,
              m.monitor.top + 40 + height};
}

// A rectangle across the edge between the primary monitor and the other one: beside it where
// they lie side by side, across the smaller one's far edge where they overlap.
RECT AcrossTheEdge(const MonitorAreas& primary, const MonitorAreas& other) {
  // With the primary at 0 to 1920 and the other at 1920 to 3200, the edge is 1920 and the window
  // runs from 1770 to 2090. If the other covers 0 to 1024 of the same area, the edge is 1024, and
  // the window lies partly on both.
  int edge = std::min(primary.monitor.right, other.monitor.right);
  if (other.monitor.right <= primary.monitor.left) edge = primary.monitor.left;
  if (other.monitor.left >= primary.monitor.right) edge = primary.monitor.right;
  // Measured from the lower of the two top edges, so that the window does not start above either
  // monitor.
  const int top = std::max(primary.monitor.top, other.monitor.top) + 60;
  return RECT{edge - 150, top, edge + 170, top + 200};
}

// Windows puts the primary monitor's top-left corner at the origin. The list must not be empty,
// and the result refers into it, so the list has to outlive the result.
const MonitorAreas& Primary(const std::vector<MonitorAreas>& monitors) {
  for (const MonitorAreas& m : monitors) {
    if (m.monitor.left == 0 && m.monitor.top == 0) return m;
  }
  return monitors.front();
}

const MonitorAreas& Other(const std::vector<MonitorAreas>& monitors) {
  const MonitorAreas& primary = Primary(monitors);
  for (const MonitorAreas& m : monitors) {
    // Compared by area, so a monitor that exactly mirrors the primary one is not taken for
    // another; if no area differs, the last entry is returned.
    if (!(m == primary)) return m;
  }
  return monitors.back();
}

}  // namespace

TEST(TwoMonitors, DesktopCaptureIsTheVirtualScreenPixelForPixel) {
  SKIP_WITHOUT_TWO_MONITORS();
  const std::vector<MonitorAreas> monitors = ListMonitors();
  const Rect virtualScreen{
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // The system metrics give a second source for the bounds, apart from the monitor list and
  // GetScreenArea.
  EXPECT_EQ(VirtualScreenOf(monitors), virtualScreen);
  EXPECT_EQ(RectOf(GetScreenArea()), virtualScreen);

  const MonitorAreas& other = Other(monitors);
  // Both windows must stay up until the direct copy is taken further down, as the grab is compared
  // with the screen as it is then.
  PaintedTestWindow onPrimary(InsideMonitor(Primary(monitors), 200, 150), WS_POPUP,
                              [](int, int) { return RGB(255, 0, 0); });
  PaintedTestWindow onOther(InsideMonitor(other, 200, 150), WS_POPUP,
                            [](int, int) { return RGB(0, 0, 255); });

  GdiBitmap bitmap;
  GdiPalette palette;
  ASSERT_TRUE(GrabWindow(GetDesktopWindow(), bitmap, palette, 0));
  BITMAP bm{};
  GetObjectW(bitmap.get(), sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, virtualScreen.Width());
  EXPECT_EQ(bm.bmHeight, virtualScreen.Height());
  const PackedDib picture = BlockOf(bitmap.get(), palette.get());
  EXPECT_TRUE(SameBlocks(picture, ScreenPixels(virtualScreen)))
      << "the grab differs from a direct copy of the virtual screen";

  // Each window shows at its place, counted from the virtual screen's top-left corner.
  const Point red = ScreenToPicture(
      Point{Primary(monitors).monitor.left + 100, Primary(monitors).monitor.top + 100},
      virtualScreen);
  // The sample lies 60 pixels inside the window on both axes. With the other monitor starting at
  // -1024 and the virtual screen with it, the screen x of -924 becomes 100 in the picture.
  const Point blue =
      ScreenToPicture(Point{other.monitor.left + 100, other.monitor.top + 100}, virtualScreen);
  EXPECT_EQ(BlockPixel(picture, uint32_t(red.x), uint32_t(red.y)), RGB(255, 0, 0));
  EXPECT_EQ(BlockPixel(picture, uint32_t(blue.x), uint32_t(blue.y)), RGB(0, 0, 255));
}

TEST(TwoMonitors, AWindowAcrossTheMonitorsIsCapturedWhole) {
  SKIP_WITHOUT_TWO_MONITORS();
  const std::vector<MonitorAreas> monitors = ListMonitors();
  PaintedTestWindow window(AcrossTheEdge(Primary(monitors), Other(monitors)), WS_POPUP, Pattern);
  const Rect bounds = RectOf(GetFrameBounds(window.hwnd()));
  int meets = 0;
  for (const MonitorAreas& m : monitors)
    meets += IntersectRects(m.monitor, bounds).IsEmpty() ? 0 : 1;
  // A window on a single monitor would let the rest pass without testing the crossing.
  ASSERT_EQ(meets, 2) << "the window should lie on both monitors";

  GdiBitmap bitmap;
  GdiPalette palette;
  ASSERT_TRUE(GrabWindow(window.hwnd(), bitmap, palette, 0));
  const PackedDib picture = BlockOf(bitmap.get(), palette.get());
  BITMAP bm{};
  GetObjectW(bitmap.get(), sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, bounds.Width());
  EXPECT_EQ(bm.bmHeight, bounds.Height());
  EXPECT_TRUE(SameBlocks(picture, ScreenPixels(bounds)))
      << "the grab differs from what the screen shows of the window";
  // With fewer colour bits the screen rounds the pattern's colours, so exact values are compared
  // only from 24 bits up.
  if (ScreenDepth() >= 24) {
    for (int y = 0; y < bm.bmHeight; ++y) {
      for (int x = 0; x < bm.bmWidth; ++x) {
        // The popup has no border, so picture and pattern count from the same corner. ASSERT stops
        // at the first wrong pixel instead of reporting up to 64000 of them.
        ASSERT_EQ(BlockPixel(picture, uint32_t(x), uint32_t(y)), Pattern(x, y))
            << "at " << x << "," << y;
      }
    }
  }

  // The control walk measures from the same corner: the root covers the whole picture.
  const ControlSnapshot snapshot =
      RecordControls(LiveWindowSource(), WindowIdOf(window.hwnd()), RectOf(GetScreenArea()));
  // Entry 0 is the recorded window itself, so its rectangle starts at 0, 0 and is as large as the
  // grabbed bitmap.
  EXPECT_EQ(LookupControlRect(snapshot, 0), (Rect{0, 0, bm.bmWidth, bm.bmHeight}));
}

TEST(TwoMonitors, CaptureListAndDesktopCaptureHoldWindowsOnEitherMonitor) {
  SKIP_WITHOUT_TWO_MONITORS();
  const std::vector<MonitorAreas> monitors = ListMonitors();
  const auto solid = [](int, int) { return RGB(0, 128, 0); };
  PaintedTestWindow onPrimary(InsideMonitor(Primary(monitors), 160, 120), WS_POPUP, solid,
                              L"On the primary monitor");
  PaintedTestWindow onOther(InsideMonitor(Other(monitors), 160, 120), WS_POPUP, solid,
                            L"On the other monitor");
  const Rect screen = RectOf(GetScreenArea());
  const LiveWindowSource windows;

  const std::vector<CaptureTarget> targets =
      ListCaptureTargets(windows, screen, kNoWindow, {}, CaptureListTexts{u"desktop", u"untitled"});
  for (HWND window : {onPrimary.hwnd(), onOther.hwnd()}) {
    // Looked up by window id anywhere in the list, since other windows on the desktop may be
    // listed as well.
    const bool listed = std::any_of(targets.begin(), targets.end(), [&](const CaptureTarget& t) {
      return t.window == WindowIdOf(window);
    });
    EXPECT_TRUE(listed) << "window at " << RectOf(GetFrameBounds(window)).left;
  }

  // A desktop capture records both, in picture coordinates from the virtual screen's corner.
  const ControlSnapshot snapshot = RecordControls(windows, windows.DesktopWindow(), screen);
  for (HWND window : {onPrimary.hwnd(), onOther.hwnd()}) {
    // The same shift that the recording should have applied: the window's bounds less the virtual
    // screen's corner, which need not be 0, 0.
    const Rect expected = ScreenToPicture(RectOf(GetFrameBounds(window)), screen);
    EXPECT_NE(std::find(snapshot.controlRects.begin(), snapshot.controlRects.end(), expected),
              snapshot.controlRects.end())
        << "window at " << RectOf(GetFrameBounds(window)).left;
  }
}
