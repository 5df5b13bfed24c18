/*
 * Drives a real strip control inside a visible host window and checks what it reports, draws and
 * sends. The fixture makes the host, then a strip wide enough for a whole number of slots, then
 * adds images coloured by their index. Input arrives as the messages a click or a scroll would
 * cause; results are read from the strip's getters, from the WM_COMMAND messages the host
 * recorded, or from pixels painted into an off-screen bitmap. Expected positions are slot
 * arithmetic: twenty images in nine slots leave first positions 0 to 11.
 */
#include "cursor/IconSelector.h"

#include <gtest/gtest.h>

#include <vector>

#include "cursor/IconTestIcons.h"
#include "ui/Dpi.h"
#include "ui/WinTestSupport.h"

namespace {

using namespace icon_test_files;

constexpr int kStripId = 100;

// A top-level window that holds the strip and keeps the commands it receives.
class StripHost : public Window {
 public:
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
  };

  StripHost() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicStripTestHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"Strip", WS_OVERLAPPEDWINDOW, 0, 50, 50, 600, 300,
                        nullptr, nullptr);
    // Shown without activation, so a test run does not take the focus from the window in use.
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  }
  std::vector<Command> commands;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Both parameters are kept raw, so a test can compare the control id, the notification code
    // and the sender's handle.
    if (message == WM_COMMAND) {
      commands.push_back({wParam, lParam});
      return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }
};

int IconSide() { return GetSystemMetrics(SM_CXICON); }
int SlotWidth() { return IconSide() + 8; }

// A strip with room for `slots` slots (and a few spare pixels FitRect drops).
RECT PlaceFor(int slots) { return RECT{10, 12, 10 + 3 + slots * SlotWidth() + 5, 30}; }

// All three channels stay within a byte for indices 0 to 20, and red alone tells two images apart:
// image 2 is (24, 226, 104), image 3 is (36, 214, 111). A pixel read from the strip thus
// identifies the image shown there.
uint32_t ColourOfImage(int i) { return RGB(12 * i, 250 - 12 * i, 90 + 7 * i); }

void AddImages(CIconSelector& strip, int count) {
  // ASSERT_EQ leaves only this helper, so after a failed addition the caller carries on with fewer
  // images.
  for (int i = 0; i < count; ++i) ASSERT_EQ(strip.AddIcon(SolidIcon(ColourOfImage(i))), 1);
}

struct StripFixture {
  // Declared before the strip because its window is the strip's parent. Members are destroyed in
  // reverse order, so the strip object goes first.
  StripHost host;
  CIconSelector strip;
  explicit StripFixture(int slots, int images) {
    EXPECT_TRUE(strip.Create(host.hwnd(), CIconSelector::FitRect(PlaceFor(slots), WindowDpi(nullptr)), kStripId));
    AddImages(strip, images);
    PumpMessages(20);
  }
};

int RangeMax(HWND bar) {
  int minimum = -1, maximum = -1;
  // SB_CTL, as the bar is a control with a window of its own and not a standard scroll bar of the
  // strip's window.
  GetScrollRange(bar, SB_CTL, &minimum, &maximum);
  EXPECT_EQ(minimum, 0);
  return maximum;
}

// Paint fills the bitmap with this first, so a pixel that DrawStrip leaves alone can be
// recognised.
constexpr COLORREF kUntouched = RGB(255, 0, 255);

// The strip as DrawStrip paints it, read back pixel by pixel.
struct PaintedStrip {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};
PaintedStrip Paint(CIconSelector& strip) {
  PaintedStrip painted;
  RECT client{};
  GetClientRect(strip.hwnd(), &client);
  painted.width = client.right;
  painted.height = client.bottom;
  WindowDc screen(nullptr);
  // Made compatible with the screen: a new memory context holds a monochrome bitmap, and one
  // compatible with that would lose the colours.
  GdiBitmap bitmap(CreateCompatibleBitmap(screen.get(), painted.width, painted.height));
  MemoryDc dc(CreateCompatibleDC(screen.get()));
  SelectGuard select(dc.get(), bitmap.get());
  GdiBrush untouched(CreateSolidBrush(kUntouched));
  FillRect(dc.get(), &client, untouched.get());
  strip.DrawStrip(dc.get());
  // Row by row from the top, the order in which PaintedStrip::At computes its index.
  for (int y = 0; y < painted.height; ++y) {
    for (int x = 0; x < painted.width; ++x) painted.pixels.push_back(GetPixel(dc.get(), x, y));
  }
  return painted;
}

}  // namespace

TEST(IconSelector, FitRectHoldsWholeSlotsAboveAScrollBar) {
  const RECT place = PlaceFor(9);
  // With 32-pixel icons a slot is 40 wide, so a place 368 pixels wide becomes 363. The height of
  // 18 passed in has no effect on the result.
  const RECT fitted = CIconSelector::FitRect(place, WindowDpi(nullptr));
  EXPECT_EQ(fitted.left, place.left);
  EXPECT_EQ(fitted.top, place.top);
  EXPECT_EQ(fitted.right - fitted.left, 3 + 9 * SlotWidth());
  EXPECT_EQ(fitted.bottom - fitted.top,
            GetSystemMetrics(SM_CYICON) + GetSystemMetrics(SM_CYHSCROLL) + 11);
}

TEST(IconSelector, ScrollBarFollowsTheImagesAndTheSelection) {
  struct Case {
    const char* name;
    int images;
    int select;  // -1: leave the selection alone
    bool enabled;
    int rangeMax;  // when enabled
    int position;
    int selected;
  };
  // The highest position is images minus slots, 20 - 9 = 11. A selection right of the shown images
  // becomes the last one shown: 15 - 8 = 7 and 19 - 8 = 11. Image 0 is selected from the start, as
  // the rows that select nothing valid show.
  const Case cases[] = {
      {"twenty images in nine slots", 20, -1, true, 11, 0, 0},
      {"selecting image 15 makes it the last one shown", 20, 15, true, 11, 7, 15},
      {"selecting the last image", 20, 19, true, 11, 11, 19},
      {"a selection beyond the images is ignored", 20, 20, true, 11, 0, 0},
      {"nine images fit", 9, 8, false, 0, 0, 8},
      {"no image", 0, -1, false, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripFixture f(9, c.images);
    EXPECT_EQ(f.strip.VisibleSlots(), 9);
    if (c.select >= 0) f.strip.SetCurSel(c.select);
    HWND bar = f.strip.ScrollBar();
    ASSERT_TRUE(IsWindow(bar));
    EXPECT_EQ(IsWindowEnabled(bar) != FALSE, c.enabled);
    if (c.enabled) {
      EXPECT_EQ(RangeMax(bar), c.rangeMax);
    }
    EXPECT_EQ(f.strip.ScrollPosition(), c.position);
    EXPECT_EQ(f.strip.GetCurSel(), c.selected);
    EXPECT_EQ(f.strip.GetCount(), c.images);
  }
}

TEST(IconSelector, SelectingLeftOfTheShownImagesScrollsBack) {
  StripFixture f(9, 20);
  f.strip.SetCurSel(19);
  EXPECT_EQ(f.strip.ScrollPosition(), 11);
  // Position 11 shows images 11 to 19. Image 4 lies left of them and becomes the first one shown,
  // so images 4 to 12 are visible and 12 is just inside.
  f.strip.SetCurSel(4);
  EXPECT_EQ(f.strip.ScrollPosition(), 4);
  f.strip.SetCurSel(12);  // shown already: no scrolling
  EXPECT_EQ(f.strip.ScrollPosition(), 4);
}

TEST(IconSelector, ScrollRequestsFromTheBarMoveTheFirstShownImage) {
  struct Step {
    WORD request;
    WORD thumb;
    int position;
  };
  // Nine slots, range 0 .. 11; pages move by four.
  const Step steps[] = {
      {SB_LINERIGHT, 0, 1}, {SB_PAGERIGHT, 0, 5},    {SB_THUMBTRACK, 10, 10},
      {SB_PAGERIGHT, 0, 11}, {SB_LINERIGHT, 0, 11},  {SB_ENDSCROLL, 3, 11},
      {SB_THUMBPOSITION, 2, 2}, {SB_PAGELEFT, 0, 0}, {SB_LINELEFT, 0, 0},
  };
  StripFixture f(9, 20);
  // One strip takes all the steps, so each starts where the last one ended: 0, 1, 5, 10, then 14
  // held at 11. SB_ENDSCROLL carries a thumb of 3 that must be ignored, and paging left from 2
  // stops at 0.
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "request " << s.request << " thumb " << s.thumb);
    SendMessageW(f.strip.hwnd(), WM_HSCROLL, MAKEWPARAM(s.request, s.thumb),
                 reinterpret_cast<LPARAM>(f.strip.ScrollBar()));
    EXPECT_EQ(f.strip.ScrollPosition(), s.position);
  }
  // Scrolling shows other images but selects none of them.
  EXPECT_EQ(f.strip.GetCurSel(), 0);
}

TEST(IconSelector, ReleaseInTheBandSelectsItsImageAndTellsTheParent) {
  struct Case {
    const char* name;
    int scrollTo;
    int x, y;
    int selected;
    bool notified;
  };
  const int slot = SlotWidth();
  const int band = IconSide() + 8;
  // Slots start at x = 2, after the border. At position 5 the fourth slot shows image 5 + 3 = 8.
  // Row band - 1 is the last that counts and row band the first that does not. A click on the
  // selected image or on an empty slot leaves the selection but still notifies.
  const Case cases[] = {
      {"second slot", 0, 2 + slot + 5, 10, 1, true},
      {"left border picks the first shown", 5, 0, 10, 5, true},
      {"scrolled, fourth slot", 5, 2 + 3 * slot, band - 1, 8, true},
      {"the selected image again", 0, 10, 10, 0, true},
      {"below the band", 0, 2 + slot + 5, band, 0, false},
      {"slot without an image", 0, 2 + 6 * slot, 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Six images leave the seventh slot empty for the last case; the scrolled cases need twenty to
    // reach position 5.
    StripFixture f(9, 6 + (c.scrollTo > 0 ? 14 : 0));
    SendMessageW(f.strip.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.scrollTo),
                 reinterpret_cast<LPARAM>(f.strip.ScrollBar()));
    // Only commands caused by the release may count, not those from setup or scrolling.
    f.host.commands.clear();
    SendMessageW(f.strip.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(f.strip.GetCurSel(), c.selected);
    ASSERT_EQ(f.host.commands.size(), c.notified ? 1u : 0u);
    if (c.notified) {
      EXPECT_EQ(f.host.commands[0].wParam, MAKEWPARAM(kStripId, CIconSelector::kClicked));
      EXPECT_EQ(f.host.commands[0].lParam, reinterpret_cast<LPARAM>(f.strip.hwnd()));
    }
  }
}

TEST(IconSelector, StripShowsItsImagesFromTheScrollPositionWithTheSelectionMarked) {
  StripFixture f(9, 20);
  f.strip.SetCurSel(10);  // scrolls to 2: slot 8 marked
  ASSERT_EQ(f.strip.ScrollPosition(), 2);
  const PaintedStrip painted = Paint(f.strip);
  const int slot = SlotWidth();
  const int band = IconSide() + 8;
  const COLORREF marked = GetSysColor(COLOR_ACTIVECAPTION);
  for (int s = 0; s < 9; ++s) {
    SCOPED_TRACE(testing::Message() << "slot " << s);
    const int left = 2 + s * slot;  // the band starts at (2, 2)
    // The icon sits 4 pixels inside its slot, and 16 further in is the centre of a 32-pixel icon.
    EXPECT_EQ(painted.At(left + 4 + 16, 2 + 4 + 16), ColourOfImage(2 + s));
    // This pixel and the next lie in the margin around the icon, near opposite corners of the
    // slot, so the mark must fill the whole slot.
    EXPECT_EQ(painted.At(left + 2, 2 + 2), s == 8 ? marked : RGB(255, 255, 255));
    EXPECT_EQ(painted.At(left + slot - 1, 2 + band - 1), s == 8 ? marked : RGB(255, 255, 255));
  }
  // The sunken border: dark above and left, light below and right.
  const int w = painted.width, h = painted.height;
  struct Edge {
    const char* name;
    int x, y;
    COLORREF colour;
  };
  const Edge edges[] = {
      {"top", 30, 0, RGB(0, 0, 0)},
      {"left", 0, 20, RGB(0, 0, 0)},
      {"inner top", 30, 1, GetSysColor(COLOR_BTNSHADOW)},
      {"inner left", 1, 20, GetSysColor(COLOR_BTNSHADOW)},
      {"bottom", 30, h - 1, GetSysColor(COLOR_BTNHIGHLIGHT)},
      {"right", w - 1, 20, GetSysColor(COLOR_BTNHIGHLIGHT)},
      {"bottom-left corner", 0, h - 1, GetSysColor(COLOR_BTNHIGHLIGHT)},
      // Each line stops one pixel short of its end point: this corner is never drawn.
      {"top-right corner", w - 1, 0, kUntouched},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(painted.At(e.x, e.y), e.colour);
  }
}

TEST(IconSelector, ImagesAreDestroyedWithRemoveAllAndWithTheWindow) {
  const long before = HandleCounts::User();
  {
    StripFixture f(9, 5);
    // Index 5 is one past the last of five images.
    EXPECT_EQ(f.strip.GetIcon(5), nullptr);
    EXPECT_EQ(f.strip.GetIcon(-1), nullptr);
    const HICON first = f.strip.GetIcon(0);
    ASSERT_NE(first, nullptr);
    f.strip.RemoveAll();
    EXPECT_EQ(HandleCounts::User(), before);
    EXPECT_EQ(f.strip.GetCount(), 0);
    EXPECT_EQ(f.strip.GetCurSel(), -1);
    EXPECT_EQ(f.strip.GetIcon(0), nullptr);
    // A null icon is turned down with 0 and leaves the count alone.
    EXPECT_EQ(f.strip.AddIcon(IconHandle{}), 0);
    EXPECT_EQ(f.strip.GetCount(), 0);

    AddImages(f.strip, 3);
    // The first image added to an emptied strip is selected again.
    EXPECT_EQ(f.strip.GetCurSel(), 0);
    DestroyWindow(f.strip.hwnd());
    EXPECT_EQ(HandleCounts::User(), before);
    // The strip object outlives its window here and must answer as an empty strip.
    EXPECT_EQ(f.strip.GetCount(), 0);
  }
  EXPECT_EQ(HandleCounts::User(), before);
}
