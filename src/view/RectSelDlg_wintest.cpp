#include "view/RectSelDlg.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"
#include "ui/Window.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Stands in for the picture view: records every UWM_RANGE_NUDGE it is sent.
class RecordingView : public Window {
 public:
  RecordingView() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicRecordingView";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"View", WS_POPUP | WS_VISIBLE, 0, 600, 600, 120, 120,
                        nullptr, nullptr);
  }
  std::vector<std::pair<WPARAM, LPARAM>> nudges;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UWM_RANGE_NUDGE) {
      nudges.emplace_back(wParam, lParam);
      return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }
};

// A view with its selection-frame window open and shown at `saved`.
struct Fixture {
  explicit Fixture(Point saved = {100, 100}) : position(saved) {
    dialog = std::make_unique<CRectSelDlg>(position);
    created = dialog->Create(IDD_RECTSEL, view.hwnd());
    if (created) ShowWindow(dialog->hwnd(), SW_SHOWNORMAL);
    PumpMessages(150);
  }
  HWND Button(int id) const { return dialog->Item(id); }

  RecordingView view;
  Point position;
  std::unique_ptr<CRectSelDlg> dialog;
  bool created = false;
};

RECT ClientRectOfChild(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

COLORREF PixelOf(HWND window, int x, int y) {
  WindowDc dc(window);
  return GetPixel(dc.get(), x, y);
}

// What the screen makes of a colour (displays of 16 bits and palettes round it).
COLORREF Shown(HWND window, COLORREF colour) {
  WindowDc dc(window);
  return GetNearestColor(dc.get(), colour);
}

// 64 colours that stay apart at every screen depth the suite runs on: on palette displays
// the 16 colours every palette holds, arranged so no two neighbours or mirrored cells match.
COLORREF TestColour(int i) {
  if (ScreenDepth() <= 8) {
    static const COLORREF kVga[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return kVga[(i + i / 16 * 5) % 16];
  }
  return RGB(36 * (i / 8), 36 * (i % 8), 200);
}

// The centre of magnifier cell `i` (block, then row, then column), clear of the outlines.
POINT CellCentre(int i) {
  static const POINT kOrigins[4] = {{0, 0}, {48, 0}, {0, 48}, {48, 48}};
  const POINT o = kOrigins[i / 16];
  return POINT{o.x + 8 * (i % 4) + 4, o.y + 8 * (i % 16 / 4) + 4};
}

}  // namespace

TEST(RectSelDlg, ClientAreaIsEightyPixelsWithTheButtonCross) {
  Fixture f;
  ASSERT_TRUE(f.created);
  RECT client{};
  GetClientRect(f.dialog->hwnd(), &client);
  EXPECT_EQ(client.right, 80);
  EXPECT_EQ(client.bottom, 80);

  struct Case {
    int id;
    RECT place;
  };
  const Case cases[] = {
      {IDC_TOP_UP, {32, 0, 48, 16}},      {IDC_TOP_DOWN, {32, 16, 48, 32}},
      {IDC_BOTTOM_UP, {32, 48, 48, 64}},  {IDC_BOTTOM_DOWN, {32, 64, 48, 80}},
      {IDC_LEFT_LEFT, {0, 32, 16, 48}},   {IDC_LEFT_RIGHT, {16, 32, 32, 48}},
      {IDC_RIGHT_LEFT, {48, 32, 64, 48}}, {IDC_RIGHT_RIGHT, {64, 32, 80, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const RECT r = ClientRectOfChild(f.Button(c.id));
    EXPECT_EQ(r.left, c.place.left);
    EXPECT_EQ(r.top, c.place.top);
    EXPECT_EQ(r.right, c.place.right);
    EXPECT_EQ(r.bottom, c.place.bottom);
  }
}

TEST(RectSelDlg, EachButtonShowsItsArrowAlsoInAWindowMadeAgain) {
  // One pixel of each 13 x 13 arrow that is blue in it and in no other arrow (the image sits at
  // (1, 1) of a raised 16 x 16 button).
  enum Arrow { kUp, kDown, kRight, kLeft };
  const POINT kProbe[4] = {{5, 12}, {5, 2}, {2, 5}, {12, 5}};
  struct Case {
    int id;
    Arrow arrow;
  };
  const Case cases[] = {
      {IDC_TOP_UP, kUp},        {IDC_TOP_DOWN, kDown},     {IDC_BOTTOM_UP, kUp},
      {IDC_BOTTOM_DOWN, kDown}, {IDC_LEFT_LEFT, kLeft},    {IDC_LEFT_RIGHT, kRight},
      {IDC_RIGHT_LEFT, kLeft},  {IDC_RIGHT_RIGHT, kRight},
  };
  Fixture f;
  ASSERT_TRUE(f.created);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first window" : "window made again");
    if (round == 1) {
      f.dialog->DestroyWindow();
      ASSERT_TRUE(f.dialog->Create(IDD_RECTSEL, f.view.hwnd()));
      ShowWindow(f.dialog->hwnd(), SW_SHOWNORMAL);
      PumpMessages(150);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      const COLORREF blue = Shown(f.Button(c.id), kBlue);
      for (int probe = 0; probe < 4; ++probe) {
        SCOPED_TRACE(probe);
        const COLORREF pixel = PixelOf(f.Button(c.id), kProbe[probe].x, kProbe[probe].y);
        EXPECT_EQ(pixel == blue, probe == c.arrow);
      }
    }
  }
}

TEST(RectSelDlg, CellsAreYellowUntilColoursArriveWithAWindow) {
  Point position{100, 100};
  RecordingView view;
  CRectSelDlg dialog(position);
  std::array<COLORREF, 64> early{};  // black
  dialog.SetCornerColors(early);     // no window yet: dropped
  ASSERT_TRUE(dialog.Create(IDD_RECTSEL, view.hwnd()));
  ShowWindow(dialog.hwnd(), SW_SHOWNORMAL);
  PumpMessages(150);

  const COLORREF yellow = Shown(dialog.hwnd(), kYellow);
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PixelOf(dialog.hwnd(), CellCentre(i).x, CellCentre(i).y), yellow);
  }
}

TEST(RectSelDlg, CornerColoursAreDrawnAtOnceWithTheOutlineThroughThem) {
  Fixture f;
  ASSERT_TRUE(f.created);
  HWND window = f.dialog->hwnd();
  std::array<COLORREF, 64> colours{};
  for (int i = 0; i < 64; ++i) colours[size_t(i)] = TestColour(i);
  f.dialog->SetCornerColors(colours);  // read back with no message dispatched in between

  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PixelOf(window, CellCentre(i).x, CellCentre(i).y), Shown(window, colours[i]));
  }
  // Both outlines are one pixel wide: black just outside the range, white on its edge pixels,
  // then the cell colour again.
  struct Case {
    int x, y;
    COLORREF colour;
  };
  const Case cases[] = {
      {15, 20, RGB(0, 0, 0)},   {16, 20, RGB(255, 255, 255)}, {17, 20, colours[8 + 2]},
      {20, 15, RGB(0, 0, 0)},   {20, 16, RGB(255, 255, 255)}, {20, 17, colours[8 + 2]},
      {64, 20, RGB(0, 0, 0)},   {63, 20, RGB(255, 255, 255)}, {62, 20, colours[16 + 8 + 1]},
      {20, 64, RGB(0, 0, 0)},   {20, 63, RGB(255, 255, 255)}, {20, 62, colours[32 + 4 + 2]},
      {64, 64, RGB(0, 0, 0)},   {63, 63, RGB(255, 255, 255)}, {65, 65, colours[48 + 8 + 2]},
      {14, 14, colours[4 + 1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PixelOf(window, c.x, c.y), Shown(window, c.colour));
  }

  // A repaint draws what was handed over last.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(PixelOf(window, CellCentre(63).x, CellCentre(63).y), Shown(window, colours[63]));
}

TEST(RectSelDlg, EveryClickSendsItsNudgeBeforeReturning) {
  Fixture f;
  ASSERT_TRUE(f.created);
  for (int id = IDC_TOP_UP; id <= IDC_RIGHT_LEFT; ++id) {
    SCOPED_TRACE(id);
    f.view.nudges.clear();
    SendMessageW(f.Button(id), BM_CLICK, 0, 0);
    ASSERT_EQ(f.view.nudges.size(), 1u);
    EXPECT_EQ(f.view.nudges[0].first, 0u);
    EXPECT_EQ(f.view.nudges[0].second, id);
  }
}

TEST(RectSelDlg, TwoQuickClicksAreTwoNudges) {
  Fixture f;
  ASSERT_TRUE(f.created);
  RECT r{};
  GetWindowRect(f.Button(IDC_TOP_DOWN), &r);
  ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 2);
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{0, IDC_TOP_DOWN}, {0, IDC_TOP_DOWN}};
  EXPECT_EQ(f.view.nudges, expected);
}

TEST(RectSelDlg, OpensAtTheSavedCornerPulledOntoTheViewsMonitor) {
  RecordingView probe;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(probe.hwnd(), MONITOR_DEFAULTTONEAREST), &info));
  const RECT work = info.rcWork;
  // Where the window's edge lands on one axis: at the saved corner, on the work area's near
  // edge (left or top), or with its far edge on the work area's far edge (right or bottom).
  enum Lands { kSaved, kNearEdge, kFarEdge };
  struct Case {
    Point saved;
    Lands x, y;
  };
  const Case cases[] = {
      {{work.left - 50, work.top + 40}, kNearEdge, kSaved},
      {{work.left + 200, work.top + 150}, kSaved, kSaved},
      {{work.right + 500, work.top + 30}, kFarEdge, kSaved},
      {{work.left + 30, work.bottom}, kSaved, kFarEdge},
      {{work.left - 1, -100000}, kNearEdge, kNearEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.x << "," << c.saved.y);
    Fixture f(c.saved);
    ASSERT_TRUE(f.created);
    RECT r{};
    GetWindowRect(f.dialog->hwnd(), &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int x[] = {c.saved.x, work.left, work.right - width};
    const int y[] = {c.saved.y, work.top, work.bottom - height};
    EXPECT_EQ(r.left, x[c.x]);
    EXPECT_EQ(r.top, y[c.y]);
  }
}

TEST(RectSelDlg, DestroyedWindowLeavesItsCornerForTheNextStart) {
  enum class Way { kDestroyWindow, kDestroyView, kDeleteObject };
  for (Way way : {Way::kDestroyWindow, Way::kDestroyView, Way::kDeleteObject}) {
    SCOPED_TRACE(static_cast<int>(way));
    Fixture f;
    ASSERT_TRUE(f.created);
    SetWindowPos(f.dialog->hwnd(), nullptr, 321, 123, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(f.dialog->hwnd(), SW_HIDE);  // a hidden window keeps its place too
    switch (way) {
      case Way::kDestroyWindow: f.dialog->DestroyWindow(); break;
      case Way::kDestroyView: DestroyWindow(f.view.hwnd()); break;
      case Way::kDeleteObject: f.dialog.reset(); break;
    }
    EXPECT_EQ(f.position, (Point{321, 123}));

    RecordingView view;
    CRectSelDlg reopened(f.position);
    ASSERT_TRUE(reopened.Create(IDD_RECTSEL, view.hwnd()));
    RECT r{};
    GetWindowRect(reopened.hwnd(), &r);
    EXPECT_EQ(r.left, 321);
    EXPECT_EQ(r.top, 123);
  }
}

TEST(RectSelDlg, EscapeAndCloseBoxHideWithoutDestroying) {
  enum class Way { kEscape, kCloseBox };
  for (Way way : {Way::kEscape, Way::kCloseBox}) {
    SCOPED_TRACE(way == Way::kEscape ? "Esc" : "close box");
    Fixture f;
    ASSERT_TRUE(f.created);
    HWND window = f.dialog->hwnd();
    ASSERT_TRUE(IsWindowVisible(window));
    if (way == Way::kEscape) {
      // As the program's message loop passes keys to its modeless dialogs.
      MSG key{f.Button(IDC_TOP_UP), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
      EXPECT_TRUE(Dialog::PreTranslateDialogMessage(key));
    } else {
      SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    PumpMessages(100);
    EXPECT_TRUE(f.dialog->HasWindow());
    EXPECT_EQ(f.dialog->hwnd(), window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(f.position, (Point{100, 100})) << "written only when destroyed";
  }
}

TEST(RectSelDlg, ClosedWindowLeavesNoHandleBehind) {
  RecordingView view;
  Point position{100, 100};
  CRectSelDlg dialog(position);
  const long gdi = HandleCounts::Gdi();
  const long user = HandleCounts::User();
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(dialog.Create(IDD_RECTSEL, view.hwnd()));
    ShowWindow(dialog.hwnd(), SW_SHOWNORMAL);
    SendMessageW(dialog.Item(IDC_LEFT_RIGHT), BM_SETSTATE, TRUE, 0);
    SendMessageW(dialog.Item(IDC_LEFT_RIGHT), BM_CLICK, 0, 0);
    dialog.SetCornerColors(std::array<COLORREF, 64>{});
    PumpMessages(50);
    dialog.DestroyWindow();
    EXPECT_EQ(HandleCounts::Gdi(), gdi);
    EXPECT_EQ(HandleCounts::User(), user) << "the arrow images outlive the window";
  }
}

// On a display of two monitors: the window follows the picture view to the other monitor, and
// a corner saved on a monitor the view is not on is pulled onto the view's.
TEST(TwoMonitors, SelectionFrameLandsOnThePictureViewsMonitor) {
  const std::vector<MonitorAreas> monitors = ListMonitors();
  if (monitors.size() < 2) {
    GTEST_SKIP() << "the display reports " << monitors.size()
                 << " monitor(s); this test needs two (an X display of two screens joined by "
                    "Xinerama)";
  }
  for (size_t viewOn = 0; viewOn < 2; ++viewOn) {
    const MonitorAreas& home = monitors[viewOn];
    const MonitorAreas& away = monitors[1 - viewOn];
    for (const Point saved :
         {Point{away.work.left + 20, away.work.top + 20},
          Point{home.work.left + 30, home.work.top + 30}, Point{-100000, 100000}}) {
      SCOPED_TRACE(testing::Message()
                   << "view on monitor " << viewOn << ", saved " << saved.x << "," << saved.y);
      RecordingView view;
      MoveWindow(view.hwnd(), home.monitor.left + 200, home.monitor.top + 200, 120, 120, TRUE);
      Point position = saved;
      CRectSelDlg dialog(position);
      ASSERT_TRUE(dialog.Create(IDD_RECTSEL, view.hwnd()));
      RECT r{};
      GetWindowRect(dialog.hwnd(), &r);
      const Rect placed = RectOf(r);
      EXPECT_EQ(IntersectRects(placed, home.work), placed) << "inside the view's work area";
      // A window that fits the view's work area at its saved corner stays there.
      const Rect atSaved = OffsetRectBy(placed, saved.x - r.left, saved.y - r.top);
      if (IntersectRects(atSaved, home.work) == atSaved) {
        EXPECT_EQ((Point{r.left, r.top}), saved);
      }
    }
  }
}
