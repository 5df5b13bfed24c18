/*
 * Checks what a throwing handler does to its window, to the failure count and to the user. A
 * hidden window throws on one private message and one command and treats everything else normally,
 * so each test can trigger failures with SendMessageW and then look at the counter or at the
 * message boxes that appeared.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "resource.h"
#include "ui/HandlerFailures.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ResourceLanguage.h"
#include "ui/WinTestSupport.h"
#include "ui/Window.h"

namespace {

// Lies in the range from WM_USER up that is private to a window class, so the system doesn't send
// it by itself and DefWindowProcW answers it with 0.
constexpr UINT kFailingMessage = WM_USER + 7;
constexpr WORD kFailingCommand = 4321;

class FailingWindow : public Window {
 public:
  FailingWindow() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicFailingWindow";
    RegisterWindowClass(wc);
    // Without WS_VISIBLE the 10 x 10 popup is never shown, but it still receives messages sent to
    // it.
    CreateWindowOfClass(wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFailingMessage) throw std::runtime_error("a handler failed");
    if (message == WM_COMMAND && LOWORD(wParam) == kFailingCommand) {
      throw std::runtime_error("a command failed");
    }
    return DefaultHandling(message, wParam, lParam);
  }
};

}  // namespace

TEST(WindowEntryPoint, AFailingHandlerIsCountedAndTheWindowGoesOn) {
  FailingWindow window;
  ASSERT_TRUE(window.HasWindow());
  // The tests compare against a starting value because the counter may already hold failures from
  // earlier tests.
  const long before = HandlerFailureCount();
  // The 0 comes from DefWindowProcW, which Procedure calls after catching the exception.
  EXPECT_EQ(SendMessageW(window.hwnd(), kFailingMessage, 0, 0), 0);
  EXPECT_EQ(HandlerFailureCount(), before + 1);
  EXPECT_TRUE(IsWindow(window.hwnd()));
  // SetWindowTextW sends WM_SETTEXT through the same procedure, which shows that the object still
  // gets messages after the failure.
  EXPECT_TRUE(SetWindowTextW(window.hwnd(), L"still answering"));
  EXPECT_EQ(HandlerFailureCount(), before + 1) << "ordinary messages are not failures";
}

// In the window program a failed handler is told to the user as well: every failed command, and
// any other message once, however often it fails again (a failing paint would otherwise bring
// a box back for ever).
TEST(WindowEntryPoint, AFailingHandlerIsToldToTheUserOnceWhenNoticesAreOn) {
  FailingWindow window;
  ASSERT_TRUE(window.HasWindow());
  // Switches notices off again even when an ASSERT leaves the test early; otherwise later tests
  // would run with them on.
  struct Notices {
    Notices() { SetHandlerFailureNotices(true); }
    ~Notices() { SetHandlerFailureNotices(false); }
  } notices;
  const long before = HandlerFailureCount();
  std::vector<std::wstring> texts;
  {
    MessageBoxAnswerer answerer;
    for (int i = 0; i < 3; ++i) SendMessageW(window.hwnd(), kFailingMessage, 0, 0);
    for (int i = 0; i < 2; ++i) SendMessageW(window.hwnd(), WM_COMMAND, kFailingCommand, 0);
    texts = answerer.Texts();
  }
  // Three failing messages and two failing commands make 5 records but only 1 + 2 = 3 boxes.
  EXPECT_EQ(HandlerFailureCount(), before + 5) << "each failure is recorded";
  ASSERT_EQ(texts.size(), 3u) << "the message once, each command";
  for (const std::wstring& text : texts) EXPECT_EQ(text, LoadResString(IDS_COMMAND_FAILED));
}

TEST(WindowEntryPoint, WithoutNoticesAFailureShowsNothing) {
  FailingWindow window;
  // Notices must be off at this point, or the failing command below would open a box and the test
  // would prove nothing.
  ASSERT_FALSE(HandlerFailureNoticesOn()) << "a run without a window never waits on a box";
  MessageBoxAnswerer answerer;
  SendMessageW(window.hwnd(), WM_COMMAND, kFailingCommand, 0);
  // Gives a box that was only posted for later 100 ms to appear before the check that there was
  // none.
  PumpMessages(100);
  EXPECT_TRUE(answerer.Texts().empty());
}
