/*
 * Checks StampIcon by stamping a known image on a known background and comparing the whole
 * picture, pixel by pixel, with one computed without GDI. A case runs from MakePicture through
 * PaintBackground and StampIcon to Pixels, and Stamped supplies the expected values in the same
 * order. The helpers that draw or read select the bitmap into a context of their own for the
 * length of the call, because a bitmap can be in only one context at a time. The refusal cases
 * compare the picture with its own earlier pixels instead.
 */
#include "cursor/StampIcon.h"

#include <gtest/gtest.h>

#include <vector>

#include "cursor/IconTestIcons.h"

namespace {

using namespace icon_test_files;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// Gives each pixel its own colour, so a stamp moved by one pixel shows. RGB keeps eight bits a
// channel: 2 * 119 = 238 and 3 * 79 = 237 still fit, but a width above 128 or a height above 86
// would wrap.
COLORREF Background(int x, int y) { return RGB(2 * x, 3 * y, 100); }

enum class PictureKind { Section24, Compatible };

GdiBitmap MakePicture(HDC screen, PictureKind kind) {
  if (kind == PictureKind::Compatible) {
    return GdiBitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
  }
  BITMAPINFO info{};
  // The positive height makes the rows bottom-up in memory; the tests don't notice, as they reach
  // pixels only through GDI coordinates.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return GdiBitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

void PaintBackground(HDC screen, HBITMAP picture) {
  MemoryDc dc(CreateCompatibleDC(screen));
  SelectGuard select(dc.get(), picture);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) SetPixelV(dc.get(), x, y, Background(x, y));
  }
}

// Row by row from the top, so pixel (x, y) is at y * kWidth + x, as in Stamped.
std::vector<uint32_t> Pixels(HDC screen, HBITMAP picture) {
  MemoryDc dc(CreateCompatibleDC(screen));
  SelectGuard select(dc.get(), picture);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc.get(), x, y));
  }
  return pixels;
}

// The background with the stamp's top-left corner at (left, top), cut at the edges.
std::vector<uint32_t> Stamped(const Picture& stamp, int left, int top) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // With the corner at (-11, -13), picture pixel (0, 0) takes stamp pixel (11, 13), and
      // columns 0 to 20 and rows 0 to 18 are covered.
      const bool inside = x >= left && x < left + 32 && y >= top && y < top + 32;
      pixels.push_back(inside ? stamp.Over(x - left, y - top, Background(x, y))
                              : Background(x, y));
    }
  }
  return pixels;
}

// The two corners differ in colour, so a turned image can't pass. When the top-left is cut off at
// (-11, -13), the other corner still lands at (20, 18).
Picture StampPicture() {
  Picture p = Marked(RGB(255, 0, 0), RGB(0, 0, 0));
  p.Fill(0, 0, 1, 1, RGB(0, 0, 255));      // top-left corner
  p.Fill(31, 31, 32, 32, RGB(0, 255, 0));  // bottom-right corner
  return p;
}

}  // namespace

TEST(StampIcon, ImageIsCentredOnThePressedPixelAndCutAtTheEdges) {
  ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32) << "the positions below are for 32-pixel icons";
  ASSERT_EQ(GetSystemMetrics(SM_CYICON), 32);
  const Picture stamp = StampPicture();
  const IconHandle icon = IconOf(stamp);
  ASSERT_TRUE(icon);
  struct Case {
    const char* name;
    PictureKind kind;
    int x, y;
    int left, top;  // where the image's top-left corner lands
  };
  // Corners are the pressed pixel less 16: 118 - 16 = 102 and 79 - 16 = 63 leave 18 columns and 17
  // rows visible. A stamp wholly outside still counts as drawn.
  const Case cases[] = {
      {"inside, in a DIB section", PictureKind::Section24, 100, 50, 84, 34},
      {"inside, in a screen-compatible bitmap", PictureKind::Compatible, 100, 50, 84, 34},
      {"cut at the top-left", PictureKind::Section24, 5, 3, -11, -13},
      {"cut at the bottom-right", PictureKind::Compatible, 118, 79, 102, 63},
      {"wholly outside", PictureKind::Section24, -40, 20, -56, 4},
  };
  WindowDc screen(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new picture for each case, so that no earlier stamp remains in it.
    const GdiBitmap picture = MakePicture(screen.get(), c.kind);
    ASSERT_TRUE(picture);
    PaintBackground(screen.get(), picture.get());
    EXPECT_TRUE(StampIcon(screen.get(), picture.get(), icon.get(), c.x, c.y));
    EXPECT_EQ(PixelDifference(Pixels(screen.get(), picture.get()), Stamped(stamp, c.left, c.top),
                              kWidth),
              "");
  }
}

TEST(StampIcon, NothingChangesWithoutAnImageOrAUsableBitmap) {
  WindowDc screen(nullptr);
  const IconHandle icon = IconOf(StampPicture());
  const GdiBitmap picture = MakePicture(screen.get(), PictureKind::Section24);
  PaintBackground(screen.get(), picture.get());
  const std::vector<uint32_t> before = Pixels(screen.get(), picture.get());

  // A bitmap already selected into another context cannot be selected for the stamp.
  MemoryDc holder(CreateCompatibleDC(screen.get()));
  const GdiBitmap held = MakePicture(screen.get(), PictureKind::Section24);
  // Declared after the context and the bitmap, so it is destroyed before either of them.
  SelectGuard hold(holder.get(), held.get());

  struct Case {
    const char* name;
    HBITMAP bitmap;
    HICON icon;
  };
  const Case cases[] = {
      {"no image", picture.get(), nullptr},
      {"no bitmap", nullptr, icon.get()},
      {"bitmap in use elsewhere", held.get(), icon.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(StampIcon(screen.get(), c.bitmap, c.icon, 60, 40));
  }
  // One comparison after the loop is enough, since nothing repaints the picture between cases;
  // (60, 40) lies well inside, so a stray stamp would show.
  EXPECT_EQ(Pixels(screen.get(), picture.get()), before);
}
