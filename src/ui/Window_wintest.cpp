/*
 * Sends a window a message whose handler throws, and checks that the exception stops at the window
 * procedure, raises the failure count by one and leaves the window working.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/HandlerFailures.h"
#include "ui/Window.h"

namespace {

constexpr UINT kFailingMessage = WM_USER + 7;

class FailingWindow : public Window {
 public:
  FailingWindow() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicFailingWindow";
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFailingMessage) throw std::runtime_error("a handler failed");
    return DefaultHandling(message, wParam, lParam);
  }
};

}  // namespace

TEST(WindowEntryPoint, AFailingHandlerIsCountedAndTheWindowGoesOn) {
  FailingWindow window;
  ASSERT_TRUE(window.HasWindow());
  // The count is compared with its earlier value, so failures recorded by other tests in the
  // process do not matter.
  const long before = HandlerFailureCount();
  // The zero comes from DefWindowProcW, which takes over after the exception.
  EXPECT_EQ(SendMessageW(window.hwnd(), kFailingMessage, 0, 0), 0);
  EXPECT_EQ(HandlerFailureCount(), before + 1);
  EXPECT_TRUE(IsWindow(window.hwnd()));
  EXPECT_TRUE(SetWindowTextW(window.hwnd(), L"still answering"));
  EXPECT_EQ(HandlerFailureCount(), before + 1) << "ordinary messages are not failures";
}
