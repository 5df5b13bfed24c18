#include "app/StatusBar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// A plain top-level window holding one status bar.
class BarWindow {
 public:
  BarWindow() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZephicStatusBarTest";
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            900, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd_ != nullptr && bar_.Create(hwnd_, 59393)) {
      ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
      bar_.Resize();
      UpdateWindow(hwnd_);
    }
    PumpMessages(50);
  }
  ~BarWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  BarWindow(const BarWindow&) = delete;
  BarWindow& operator=(const BarWindow&) = delete;

  StatusBar& bar() { return bar_; }

  // The bar's pixels as they are on the screen now, 32 bits a pixel.
  std::vector<uint8_t> Pixels() {
    RECT client;
    GetClientRect(bar_.hwnd(), &client);
    WindowDc barDc(bar_.hwnd());
    MemoryDc memDc(CreateCompatibleDC(barDc.get()));
    BITMAPINFOHEADER header{sizeof(header), client.right, -client.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    GdiBitmap section(CreateDIBSection(barDc.get(), reinterpret_cast<BITMAPINFO*>(&header),
                                       DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memDc || !section || bits == nullptr) return {};
    SelectGuard select(memDc.get(), section.get());
    BitBlt(memDc.get(), 0, 0, client.right, client.bottom, barDc.get(), 0, 0, SRCCOPY);
    GdiFlush();
    const uint8_t* first = static_cast<const uint8_t*>(bits);
    return std::vector<uint8_t>(first, first + size_t(client.right) * size_t(client.bottom) * 4);
  }

 private:
  HWND hwnd_ = nullptr;
  StatusBar bar_;
};

}  // namespace

// Panes set for the next paint, one after the other, look after that paint as if each had been
// drawn at once: setting the second must not lose the first, still waiting to be drawn.
TEST(StatusBar, PanesSetForTheNextPaintAreDrawnWithIt) {
  BarWindow window;
  StatusBar& bar = window.bar();
  ASSERT_NE(bar.hwnd(), nullptr);
  const std::vector<uint8_t> blank = window.Pixels();
  ASSERT_FALSE(blank.empty());

  bar.SetPaneText(ID_INDICATOR_BITS, L"8Bits");
  bar.SetPaneText(ID_INDICATOR_FILESIZE, L"123456");
  const std::vector<uint8_t> atOnce = window.Pixels();
  EXPECT_NE(atOnce, blank) << "the texts show";

  bar.SetPaneText(ID_INDICATOR_BITS, L"");
  bar.SetPaneText(ID_INDICATOR_FILESIZE, L"");
  EXPECT_EQ(window.Pixels(), blank);

  bar.SetPaneText(ID_INDICATOR_BITS, L"8Bits", StatusBar::Drawing::kWithNextPaint);
  bar.SetPaneText(ID_INDICATOR_FILESIZE, L"123456", StatusBar::Drawing::kWithNextPaint);
  EXPECT_EQ(bar.PaneText(ID_INDICATOR_BITS), L"8Bits");
  EXPECT_EQ(bar.PaneText(ID_INDICATOR_FILESIZE), L"123456");
  UpdateWindow(bar.hwnd());
  EXPECT_EQ(window.Pixels(), atOnce);
}
