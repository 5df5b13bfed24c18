/*
 * Runs the capture session on real desktop windows and reads back the picture, the control
 * snapshot, the tree selection and the status panes. Targets sit at fixed screen positions and
 * paint colours computed from the pixel position, so the expected rectangles and colours can be
 * worked out beforehand. The capture dialog and the context menu hold up the test's thread, so
 * helper threads find those windows and answer them. Posted notifications, timers and hot keys
 * take effect only once PumpMessages has run, which is why it stands between an action and its
 * checks.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <thread>

#include "app/FrameTestSupport.h"
#include "capture/CaptureOptions.h"
#include "capture/Grab.h"
#include "capture/ScreenArea.h"
#include "image/DibGdi.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/TestChildren.h"
#include "ui/TestCover.h"

namespace {

// The masks keep each channel in a byte. At (200, 150) red is 600 & 0xFF = 88 and green is 750 &
// 0xFF = 238, giving RGB(88, 238, 90).
COLORREF TargetColor(int x, int y) { return RGB((x * 3) & 0xFF, (y * 5) & 0xFF, 90); }

// A target window with two buttons, one inside a group box, placed away from the frame.
struct Target {
  // The screen rectangle gives a 300 x 200 window. A plain popup has no border or caption, so the
  // children's client coordinates are also their picture coordinates.
  PaintedTestWindow window{{700, 150, 1000, 350}, WS_POPUP, TargetColor, L"Capture target"};
  HWND group = nullptr;
  HWND button = nullptr;
  Target() {
    group = CreateWindowExW(0, L"BUTTON", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 20,
                            150, 100, window.hwnd(), nullptr, nullptr, nullptr);
    button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 50,
                             60, 25, window.hwnd(), nullptr, nullptr, nullptr);
    // The button lies wholly inside the group box, so the z-order is set explicitly. The tests
    // rely on it: control 1 is the button and control 2 the group box.
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(window.hwnd());
    PumpMessages(100);
  }
};

PackedDib PictureOf(HBITMAP bitmap) {
  WindowDc screen(nullptr);
  PackedDib block;
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(DibFromBitmap(screen.get(), bitmap, nullptr, block));
  return block;
}

}  // namespace

TEST(CaptureSession, CaptureTakesPixelsControlsAndReadOuts) {
  TestFrame t;
  Target target;
  // Called directly, so neither the dialog nor a trigger takes part in this test.
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);  // the tree's selection notification arrives posted

  ASSERT_TRUE(t.frame->View().HasPicture());
  EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 300, 200}));
  const PackedDib picture = PictureOf(t.frame->View().GetPictureBitmap());
  // The point is clear of the group box, which ends at (160, 120), so the window's own painting
  // must show there.
  EXPECT_EQ(BlockPixel(picture, 200, 150), TargetColor(200, 150));

  const ControlSnapshot& snapshot = t.frame->Snapshot();
  // The window itself plus its two children.
  ASSERT_EQ(snapshot.controlRects.size(), 3u);
  EXPECT_EQ(snapshot.controlRects[0], (Rect{0, 0, 300, 200}));
  // The offset is the negated top left corner of the window: a button corner at screen (730, 200)
  // becomes (30, 50) in the picture.
  EXPECT_EQ(snapshot.captureOffset, (Point{-700, -150}));
  // In z-order the button (brought to the top) comes before the group box.
  EXPECT_EQ(snapshot.controlRects[1], (Rect{30, 50, 90, 75}));
  EXPECT_EQ(snapshot.controlRects[2], (Rect{10, 20, 160, 120}));
  EXPECT_EQ(snapshot.items[1].text, u"\"OK\":Button");
  EXPECT_EQ(snapshot.items[1].kind, CTLKIND_PUSHBUTTON);
  EXPECT_EQ(snapshot.items[2].kind, CTLKIND_GROUPBOX);

  // The item data is the control's index in the snapshot, so 0 stands for the first rectangle.
  EXPECT_EQ(t.frame->Tree().GetCaretItemData(), std::optional<uint32_t>(0)) << "the root";
  EXPECT_EQ(t.frame->View().GetControlRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(t.Pane(ID_INDICATOR_DIMENSIONS), L"300x200");
  EXPECT_EQ(t.Pane(ID_INDICATOR_COORDS), L"(0,0)-(300,200)");
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), std::to_wstring(BitmapBitCount(GetDC(nullptr),
                                                                       t.frame->View().GetPictureBitmap())) + L"Bits");

  // Picking a point on the button selects the button; on the group box's frame, the group box.
  SendMessageW(t.frame->hwnd(), UWM_VIEWNOTIFY, VN_PICKCONTROL, MAKELPARAM(40, 60));
  PumpMessages(100);
  EXPECT_EQ(t.frame->Tree().GetCaretItemData(), std::optional<uint32_t>(1));
  EXPECT_EQ(t.frame->View().GetControlRect(), (Rect{30, 50, 90, 75}));
  EXPECT_EQ(t.Pane(ID_INDICATOR_DIMENSIONS), L"60x25");
  // (12, 110) is inside the group box, 10 to 160 by 20 to 120, but outside the button, 30 to 90 by
  // 50 to 75.
  SendMessageW(t.frame->hwnd(), UWM_VIEWNOTIFY, VN_PICKCONTROL, MAKELPARAM(12, 110));
  PumpMessages(100);
  EXPECT_EQ(t.frame->Tree().GetCaretItemData(), std::optional<uint32_t>(2));
}

TEST(CaptureSession, ControlFollowsAQuarterTurnAndUndo) {
  TestFrame t;
  Target target;
  MoveWindow(target.button, 10, 20, 50, 20, TRUE);  // (10, 20)-(60, 40) in a 300 x 200 capture
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);
  SendMessageW(t.frame->hwnd(), UWM_VIEWNOTIFY, VN_PICKCONTROL, MAKELPARAM(15, 25));
  PumpMessages(100);
  ASSERT_EQ(t.frame->View().GetControlRect(), (Rect{10, 20, 60, 40}));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_ROTATE_CW));
  // A clockwise turn takes (x, y) to (200 - y, x), 200 being the old height. The old bottom 40
  // becomes left 160, the old top 20 becomes right 180, and x from 10 to 60 becomes y from 10 to
  // 60.
  EXPECT_EQ(t.frame->View().GetControlRect(), (Rect{160, 10, 180, 60}));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(t.frame->View().GetControlRect(), (Rect{10, 20, 60, 40}));
}

TEST(CaptureSession, TheDialogArmsATimerThatCapturesAndRestores) {
  TestFrame t;
  Target target;
  // OnCapture copies the globals into the dialog, so the method set here is preselected and the
  // driver only has to choose a window.
  g_nCaptureMethod = 0;
  // ExecuteCommand does not return while the modal dialog is open, so another thread has to answer
  // it. It looks for the dialog 200 times at 50 ms intervals, about 10 seconds.
  std::thread driver([&] {
    for (int i = 0; i < 200; ++i) {
      HWND dialog = FindWindowW(L"#32770", L"キャプチャーウィンドウの選択");
      if (dialog != nullptr) {
        Sleep(200);
        HWND list = GetDlgItem(dialog, IDC_WINDOW_LIST);
        // Starting at -1 searches the whole list. A title that is not found gives LB_ERR, and
        // passing that on to LB_SETCURSEL clears the selection.
        const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(L"Capture target"));
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // Posted, so the driver can finish without waiting for the dialog to close and the frame
        // to arm the capture.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  });
  t.frame->ExecuteCommand(ID_CAPTURE);
  driver.join();
  EXPECT_EQ(t.frame->CaptureTarget(), target.window.hwnd());
  EXPECT_NE(t.frame->CaptureTimer(), 0u);
  EXPECT_TRUE(IsIconic(t.frame->hwnd())) << "out of the way until the capture";
  // Pumping lets WM_TIMER reach OnTimer, which clears the timer, captures and restores the frame.
  // The delay of method 0 has to fit within these 1600 ms.
  PumpMessages(1600);
  EXPECT_EQ(t.frame->CaptureTimer(), 0u);
  EXPECT_FALSE(IsIconic(t.frame->hwnd()));
  EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 300, 200}));
}

TEST(CaptureSession, AHotKeyFiresOnce) {
  TestFrame t;
  // Registers under identifier 0, the one the frame uses for its capture key, so that the frame's
  // own handler can release it.
  ASSERT_TRUE(RegisterHotKey(t.frame->hwnd(), 0, MOD_CONTROL | MOD_ALT, 'Q'));
  EXPECT_FALSE(RegisterHotKey(t.frame->hwnd(), 0, MOD_CONTROL | MOD_ALT, 'Q')) << "taken";
  SendMessageW(t.frame->hwnd(), WM_HOTKEY, 0, 0);
  EXPECT_TRUE(RegisterHotKey(t.frame->hwnd(), 0, MOD_CONTROL | MOD_ALT, 'Q')) << "free again";
  UnregisterHotKey(t.frame->hwnd(), 0);
}

TEST(CaptureSession, TheRightClickMenuPicksTheControlUnderThePoint) {
  TestFrame t;
  Target target;
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);
  // The menu runs its own message loop inside the SendMessage below, so the choice has to come
  // from another thread.
  std::thread chooser([] {
    for (int i = 0; i < 100; ++i) {
      if (HWND menu = FindWindowW(L"#32768", nullptr); menu != nullptr && IsWindowVisible(menu)) {
        Sleep(100);
        // Down highlights the first menu item and Return chooses it, so the test depends on that
        // item being the one that selects the control.
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        return;
      }
      Sleep(30);
    }
  });
  // The press on the button, at zoom 1 with nothing scrolled: client point = picture point.
  SendMessageW(t.frame->View().hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(40, 60));
  chooser.join();
  PumpMessages(150);
  EXPECT_EQ(t.frame->Tree().GetCaretItemData(), std::optional<uint32_t>(1));
  EXPECT_EQ(t.frame->View().GetControlRect(), (Rect{30, 50, 90, 75}));
}

namespace {

// Runs this test program again to press Ctrl+Alt+`key` from another process.
void PressControlAltFromAnotherProcess(char key) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // CreateProcessW may write into its command line, hence a modifiable string. The quotes keep a
  // program path with spaces in one piece.
  std::wstring command = L"\"" + std::wstring(self) + L"\" --press-control-alt " + wchar_t(key);
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  // ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, 20000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Chooses `targetTitle` with the key trigger Ctrl+Alt+`key` in the capture dialog.
void ChooseKeyTrigger(const wchar_t* targetTitle, WORD key, WORD modifiers) {
  for (int i = 0; i < 200; ++i) {
    HWND dialog = FindWindowW(L"#32770", L"キャプチャーウィンドウの選択");
    if (dialog != nullptr) {
      Sleep(200);
      HWND list = GetDlgItem(dialog, IDC_WINDOW_LIST);
      const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(targetTitle));
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      // BM_CLICK makes the button notify the dialog as a mouse click would, which merely setting
      // its check state would not do.
      SendMessageW(GetDlgItem(dialog, IDC_METHOD_HOTKEY), BM_CLICK, 0, 0);
      // The control takes the key in the low byte and HOTKEYF flags in the high byte. These differ
      // from the MOD flags of RegisterHotKey: Ctrl+Alt is 2 + 4 = 6 here but 2 + 1 = 3 there.
      SendMessageW(GetDlgItem(dialog, IDC_HOTKEY), HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(50);
  }
}

}  // namespace

TEST(CaptureSession, TheKeyTriggerCapturesOnARealKeyPressOnce) {
  TestFrame t;
  Target target;
  std::thread driver([] { ChooseKeyTrigger(L"Capture target", 'Q', HOTKEYF_CONTROL | HOTKEYF_ALT); });
  t.frame->ExecuteCommand(ID_CAPTURE);
  driver.join();
  ASSERT_TRUE(IsIconic(t.frame->hwnd()));
  EXPECT_EQ(t.frame->CaptureTimer(), 0u) << "no timer for the key trigger";
  // Gives an unwanted early capture time to show itself before the key is pressed.
  PumpMessages(200);
  EXPECT_FALSE(t.frame->View().HasPicture()) << "nothing before the key";
  PressControlAltFromAnotherProcess('Q');
  // WM_HOTKEY waits in this thread's queue until it is pumped, and only then does the frame
  // capture.
  PumpMessages(500);
  EXPECT_TRUE(t.frame->View().HasPicture());
  EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 300, 200}));
  EXPECT_FALSE(IsIconic(t.frame->hwnd()));
  // One use only: the keys are free again.
  EXPECT_TRUE(RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT, 'Q'));
  UnregisterHotKey(nullptr, 77);
}

TEST(CaptureSession, AKeyTriggerThatIsNoLetterIsRefusedWithAMessage) {
  TestFrame t;
  Target target;
  // Written by the driver and read only after join, so no lock is needed.
  std::wstring shown;
  std::thread driver([&shown] {
    // VK_F1 is 0x70, and 0x20 below it lies 0x50, the code of 'P'. A check that folded lower case
    // to upper case would therefore take F1 for a letter.
    ChooseKeyTrigger(L"Capture target", VK_F1, HOTKEYF_CONTROL | HOTKEYF_ALT);
    // The same driver then answers the warning, which appears after the dialog closes and holds up
    // ArmCapture until it is dismissed.
    for (int i = 0; i < 200; ++i) {
      HWND box = FindWindowW(L"#32770", L"ZEPHIC");
      if (box != nullptr) {
        Sleep(100);
        wchar_t text[256] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shown = text;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  });
  t.frame->ExecuteCommand(ID_CAPTURE);
  driver.join();
  EXPECT_EQ(shown, L"ホットキーのキーコードが無効です");
  EXPECT_TRUE(IsIconic(t.frame->hwnd())) << "the frame still gets out of the way";
  EXPECT_TRUE(RegisterHotKey(nullptr, 78, MOD_CONTROL | MOD_ALT, VK_F1)) << "nothing registered";
  UnregisterHotKey(nullptr, 78);
}

namespace {

// Waits about 9 seconds for another process to create its window and returns null if none appears.
// The extra pause on success leaves time for it to be painted.
HWND WaitForCover(const wchar_t* title) {
  for (int i = 0; i < 300; ++i) {
    if (HWND window = FindWindowW(kTestCoverClass, title)) {
      Sleep(150);
      return window;
    }
    Sleep(30);
  }
  return nullptr;
}

// GW_HWNDNEXT steps downwards through the z-order, so reaching `other` proves that `window` is
// above it. Running out of windows gives false.
bool Below(HWND window, HWND other) {
  for (HWND w = GetWindow(window, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == other) return true;
  }
  return false;
}

}  // namespace

TEST(CaptureSession, ACoveredTargetIsRaisedOrTakenFromItsOwnRendering) {
  // The target is raised over the cover; where the cover stays on top, the target, a window of
  // this process, renders itself. Either way the cover does not show in the picture.
  for (const bool topmost : {false, true}) {
    SCOPED_TRACE(topmost ? "covered by a window kept on top" : "covered by a window");
    TestFrame t;
    Target target;
    // The cover takes the target's lower right part, from (150, 100) in the picture. The checked
    // point (200, 150) is at screen (900, 300), well under it.
    TestChildProcess cover(TestCoverArguments(Rect{850, 250, 1100, 450}, topmost));
    HWND coverWindow = WaitForCover(kTestCoverTitle);
    ASSERT_NE(coverWindow, nullptr);
    // Stands ready before the capture, so an unexpected message box is recorded instead of
    // stopping the test.
    MessageBoxAnswerer answerer;
    t.frame->CaptureWindow(target.window.hwnd());
    PumpMessages(100);
    ASSERT_TRUE(t.frame->View().HasPicture());
    EXPECT_TRUE(answerer.Texts().empty());
    const PackedDib picture = PictureOf(t.frame->View().GetPictureBitmap());
    EXPECT_EQ(BlockPixel(picture, 200, 150), TargetColor(200, 150)) << "under the cover";
    // A topmost cover stays above the target whatever the capture does, so only the ordinary cover
    // can show the raising.
    if (!topmost) {
      EXPECT_TRUE(Below(target.window.hwnd(), coverWindow)) << "raised";
    }
    EXPECT_TRUE(IsWindowVisible(coverWindow));
  }
}

TEST(CaptureSession, AnotherProgramsWindowThatStaysCoveredIsRefusedWithAMessage) {
  TestFrame t;
  const wchar_t* kTarget = L"ZEPHIC covered target";
  // The target runs in a child process, unlike the one in the test before, so the fallback to a
  // window's own rendering does not apply to it.
  TestChildProcess target(TestCoverArguments(Rect{700, 150, 1000, 350}, false, false, kTarget));
  HWND targetWindow = WaitForCover(kTarget);
  ASSERT_NE(targetWindow, nullptr);
  TestChildProcess cover(TestCoverArguments(Rect{850, 250, 1100, 450}, true));
  HWND coverWindow = WaitForCover(kTestCoverTitle);
  ASSERT_NE(coverWindow, nullptr);
  MessageBoxAnswerer answerer;
  t.frame->CaptureWindow(targetWindow);
  PumpMessages(100);
  EXPECT_FALSE(t.frame->View().HasPicture());
  const std::vector<std::wstring> texts = answerer.Texts();
  // Exactly one message: the refusal is told once.
  ASSERT_EQ(texts.size(), 1u);
  // The text names the covering window by its title and class, so the user can find out what is in
  // the way.
  EXPECT_EQ(texts[0],
            L"他のウィンドウが重なっているため、キャプチャできませんでした。\n"
            L"\"ZEPHIC cover\":ZephicTestCover");
  EXPECT_TRUE(IsWindowVisible(coverWindow));
}
