#include "view/ImageButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Handles.h"
#include "ui/WinTestSupport.h"
#include "ui/Window.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kArrowSize = 13;
constexpr int kArrowUp = 0;

// A visible top-level window holding one owner-drawn button, passing the drawing requests to
// the button's object as a dialog does.
class ButtonHost : public Window {
 public:
  ButtonHost(int buttonWidth, int buttonHeight) {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicImageButtonHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"Host", WS_POPUP | WS_VISIBLE, 0, 40, 40, 200, 120,
                        nullptr, nullptr);
    MakeButton(buttonWidth, buttonHeight);
    PumpMessages(100);
  }

  HWND MakeButton(int width, int height) {
    button_ = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10,
                              width, height, hwnd(), nullptr, Instance(), nullptr);
    return button_;
  }
  HWND button() const { return button_; }
  std::vector<WORD> notifications;  // from the button, in order

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == button_) {
      notifications.push_back(HIWORD(wParam));
      return 0;
    }
    if (message == WM_DRAWITEM) {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (SubclassedControl* control = SubclassedControl::FromHandle(draw->hwndItem)) {
        control->DrawItem(*draw);
        return TRUE;
      }
    }
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  HWND button_ = nullptr;
};

ImageListHandle LoadArrows() {
  return ImageListHandle(ImageList_LoadImageW(Window::Instance(), MAKEINTRESOURCEW(IDB_ARROWS),
                                              kArrowSize, 4, kMagenta, IMAGE_BITMAP, 0));
}

// The button's pixels as the screen shows them, row by row.
struct ButtonPixels {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

ButtonPixels ReadButton(HWND button) {
  ButtonPixels p;
  RECT r{};
  GetClientRect(button, &r);
  p.width = r.right;
  p.height = r.bottom;
  WindowDc dc(button);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(GetPixel(dc.get(), x, y));
  }
  return p;
}

// What the screen makes of a colour (displays of 16 bits and palettes round it).
COLORREF Shown(HWND window, COLORREF colour) {
  WindowDc dc(window);
  return GetNearestColor(dc.get(), colour);
}

// Whether a face pixel shows the face colour. Palette displays dither the face brush into a
// pattern of palette colours, so there the face cannot be told by one pixel.
bool ShowsFace(HWND button, COLORREF pixel) {
  return ScreenDepth() <= 8 || pixel == Shown(button, GetSysColor(COLOR_BTNFACE));
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool operator==(const Box&) const = default;
};

Box BoundsOf(const ButtonPixels& p, COLORREF colour) {
  Box box{p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.At(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

}  // namespace

TEST(ImageButton, FaceAndEdgesRaisedOrPressed) {
  ButtonHost host(16, 16);
  CImageButton button;
  ASSERT_TRUE(button.Subclass(host.button()));
  InvalidateRect(host.button(), nullptr, TRUE);
  PumpMessages(100);
  const ButtonPixels raised = ReadButton(host.button());
  SendMessageW(host.button(), BM_SETSTATE, TRUE, 0);
  PumpMessages(100);
  const ButtonPixels pressed = ReadButton(host.button());

  struct Case {
    bool pressed;
    int x, y;
    int sysColour;  // -1: the black stock pen
  };
  const Case cases[] = {
      // Raised: light top and left, grey then black on the right and bottom.
      {false, 0, 0, COLOR_BTNHIGHLIGHT},
      {false, 14, 0, COLOR_BTNHIGHLIGHT},
      {false, 0, 14, COLOR_BTNHIGHLIGHT},
      {false, 14, 1, COLOR_BTNSHADOW},
      {false, 14, 14, COLOR_BTNSHADOW},
      {false, 1, 14, COLOR_BTNSHADOW},
      {false, 15, 0, -1},
      {false, 15, 15, -1},
      {false, 0, 15, -1},
      {false, 1, 1, COLOR_BTNFACE},
      {false, 13, 13, COLOR_BTNFACE},
      // Pressed: grey top and left with black inside it, light right and bottom.
      {true, 0, 0, COLOR_BTNSHADOW},
      {true, 15, 0, COLOR_BTNSHADOW},
      {true, 0, 15, COLOR_BTNSHADOW},
      {true, 15, 15, COLOR_BTNHIGHLIGHT},
      {true, 5, 15, COLOR_BTNHIGHLIGHT},
      {true, 15, 5, COLOR_BTNHIGHLIGHT},
      {true, 1, 1, -1},
      {true, 1, 14, -1},
      {true, 14, 1, -1},
      {true, 2, 2, COLOR_BTNFACE},
      {true, 14, 14, COLOR_BTNFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.pressed ? "pressed" : "raised") << " at " << c.x << "," << c.y);
    const COLORREF pixel = (c.pressed ? pressed : raised).At(c.x, c.y);
    if (c.sysColour == COLOR_BTNFACE) {
      EXPECT_TRUE(ShowsFace(host.button(), pixel)) << pixel;
    } else {
      EXPECT_EQ(pixel,
                Shown(host.button(), c.sysColour < 0 ? RGB(0, 0, 0) : GetSysColor(c.sysColour)));
    }
  }
}

TEST(ImageButton, ImageCentredTransparentAndMovedByOneWhenPressed) {
  // The up arrow's blue covers rows and columns 1 to 11 of its 13 x 13 cell.
  struct Case {
    int width, height;
    bool pressed;
  };
  const Case cases[] = {{16, 16, false}, {16, 16, true}, {31, 20, false}, {31, 20, true}};
  ImageListHandle arrows = LoadArrows();
  ASSERT_TRUE(arrows);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.pressed ? " pressed" : ""));
    ButtonHost host(c.width, c.height);
    CImageButton button;
    ASSERT_TRUE(button.Subclass(host.button()));
    button.SetImageList(arrows.get(), kArrowUp);  // repaints by itself
    PumpMessages(100);
    if (c.pressed) {
      SendMessageW(host.button(), BM_SETSTATE, TRUE, 0);
      PumpMessages(100);
    }
    const ButtonPixels p = ReadButton(host.button());

    const int shift = c.pressed ? 1 : 0;
    const int imageLeft = (c.width - kArrowSize) / 2 + shift;
    const int imageTop = (c.height - kArrowSize) / 2 + shift;
    EXPECT_EQ(BoundsOf(p, Shown(host.button(), kBlue)),
              (Box{imageLeft + 1, imageTop + 1, imageLeft + 12, imageTop + 12}));
    EXPECT_EQ(BoundsOf(p, Shown(host.button(), kMagenta)), (Box{p.width, p.height, 0, 0}))
        << "the mask colour shows";
    EXPECT_TRUE(ShowsFace(host.button(), p.At(imageLeft, imageTop)));
  }
}

TEST(ImageButton, QuickSecondClickIsAnotherClick) {
  ButtonHost host(16, 16);
  CImageButton button;
  ASSERT_TRUE(button.Subclass(host.button()));
  RECT r{};
  GetWindowRect(host.button(), &r);
  ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 2);
  EXPECT_EQ(host.notifications, (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
}

TEST(ImageButton, WindowMadeAgainForgetsTheList) {
  // The list belongs to whoever gave it (the dialog destroys it with its window), so a button
  // whose window is gone must not draw from it again.
  ButtonHost host(16, 16);
  ImageListHandle arrows = LoadArrows();
  CImageButton button;
  ASSERT_TRUE(button.Subclass(host.button()));
  button.SetImageList(arrows.get(), kArrowUp);
  PumpMessages(100);
  ASSERT_NE(BoundsOf(ReadButton(host.button()), Shown(host.button(), kBlue)).right, 0);
  DestroyWindow(host.button());

  ASSERT_TRUE(button.Subclass(host.MakeButton(16, 16)));
  InvalidateRect(host.button(), nullptr, TRUE);
  PumpMessages(100);
  const ButtonPixels p = ReadButton(host.button());
  EXPECT_EQ(BoundsOf(p, Shown(host.button(), kBlue)).right, 0) << "drew from the old list";
  EXPECT_TRUE(ShowsFace(host.button(), p.At(8, 8)));
}
