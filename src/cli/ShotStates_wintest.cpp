// Shots of the states a manual shows, against windows of other processes: steps that open a
// dialog and type into it, open menus and drop-down lists in the picture and the map, covered
// windows raised or refused, the caret left out, waiting for a window that comes late.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "automation/UiStepRunner.h"
#include "capture/ControlPath.h"
#include "capture/Grab.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "capture/ShotArea.h"
#include "capture/ShotGrab.h"
#include "cli/CliRun.h"
#include "cli/SampleWindow.h"
#include "document/PictureDocument.h"
#include "geometry/Rect_win.h"
#include "ui/TestChildren.h"
#include "ui/TestCover.h"
#include "ui/WinTestSupport.h"

namespace {

// Widens byte by byte, so it suits plain ASCII arguments and decodes no multi-byte text. The cast
// through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 becomes 0x00E9, not
// 0xFFE9.
std::wstring Wide(const char* text) {
  std::wstring wide;
  for (; *text != 0; ++text) wide += wchar_t(static_cast<unsigned char>(*text));
  return wide;
}

// --states-sample TITLE X Y LIFETIME_MS [DELAY_MS]: the sample window with its states, shown
// after DELAY_MS.
int StatesSampleMain(int argc, char** argv) {
  // The title, position and lifetime sit in argv[2] to argv[5], so fewer than six arguments would
  // read past the end. The delay in argv[6] is optional. Exit code 1 means bad arguments, 2 means
  // that the window could not be made.
  if (argc < 6) return 1;
  // A control can be created only once its window class is registered, so this has to come before
  // the SampleWindow below.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The delay runs before the window is made, so until then a search by title finds nothing at
  // all, not even a hidden window. The test of the late window depends on that.
  if (argc > 6) Sleep(DWORD(std::atoi(argv[6])));
  SampleWindow window(Wide(argv[2]).c_str(), std::atoi(argv[3]), std::atoi(argv[4]), kSampleStates);
  if (window.hwnd() == nullptr) return 2;
  PumpWhileWindowLives(window.hwnd(), DWORD(std::atoi(argv[5])));
  return 0;
}

// The name here has to match the first word that SampleArguments writes, or the child process
// would not reach StatesSampleMain.
const TestChildRegistration kStatesSample("--states-sample", StatesSampleMain);

// Polls every 30 ms until a visible window matches, and gives nullptr once `timeout` milliseconds
// have passed. A null title matches any title, which is how the tests find menus and drop-down
// lists. The unsigned subtraction stays right when GetTickCount wraps around to zero.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeout = 15000) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout) {
    HWND window = FindWindowW(className, title);
    if (window != nullptr && IsWindowVisible(window)) {
      // A window counts as visible before it has necessarily painted itself; the pause gives its
      // process time to do so before a test takes pixels or sends input.
      Sleep(100);
      return window;
    }
    Sleep(30);
  }
  return nullptr;
}

// Builds what StatesSampleMain reads back. Title A at 60, 60 gives: --states-sample "A" 60 60
// 60000 0, so the window lives for at most a minute. The quotes keep a title with spaces in one
// argument; a title holding a quote would break the split.
std::wstring SampleArguments(const wchar_t* title, int x, int y, int delay = 0) {
  return L"--states-sample \"" + std::wstring(title) + L"\" " + std::to_wstring(x) + L" " +
         std::to_wstring(y) + L" 60000 " + std::to_wstring(delay);
}

// Reads any bitmap as 32-bit pixels, whatever its own depth, so that pictures from different
// sources can be compared with ==. The vectors carry no width, so equal vectors mean equal
// pictures only where the sizes are known to agree.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObjectW(bitmap, sizeof(bm), &bm);
  std::vector<uint32_t> pixels(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  BITMAPINFO info{};
  // The negative height asks for rows from the top down, so the first element is the top left
  // pixel. At 32 bits a pixel the rows need no padding, and width times height elements are
  // exactly enough for GetDIBits.
  info.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// What the screen shows of `area` now.
std::vector<uint32_t> ScreenPixels(const Rect& area) {
  GdiBitmap bitmap;
  GdiPalette palette;
  // A failed grab gives an empty vector, which differs from the pixels of any real picture, so a
  // comparison with it fails instead of passing by accident.
  if (!GrabScreenRect(area, bitmap, palette, 0)) return {};
  return PixelsOf(bitmap.get());
}

// The result is in screen coordinates, the same system that EntriesOfKind converts to, so the two
// can be compared directly.
Rect WindowRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return RectOf(r);
}

// Fills in just the kind, the text and the window selector; every other field keeps its default. A
// test that needs more, such as a point within the control, sets it on the returned step.
UiStep Step(UiStepKind kind, std::u16string text = {}, std::u16string window = {}) {
  UiStep step{kind, std::move(text)};
  step.window = std::move(window);
  return step;
}

// Sends WM_GETTEXT because GetWindowText does not read the text of a control in another process,
// while the system carries this message's buffer across. The 100 characters include the ending
// zero, so longer text is cut to 99.
std::wstring EditText(HWND dialog) {
  wchar_t text[100] = {};
  SendMessageW(GetDlgItem(dialog, kSampleDialogEditId), WM_GETTEXT, 100,
               reinterpret_cast<LPARAM>(text));
  return text;
}

// The entries of `kind` in the snapshot, in screen coordinates.
std::vector<Rect> EntriesOfKind(const ControlSnapshot& snapshot, ControlKind kind) {
  std::vector<Rect> rects;
  for (const ControlItem& item : snapshot.items) {
    if (item.kind != kind) continue;
    const Rect r = snapshot.controlRects[item.entry];
    // The snapshot's rectangles are relative to the picture, and captureOffset is what was added
    // to get there. With a picture whose corner is at 100, 90 on the screen the offset is -100,
    // -90, so an entry at 0, 0 comes back as 100, 90.
    rects.push_back(OffsetRectBy(r, -snapshot.captureOffset.x, -snapshot.captureOffset.y));
  }
  return rects;
}

}  // namespace

TEST(ShotStates, StepsOpenADialogTypeIntoItAndCloseIt) {
  const wchar_t* kTitle = L"ZEPHIC steps sample";
  TestChildProcess sample(SampleArguments(kTitle, 60, 60));
  HWND target = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(target, nullptr);

  // The order matters: the last two steps name the dialog as their window, and it exists only
  // after the click has been handled, so the wait stands between them.
  const std::vector<UiStep> open = {
      Step(UiStepKind::kClick, u"\"Options...\":Button"),
      Step(UiStepKind::kWait, u"Sample options"),
      Step(UiStepKind::kType, u"hello", u"Sample options"),
      Step(UiStepKind::kKeys, u"Backspace Shift+A", u"Sample options"),
  };
  const UiRunResult opened = RunUiSteps(open, target, 10000);
  ASSERT_EQ(opened.status, UiRunStatus::kDone)
      << std::string(opened.message.begin(), opened.message.end());
  // No sleep: each step returned once the program had handled it.
  HWND dialog = FindWindowW(L"#32770", kSampleDialogTitle);
  ASSERT_NE(dialog, nullptr);
  // Backspace takes the "o" off "hello" and Shift+A adds a capital A, which shows that the
  // modifier was held for the key and that both steps reached the same edit.
  EXPECT_EQ(EditText(dialog), L"hellA");

  const UiRunResult closed =
      RunUiSteps({Step(UiStepKind::kClose, u"Sample options")}, target, 10000);
  EXPECT_EQ(closed.status, UiRunStatus::kDone);
  // Looked up without a pause again, so the close step may return only once the dialog is really
  // gone. The main window has to outlive it.
  EXPECT_EQ(FindWindowW(L"#32770", kSampleDialogTitle), nullptr);
  EXPECT_TRUE(IsWindowVisible(target));
}

TEST(ShotStates, AStepThatCannotFinishFailsNamingIt) {
  const wchar_t* kTitle = L"ZEPHIC failing steps sample";
  TestChildProcess sample(SampleArguments(kTitle, 80, 80));
  HWND target = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(target, nullptr);
  struct Case {
    const char* name;
    std::vector<UiStep> steps;
    UiRunStatus status;
    size_t failedStep;
  };
  // The point is counted from the control's corner, and 500 lies beyond the right edge of the
  // button. The button itself is found, so the expected status is kFailed and not kNotFound.
  UiStep outside = Step(UiStepKind::kClick, u"\"OK\":Button");
  outside.at = Point{500, 5};
  // The statuses tell two failures apart: kNotFound when a control or window cannot be found in
  // time, kFailed when it was found but the step could not be completed. The window that does not
  // go is the target itself, which stays open throughout.
  const std::vector<Case> cases = {
      {"no such control",
       {Step(UiStepKind::kSleep), Step(UiStepKind::kClick, u"\"Nope\":Button")},
       UiRunStatus::kNotFound,
       1},
      {"a window that never comes",
       {Step(UiStepKind::kWait, u"title~Never there")},
       UiRunStatus::kNotFound,
       0},
      {"a window that does not go",
       {Step(UiStepKind::kGone, u"ZEPHIC failing steps sample")},
       UiRunStatus::kFailed,
       0},
      {"a point outside the control", {outside}, UiRunStatus::kFailed, 0},
      {"another window that is not there",
       {Step(UiStepKind::kKeys, u"Tab", u"title~Not there either")},
       UiRunStatus::kNotFound,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The timeout is short because these cases are meant to run out of time; the other tests allow
    // 10 seconds for steps that should succeed.
    const UiRunResult result = RunUiSteps(c.steps, target, 400);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.failedStep, c.failedStep);
    // failedStep counts from zero but the message counts from one. In the first case the sleep
    // passes and the click at index 1 fails, so the message must hold "2 (" followed by the
    // click's description and a closing bracket.
    const std::string number = std::to_string(c.failedStep + 1);
    const std::u16string named = std::u16string(number.begin(), number.end()) + u" (" +
                                 DescribeUiStep(c.steps[c.failedStep]) + u")";
    EXPECT_NE(result.message.find(named), std::u16string::npos);
  }
  // A press that would land on another program's window kept on top is not given.
  TestChildProcess cover(TestCoverArguments(Rect{0, 0, 1280, 1024}, true));
  // The cover has to be on the screen before the click is tried; otherwise the press would reach
  // the button and the step would succeed.
  ASSERT_NE(WaitForWindow(kTestCoverClass, kTestCoverTitle), nullptr);
  const UiRunResult covered =
      RunUiSteps({Step(UiStepKind::kClick, u"\"OK\":Button")}, target, 2000);
  EXPECT_EQ(covered.status, UiRunStatus::kFailed);
  EXPECT_NE(covered.message.find(u"\"ZEPHIC cover\":ZephicTestCover"), std::u16string::npos);
}

TEST(ShotStates, OpenMenusAndListsArePartOfThePictureAndTheMap) {
  const wchar_t* kTitle = L"ZEPHIC pop-up sample";
  TestChildProcess sample(SampleArguments(kTitle, 100, 90));
  HWND target = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(target, nullptr);
  struct Case {
    const char* name;
    std::vector<UiStep> steps;
    const wchar_t* popupClass;
    ControlKind kind;
  };
  const Case cases[] = {
      {"the File menu opened by keys",
       {Step(UiStepKind::kKeys, u"Alt+F")},
       L"#32768",
       CTLKIND_MENU},
      {"the combo box's list opened by a click",
       {Step(UiStepKind::kClick, u"\"\":ComboBox")},
       L"ComboLBox",
       CTLKIND_DROPDOWNLIST},
  };
  // Both cases run against the same sample window, so each one has to close its pop-up at the end
  // before the next can start from a clean state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunUiSteps(c.steps, target, 10000).status, UiRunStatus::kDone);
    HWND popup = WaitForWindow(c.popupClass, nullptr);
    ASSERT_NE(popup, nullptr);
    const Rect popupRect = WindowRectOf(popup);
    // The expected picture is the smallest rectangle holding both windows, since a menu or list
    // may reach past the edge of the window that opened it.
    const Rect area = UnionOfRects(WindowRectOf(target), popupRect);

    PictureDocument document;
    LiveWindowSource windows;
    ShotRules rules;
    rules.popups = true;
    ShotOutcome outcome;
    ASSERT_TRUE(document.Capture(target, false, windows, nullptr, rules, outcome));
    // One pass over the union of the window and its pop-up, as the screen shows it.
    EXPECT_EQ(document.CapturedRect(), (Rect{0, 0, int32_t(area.Width()), int32_t(area.Height())}));
    // ScreenPixels reads the screen at this moment, so the comparison has to be made while the
    // pop-up is still open, before the Esc step below.
    EXPECT_TRUE(PixelsOf(document.CurrentBitmap()) == ScreenPixels(area));
    // Comparing with a list of one also proves that the pop-up was entered just once, and at its
    // true place on the screen.
    EXPECT_EQ(EntriesOfKind(document.Snapshot(), c.kind), std::vector<Rect>{popupRect});
    // The pop-up hangs under the root, and the window's own entries moved with the picture.
    const std::vector<uint32_t> named = ResolveControlPath(
        document.Snapshot(),
        u"\"\":" + std::u16string(c.popupClass, c.popupClass + wcslen(c.popupClass)));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(document.Snapshot().items[named[0]].parent, 0);
    EXPECT_EQ(EntriesOfKind(document.Snapshot(), CTLKIND_WINDOW).front(), WindowRectOf(target));

    // Without the rule the same window is the window alone.
    PictureDocument alone;
    ShotOutcome plain;
    ASSERT_TRUE(alone.Capture(target, false, windows, nullptr, ShotRules{}, plain));
    EXPECT_TRUE(EntriesOfKind(alone.Snapshot(), c.kind).empty());
    const Rect bounds = WindowRectOf(target);
    EXPECT_EQ(alone.CapturedRect(),
              (Rect{0, 0, int32_t(bounds.Width()), int32_t(bounds.Height())}));
    // Closes the pop-up for the next case. For the menu, the first Esc shuts the drop-down but
    // leaves the menu bar active, and the second leaves the bar.
    ASSERT_EQ(RunUiSteps({Step(UiStepKind::kKeys, u"Esc Esc")}, target, 10000).status,
              UiRunStatus::kDone);
  }
}

TEST(ShotStates, ACoveredWindowIsRaisedOrRefusedNeverShotCovered) {
  const wchar_t* kTitle = L"ZEPHIC covered sample";
  TestChildProcess sample(SampleArguments(kTitle, 120, 100));
  HWND target = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(target, nullptr);
  const Rect bounds = WindowRectOf(target);
  PictureDocument uncovered;
  LiveWindowSource windows;
  ShotOutcome first;
  // This reference is taken before any cover exists. Each later shot that succeeds must match it
  // pixel for pixel, so a leftover piece of the cover would show up as a difference.
  ASSERT_TRUE(uncovered.Capture(target, false, windows, nullptr, ShotRules{}, first));
  const std::vector<uint32_t> expected = PixelsOf(uncovered.CurrentBitmap());

  struct Case {
    const char* name;
    Rect cover;
    bool topmost;
  };
  // The partial cover starts 200 across and 150 down from the window's corner: for bounds starting
  // at 120, 100 it spans 320, 250 to 820, 700. The whole cover reaches 20 pixels beyond each edge.
  const Case cases[] = {
      {"partly covered",
       Rect{bounds.left + 200, bounds.top + 150, bounds.left + 700, bounds.top + 600}, false},
      {"wholly covered",
       Rect{bounds.left - 20, bounds.top - 20, bounds.right + 20, bounds.bottom + 20}, false},
      {"partly covered by a window kept on top",
       Rect{bounds.left + 200, bounds.top + 150, bounds.left + 700, bounds.top + 600}, true},
      {"wholly covered by a window kept on top",
       Rect{bounds.left - 20, bounds.top - 20, bounds.right + 20, bounds.bottom + 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestChildProcess cover(TestCoverArguments(c.cover, c.topmost));
    HWND coverWindow = WaitForWindow(kTestCoverClass, kTestCoverTitle);
    ASSERT_NE(coverWindow, nullptr);
    // The capture in an earlier case may have raised the target, so the new cover is put on top
    // explicitly. Without this an ordinary cover could lie behind the target and the case would
    // test nothing.
    SetWindowPos(coverWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages(200);

    PictureDocument document;
    ShotOutcome outcome;
    const bool taken = document.Capture(target, false, windows, nullptr, ShotRules{}, outcome);
    // Raising a window puts it above ordinary windows but not above one kept on top. An ordinary
    // cover must therefore end in a full picture, a topmost one in a refusal that leaves the
    // document empty.
    if (c.topmost) {
      EXPECT_FALSE(taken);
      EXPECT_EQ(outcome.problem, ShotProblem::kCovered);
      EXPECT_EQ(outcome.covering, u"\"ZEPHIC cover\":ZephicTestCover");
      EXPECT_FALSE(document.HasPicture());
      // Through the command line: exit code 3, the covering window named.
      std::vector<std::u16string> args = {u"capture", u"--window", u"ZEPHIC covered sample",
                                          u"--out", u"never-written.png"};
      class Output final : public CliOutput {
       public:
        void Out(std::string_view) override {}
        void Err(std::string_view text) override { err.append(text); }
        std::string err;
      } output;
      EXPECT_EQ(RunCommandLine(ParseCommandLine(args, FileExists), output, u"1.0"), 3);
      EXPECT_NE(output.err.find("\"ZEPHIC cover\":ZephicTestCover"), std::string::npos);
      // A refused shot must not leave an output file behind, not even an empty one.
      EXPECT_EQ(GetFileAttributesW(L"never-written.png"), INVALID_FILE_ATTRIBUTES);
    } else {
      ASSERT_TRUE(taken) << int(outcome.problem);
      EXPECT_TRUE(PixelsOf(document.CurrentBitmap()) == expected);
    }
    // The covering window is left where it was.
    EXPECT_TRUE(IsWindowVisible(coverWindow));
    EXPECT_EQ(WindowRectOf(coverWindow), c.cover);
  }
}

TEST(ShotStates, TheShotIsActiveOrInactiveAsAskedAndWithoutTheCaret) {
  const wchar_t* kTitle = L"ZEPHIC caret sample";
  TestChildProcess sample(SampleArguments(kTitle, 140, 110));
  HWND target = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(target, nullptr);
  // Typing puts the keyboard focus, and with it the blinking caret, into the dialog's edit;
  // without that there would be no caret for the shots to leave out.
  ASSERT_EQ(RunUiSteps({Step(UiStepKind::kClick, u"\"Options...\":Button"),
                        Step(UiStepKind::kWait, u"Sample options"),
                        Step(UiStepKind::kType, u"caret", u"Sample options")},
                       target, 10000)
                .status,
            UiRunStatus::kDone);
  HWND dialog = FindWindowW(L"#32770", kSampleDialogTitle);
  ASSERT_NE(dialog, nullptr);
  LiveWindowSource windows;

  // Shots a quarter of a blink apart: the caret blinks, the pictures do not.
  std::vector<std::vector<uint32_t>> hidden;
  for (int i = 0; i < 4; ++i) {
    PictureDocument document;
    ShotOutcome outcome;
    ASSERT_TRUE(document.Capture(dialog, false, windows, nullptr, ShotRules{}, outcome));
    hidden.push_back(PixelsOf(document.CurrentBitmap()));
    Sleep(GetCaretBlinkTime() / 4);
  }
  for (size_t i = 1; i < hidden.size(); ++i) EXPECT_TRUE(hidden[i] == hidden[0]) << i;
  // Under the default rules the dialog is the active window when the shots are done; the inactive
  // shot further down is checked against this.
  EXPECT_EQ(GetForegroundWindow(), dialog);

  // With the caret shown, shots over two blinks catch it in both looks.
  ShotRules showing;
  showing.hideCaret = false;
  bool differed = false;
  // Eight shots with a quarter of the blink time between them span 8 / 4 = 2 blink times, enough
  // to meet the caret both on and off. The loop ends at the first shot that shows a difference.
  for (int i = 0; i < 8 && !differed; ++i) {
    PictureDocument document;
    ShotOutcome outcome;
    ASSERT_TRUE(document.Capture(dialog, false, windows, nullptr, showing, outcome));
    // hidden[0] is the dialog without its caret, so a shot taken while the caret is off equals it
    // and one taken while the caret is on differs.
    differed = PixelsOf(document.CurrentBitmap()) != hidden[0];
    Sleep(GetCaretBlinkTime() / 4);
  }
  EXPECT_TRUE(differed);
  // The caret is still there afterwards, in the edit.
  GUITHREADINFO gui{sizeof(gui)};
  // The structure's size has to be set beforehand or the call fails. GetWindowThreadProcessId
  // returns the thread that owns the dialog, and it is that thread's caret which is asked for, as
  // each thread's input state is its own.
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui));
  EXPECT_EQ(gui.hwndCaret, GetDlgItem(dialog, kSampleDialogEditId));

  ShotRules inactive;
  inactive.activation = ShotActivation::kInactive;
  PictureDocument document;
  ShotOutcome outcome;
  ASSERT_TRUE(document.Capture(dialog, false, windows, nullptr, inactive, outcome));
  EXPECT_NE(GetForegroundWindow(), dialog);
  // The same document is captured again under the default rules: the dialog, which has just lost
  // the foreground, has to get it back.
  ASSERT_TRUE(document.Capture(dialog, false, windows, nullptr, ShotRules{}, outcome));
  EXPECT_EQ(GetForegroundWindow(), dialog);
}

TEST(ShotStates, APictureThatKeepsChangingFailsNamingTheArea) {
  const Rect coverRect{300, 300, 500, 400};
  TestChildProcess animated(TestCoverArguments(coverRect, false, true));
  HWND window = WaitForWindow(kTestCoverClass, kTestCoverTitle);
  ASSERT_NE(window, nullptr);
  LiveWindowSource windows;
  ShotRules rules;
  // The picture never settles, so the capture uses up its whole time; 600 ms keeps the test short.
  rules.timeoutMilliseconds = 600;
  PictureDocument document;
  ShotOutcome outcome;
  EXPECT_FALSE(document.Capture(window, false, windows, nullptr, rules, outcome));
  EXPECT_EQ(outcome.problem, ShotProblem::kNotStable);
  // The moving band lies in the window's top 20 rows.
  EXPECT_FALSE(outcome.changing.IsEmpty());
  // The window stands at 300, 300 on the screen, so limits of 20 and 80 also show that the
  // changing area is told relative to the window and not to the screen.
  EXPECT_LE(outcome.changing.bottom, 20);
  EXPECT_LE(outcome.changing.right, 80);
}

TEST(ShotStates, TheCommandLineWaitsForAWindowThatComesLate) {
  class Output final : public CliOutput {
   public:
    void Out(std::string_view text) override { out.append(text); }
    void Err(std::string_view text) override { err.append(text); }
    std::string out, err;
  };
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    int code;
  };
  // The first two cases differ only in the wait and so show that it alone turns exit code 2 into
  // 0. The third goes on to use the window: it opens the dialog, waits for it and closes it again.
  const Case cases[] = {
      {"tree without waiting", {u"tree", u"--window", u"ZEPHIC late sample"}, 2},
      {"tree waiting", {u"tree", u"--window", u"ZEPHIC late sample", u"--wait", u"20"}, 0},
      {"do waiting, then a step",
       {u"do", u"--window", u"ZEPHIC late sample", u"--wait", u"20", u"--click",
        u"\"Options...\":Button", u"--wait-for", u"Sample options", u"--close", u"Sample options"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts its own sample, whose window appears after 1500 ms. The command therefore
    // begins before the window exists, while a wait of 20 seconds leaves ample room for it.
    TestChildProcess late(SampleArguments(L"ZEPHIC late sample", 160, 120, 1500));
    Output output;
    EXPECT_EQ(RunCommandLine(ParseCommandLine(c.args, FileExists), output, u"1.0"), c.code)
        << output.err;
    // A run that succeeds has to keep the error output empty, so waiting for the window must not
    // be reported there.
    if (c.code == 0) {
      EXPECT_TRUE(output.err.empty()) << output.err;
    }
  }
}

TEST(ShotStates, MenuItemsAreInTheMapWhereTheSystemTellsThem) {
  // Menus of this process answer for their items; the sample runs on a thread of its own, so
  // that it handles the input while the test waits.
  const wchar_t* kTitle = L"ZEPHIC menu items sample";
  // The window is made inside the thread because Windows delivers a window's messages to the
  // thread that created it. The pump stops when the window is gone or after 20 seconds, so the
  // thread ends in either case.
  std::thread owner([kTitle] {
    SampleWindow window(kTitle, 180, 130, kSampleStates);
    PumpWhileWindowLives(window.hwnd(), 20000);
  });
  HWND found = WaitForWindow(L"ZephicSampleWindow", kTitle);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(RunUiSteps({Step(UiStepKind::kKeys, u"Alt+F")}, found, 10000).status,
            UiRunStatus::kDone);
  HWND menu = WaitForWindow(L"#32768", nullptr);
  ASSERT_NE(menu, nullptr);
  PictureDocument document;
  LiveWindowSource windows;
  ShotRules rules;
  rules.popups = true;
  ShotOutcome outcome;
  ASSERT_TRUE(document.Capture(found, false, windows, nullptr, rules, outcome));
  const ControlSnapshot& snapshot = document.Snapshot();
  const std::vector<uint32_t> menus = ResolveControlPath(snapshot, u"\"\":#32768");
  ASSERT_EQ(menus.size(), 1u);
  std::vector<std::u16string> texts;
  const Rect menuRect = snapshot.controlRects[snapshot.items[menus[0]].entry];
  for (const ControlItem& item : snapshot.items) {
    if (item.kind != CTLKIND_MENUITEM) continue;
    // An item's parent is an index into the snapshot's items, the same kind of index that
    // ResolveControlPath returns, so the two can be compared.
    EXPECT_EQ(item.parent, int32_t(menus[0]));
    const Rect r = snapshot.controlRects[item.entry];
    // Cutting the item's rectangle to the menu's leaves it unchanged only if it lies wholly
    // inside.
    EXPECT_EQ(IntersectRects(r, menuRect), r) << "inside its menu";
    texts.push_back(item.text);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\"Options...\":MenuItem", u"\"Exit\":MenuItem"}));
  // The open menu runs its own message loop in the owner's thread, so it is cancelled before the
  // window is asked to close. Posting keeps the two messages in this order and does not block the
  // test.
  PostMessageW(found, WM_CANCELMODE, 0, 0);
  PostMessageW(found, WM_CLOSE, 0, 0);
  owner.join();
}
