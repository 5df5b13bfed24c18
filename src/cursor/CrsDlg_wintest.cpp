#include "cursor/CrsDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cursor/IconTestIcons.h"
#include "res/resource.h"
#include "ui/Dpi.h"
#include "ui/WinTestSupport.h"

namespace {

using namespace icon_test_files;

constexpr uint32_t kRed = RGB(255, 0, 0);
constexpr uint32_t kGreen = RGB(0, 255, 0);
constexpr uint32_t kBlue = RGB(0, 0, 255);
constexpr uint32_t kBlack = RGB(0, 0, 0);
constexpr uint32_t kWhite = RGB(255, 255, 255);

// Stands in for the picture view: keeps the UWM_CURSOR_DIALOG_CLOSING messages it is sent, and whether
// the dialog's window still existed when each arrived.
class ViewStandIn : public Window {
 public:
  struct Notice {
    WPARAM wParam;
    LPARAM lParam;
    // Sampled on arrival, since by the time a test reads the notices the window is gone.
    bool dialogAlive;
  };

  // The window is created without WS_VISIBLE and stays hidden; it only has to own the dialog and
  // receive messages.
  ViewStandIn() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicCursorDialogTestView";
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"View", WS_OVERLAPPEDWINDOW, 0, 40, 40, 500, 400,
                        nullptr, nullptr);
  }
  std::vector<Notice> notices;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UWM_CURSOR_DIALOG_CLOSING) {
      // True only if the notice comes during destruction; one that was posted would be handled
      // after the handle had died.
      notices.push_back({wParam, lParam, IsWindow(reinterpret_cast<HWND>(lParam)) != FALSE});
      return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }
};

// Sets the thread's pointer for the span of a test.
class PointerShape {
 public:
  // SetCursor returns the pointer it replaces, which the destructor puts back. The dialog reads
  // the pointer while it is being created, so this object must exist before Create is called.
  explicit PointerShape(HCURSOR cursor) : previous_(SetCursor(cursor)) {}
  ~PointerShape() { SetCursor(previous_); }

 private:
  HCURSOR previous_;
};

// The index of the selected image among the strip's images; -1 for none.
int SelectedIndex(CCrsDlg& dialog) {
  for (int i = 0; i < dialog.Selector().GetCount(); ++i) {
    if (dialog.Selector().GetIcon(i) == dialog.GetSelectedIcon()) return i;
  }
  return -1;
}

// The pictures the strip's images show, compared with the expected ones.
void ExpectImages(CCrsDlg& dialog, const std::vector<Picture>& expected) {
  // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
  // indexing past either list.
  ASSERT_EQ(dialog.Selector().GetCount(), int(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "image " << i);
    const HICON icon = dialog.Selector().GetIcon(int(i));
    // An empty difference means equal pixels. Both sides are given the same grey, which is none of
    // the colours the test pictures are marked with.
    EXPECT_EQ(PixelDifference(Shown(icon, 0x808080), Expected(expected[i], 0x808080)), "");
  }
}

// No two frames share a first colour, so frames in the wrong order cannot pass as equal.
const Picture kFrameA = Marked(kRed, kBlack);
const Picture kFrameB = Marked(kGreen, kWhite);
const Picture kFrameC = Marked(kBlue, kBlack);

Bytes ThreeFrames() {
  return AnimatedCursorFile(
      {CursorFile(kFrameA, 1, 1), CursorFile(kFrameB, 1, 1), CursorFile(kFrameC, 1, 1)});
}

// Changes the button alone and sends no click. The dialog's own flag follows when it next reads
// the box, in AdvanceAfterStamp or on destruction.
void Tick(CCrsDlg& dialog, bool ticked) {
  CheckDlgButton(dialog.hwnd(), IDC_ADVANCE, ticked ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

TEST(CrsDlg, TemplateHoldsTheControlsWithTheStripOverTheMarker) {
  ViewStandIn view;
  CCrsDlg dialog;
  // Another dialog's template is refused before any window is made.
  EXPECT_FALSE(dialog.Create(IDD_CAPSEL, view.hwnd()));
  EXPECT_FALSE(dialog.HasWindow());
  ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
  const HWND window = dialog.hwnd();
  // A second Create must fail and leave the first window in place.
  EXPECT_FALSE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
  EXPECT_EQ(dialog.hwnd(), window);
  EXPECT_FALSE(IsWindowVisible(dialog.hwnd()));
  EXPECT_EQ(WindowText(dialog.hwnd()), L"ｶｰｿﾙ貼り付け");

  struct Control {
    int id;
    const wchar_t* text;
    bool visible;
  };
  const Control controls[] = {
      {IDOK, L"終了", true},
      {IDC_CURSOR_FILE, L"ｶｰｿﾙﾌｧｲﾙ指定", true},
      {IDC_ADVANCE, L"ｸﾘｯｸごとに1ｺﾏ進める", true},
      {IDC_STRIP_PLACE, L"Static", false},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = dialog.Item(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(WindowText(control), c.text);
    // The style bit is read because IsWindowVisible is false for every child while the dialog
    // itself is hidden.
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.visible);
  }
  EXPECT_EQ(SendMessageW(dialog.Item(IDC_ADVANCE), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // The strip, control 100, keeps the marker's corner and is fitted to whole slots.
  HWND strip = dialog.Item(IDC_ICON_STRIP);
  ASSERT_EQ(strip, dialog.Selector().hwnd());
  RECT marker{}, placed{};
  GetWindowRect(dialog.Item(IDC_STRIP_PLACE), &marker);
  GetWindowRect(strip, &placed);
  // The marker is in screen coordinates here but in client coordinates when the dialog places the
  // strip; the results agree because fitting keeps the corner and changes only the size.
  const RECT fitted = CIconSelector::FitRect(marker, WindowDpi(nullptr));
  EXPECT_TRUE(EqualRect(&placed, &fitted));

  // The strip is taller than its marker: the controls below it clear it and stay inside the
  // dialog, whatever the dialog font.
  RECT client{};
  GetClientRect(dialog.hwnd(), &client);
  // Maps the client area to the screen, as two points, to compare it with what GetWindowRect
  // returns.
  MapWindowPoints(dialog.hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  for (const int id : {IDOK, IDC_CURSOR_FILE, IDC_ADVANCE}) {
    SCOPED_TRACE(id);
    RECT control{}, overlap{};
    GetWindowRect(dialog.Item(id), &control);
    EXPECT_FALSE(IntersectRect(&overlap, &control, &placed));
    // Touching is allowed: a rectangle's bottom edge lies just outside it, so equal values do not
    // overlap.
    EXPECT_GE(control.top, placed.bottom);
    EXPECT_LE(control.bottom, client.bottom);
  }
}

TEST(CrsDlg, OpensWithThePointerOfThatMomentAsItsOnlyImage) {
  ScratchFiles files;
  const Picture arrow = Marked(kWhite, kBlack);
  const IconHandle cursor(static_cast<HICON>(LoadImageW(
      nullptr, files.Write(L"pointer.cur", CursorFile(arrow, 0, 0)).c_str(), IMAGE_CURSOR, 0, 0,
      LR_LOADFROMFILE)));
  ASSERT_TRUE(cursor);
  struct Case {
    const char* name;
    HCURSOR pointer;
    std::vector<Picture> images;
  };
  const Case cases[] = {
      {"pointer set", cursor.get(), {arrow}},
      {"no pointer: the strip starts empty", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewStandIn view;
    CCrsDlg dialog;
    {
      // The pointer is put back as soon as Create returns, so the checks below also show that the
      // strip keeps the picture taken at opening.
      PointerShape shape(c.pointer);
      ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
    }
    ExpectImages(dialog, c.images);
    EXPECT_EQ(SelectedIndex(dialog), c.images.empty() ? -1 : 0);
    EXPECT_EQ(dialog.GetSelectedIcon() != nullptr, !c.images.empty());
  }
}

TEST(CrsDlg, FileWithImagesReplacesTheStripOthersLeaveIt) {
  ScratchFiles files;
  ViewStandIn view;
  CCrsDlg dialog;
  // A known pointer makes the strip start with exactly one image.
  PointerShape shape(LoadCursorW(nullptr, IDC_ARROW));
  ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
  ASSERT_EQ(dialog.Selector().GetCount(), 1);

  const Picture single = Marked(kGreen, kBlue);
  struct Step {
    const char* name;
    std::wstring path;
    std::vector<Picture> images;
    bool replaced;  // the first image selected, else the selection kept
  };
  // The order matters, since the steps share one dialog: the second and third expect the three
  // frames that the first loaded.
  const Step steps[] = {
      {"animated cursor", files.Write(L"three.ani", ThreeFrames()), {kFrameA, kFrameB, kFrameC},
       true},
      {"a file without images keeps them", files.Write(L"text.ico", Bytes(100, 'z')),
       {kFrameA, kFrameB, kFrameC}, false},
      {"a missing file keeps them", TempFilePath(L"zephic-crsdlg-missing.cur"),
       {kFrameA, kFrameB, kFrameC}, false},
      {"icon file", files.Write(L"one.ico", IconFile(single)), {single}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Selecting the last image tells a kept selection from a reset one: with three frames it is 2,
    // and only a replaced strip goes back to 0. In the first step the strip has one image, so both
    // are 0.
    dialog.Selector().SetCurSel(dialog.Selector().GetCount() - 1);
    const int selectedBefore = dialog.Selector().GetCurSel();
    dialog.LoadIconsFromFile(s.path);
    ExpectImages(dialog, s.images);
    EXPECT_EQ(dialog.Selector().GetCurSel(), s.replaced ? 0 : selectedBefore);
  }
}

TEST(CrsDlg, StampsStepThroughTheImagesWhenTheBoxIsTicked) {
  struct Case {
    bool ticked;
    std::vector<int> stamped;  // the image selected at each of five stamps
  };
  // Five stamps over three images pass the end once: 0, 1, 2, then back to 0 and 1.
  const Case cases[] = {{true, {0, 1, 2, 0, 1}}, {false, {0, 0, 0, 0, 0}}};
  ScratchFiles files;
  const std::wstring animation = files.Write(L"steps.ani", ThreeFrames());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticked ? "ticked" : "clear");
    ViewStandIn view;
    CCrsDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
    // Replaces whatever the pointer put in the strip, so this test need not set one.
    dialog.LoadIconsFromFile(animation);
    ASSERT_EQ(dialog.Selector().GetCount(), 3);
    Tick(dialog, c.ticked);
    std::vector<int> stamped;
    for (int press = 0; press < 5; ++press) {
      // Noted before advancing, in the view's order: the stamp uses the current image, then the
      // selection moves.
      stamped.push_back(SelectedIndex(dialog));
      dialog.AdvanceAfterStamp();
    }
    EXPECT_EQ(stamped, c.stamped);
    EXPECT_EQ(dialog.Advance(), c.ticked);
  }
}

TEST(CrsDlg, ClosingEmptiesTheStripAndTellsTheViewBeforeTheWindowGoes) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool ticked;
  };
  // The three ways out take different routes, OnOK, OnCancel and WM_CLOSE, and all end in
  // DestroyWindow.
  const Case cases[] = {
      {"end button", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), true},
      {"Esc", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), false},
      {"close box", WM_CLOSE, 0, true},
  };
  ScratchFiles files;
  const std::wstring animation = files.Write(L"close.ani", ThreeFrames());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long userHandles = HandleCounts::User();
    ViewStandIn view;
    CCrsDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
    dialog.LoadIconsFromFile(animation);
    Tick(dialog, c.ticked);
    // Kept now, because the dialog no longer has this handle once it is closed.
    const HWND window = dialog.hwnd();

    // Sent, so the window is destroyed and the notice recorded by the time this returns, with no
    // message loop.
    SendMessageW(window, c.message, c.wParam, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.Selector().GetCount(), 0);
    EXPECT_EQ(HandleCounts::User(), userHandles);
    // Exactly one notice; the ASSERT also guards the indexing below.
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(view.notices[0].wParam, 1u);
    EXPECT_EQ(view.notices[0].lParam, reinterpret_cast<LPARAM>(window));
    EXPECT_TRUE(view.notices[0].dialogAlive);

    // The box's state outlives the window and shows again on the next opening, whose strip
    // starts afresh.
    EXPECT_EQ(dialog.Advance(), c.ticked);
    ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
    EXPECT_EQ(IsDlgButtonChecked(dialog.hwnd(), IDC_ADVANCE) == BST_CHECKED, c.ticked);
    // No pointer is set here, so the new strip may hold one image or none, but not the three from
    // before.
    EXPECT_LE(dialog.Selector().GetCount(), 1);
    dialog.DestroyWindow();
  }
}

TEST(CrsDlg, CursorFileButtonLoadsTheFileChosenInTheOpenDialog) {
  ScratchFiles files;
  const std::wstring animation = files.Write(L"chosen.ani", ThreeFrames());
  struct Case {
    const char* name;
    bool confirm;
    int images;
  };
  // Cancelling leaves the one image the strip opened with.
  const Case cases[] = {{"confirmed", true, 3}, {"cancelled", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewStandIn view;
    CCrsDlg dialog;
    PointerShape shape(LoadCursorW(nullptr, IDC_ARROW));
    ASSERT_TRUE(dialog.Create(IDD_CURSOR_PASTE, view.hwnd()));
    ASSERT_EQ(dialog.Selector().GetCount(), 1);

    // The open dialog is modal: another thread finds it by its title, reads its file type
    // and confirms the file name or cancels.
    std::atomic<bool> found{false};
    std::wstring fileType;
    std::thread driver([&] {
      HWND open = nullptr;
      // Up to 400 tries 25 ms apart, about ten seconds, then the thread gives up and found stays
      // false.
      for (int i = 0; i < 400 && open == nullptr; ++i) {
        // The paste dialog has the same window class, so the title is what tells them apart.
        open = FindWindowW(L"#32770", L"ｶｰｿﾙﾌｧｲﾙの指定");
        if (open == nullptr) Sleep(25);
      }
      if (open == nullptr) return;
      HWND name = nullptr;
      for (int i = 0; i < 400 && name == nullptr; ++i) {
        name = GetDlgItem(open, 0x47C);  // the file name box
        if (name == nullptr) Sleep(25);
      }
      wchar_t type[128] = {};
      if (HWND types = GetDlgItem(open, 0x470)) {
        // Entry 0 is the description before the filter's first bar.
        SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(type));
      }
      // Plain string shared between threads: the test reads it only after join.
      fileType = type;
      found = true;
      // Without the name box the dialog is cancelled even in the confirming case, or the test's
      // thread would stay blocked in it.
      if (c.confirm && name != nullptr) {
        // Sent, so the name is in place before the posted IDOK is handled.
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(animation.c_str()));
        PostMessageW(open, WM_COMMAND, IDOK, 0);
      } else {
        PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
      }
    });
    // Does not return until the open dialog closes, so the driver thread has to be running
    // already.
    SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_CURSOR_FILE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog.Item(IDC_CURSOR_FILE)));
    driver.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(fileType, L"(*.cur,*.ani,*.exe,*.dll,*.ico)");
    EXPECT_EQ(dialog.Selector().GetCount(), c.images);
  }
}
