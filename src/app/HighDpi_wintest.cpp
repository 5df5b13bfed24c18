// The interface at the display's DPI, and the same checks again at 144 and 192 DPI.
//
// The DisplayDpi tests hold at whatever DPI the display has: the toolbar, tree and arrow
// images are the drawings made for it, bars, panes, splitter and the selection-frame window
// are scaled, and a move to a monitor of another DPI lays everything out again. In the normal
// run the display has 96 DPI.
//
// Wine reads the display DPI (HKCU\Control Panel\Desktop, LogPixels, REG_DWORD) once, when a
// process starts; a running process keeps its DPI. So the HighDpiRun tests store another
// value, start this test program again as a child with a filter that picks the DisplayDpi
// tests, the dialog fit check and the capture tests, and put the stored value back when the
// child has ended. ZEPHIC_TEST_DPI tells the child which DPI it must find, so a child that got
// 96 fails instead of passing at the wrong scale. While a child runs, other Wine processes of
// the prefix that start would get its DPI too: these tests must not run beside others.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTestSupport.h"
#include "geometry/DpiScale.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/Handles.h"
#include "ui/ResourceLanguage.h"
#include "ui/WinTestSupport.h"
#include "view/RectSelDlg.h"

namespace {

constexpr ScaledArt kToolbarArt{IDR_MAINFRAME, IDB_TOOLBAR_150, IDB_TOOLBAR_200, 16, 15};
constexpr ScaledArt kKindArt{IDB_CONTROL_KINDS, IDB_CONTROL_KINDS_150, IDB_CONTROL_KINDS_200, 16,
                             16};

// The display's DPI; in a child run also checked against the DPI the parent stored.
int DisplayDpi() {
  WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  if (const char* asked = std::getenv("ZEPHIC_TEST_DPI")) {
    EXPECT_EQ(dpi, std::atoi(asked)) << "the display did not take the stored DPI";
  }
  return dpi;
}

RECT ChildRect(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE TextExtent(HWND window, const std::wstring& text) {
  WindowDc dc(window);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  SelectGuard select(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

SIZE ImageListSize(HIMAGELIST list) {
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  return SIZE{cx, cy};
}

// The bars, panes, splitter and tree of `frame` as laid out for `dpi`; nothing cut off.
void ExpectFrameLaidOutFor(CMainFrame& frame, int dpi) {
  EXPECT_EQ(frame.Dpi(), dpi);

  // Toolbar: the images drawn for the DPI, every button room for its image, the read-out on
  // the bar and as high as its text.
  const ArtChoice buttons = PickArt(kToolbarArt, dpi);
  HWND toolbar = frame.Toolbar().hwnd();
  const SIZE image =
      ImageListSize(reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0)));
  EXPECT_EQ(image.cx, buttons.cellWidth);
  EXPECT_EQ(image.cy, buttons.cellHeight);
  RECT bar{};
  GetClientRect(toolbar, &bar);
  size_t count = 0;
  const UINT* ids = MainToolbar::Buttons(count);
  for (size_t i = 0; i < count; ++i) {
    RECT item{};
    SendMessageW(toolbar, TB_GETRECT, ids[i], reinterpret_cast<LPARAM>(&item));
    SCOPED_TRACE(ids[i]);
    EXPECT_GE(item.right - item.left, buttons.cellWidth + 2);
    EXPECT_GE(item.bottom - item.top, buttons.cellHeight + 2);
    EXPECT_LE(item.bottom, bar.bottom) << "button below the bar's edge";
  }
  const RECT label = ChildRect(frame.Toolbar().ZoomLabel());
  EXPECT_GE(label.left, 0);
  EXPECT_LE(label.bottom, bar.bottom);
  EXPECT_GE(label.bottom - label.top, TextExtent(frame.Toolbar().ZoomLabel(), L"x16").cy);

  // Status bar: each pane at least as wide as its template text in the bar's font, the bar
  // as high as that text.
  StatusBar& status = frame.StatusBarPanes();
  for (UINT id : StatusBar::kIndicators) {
    SCOPED_TRACE(id);
    const RECT pane = status.PaneRect(id);
    const SIZE text = TextExtent(status.hwnd(), LoadResString(id));
    EXPECT_GE(pane.right - pane.left, text.cx);
    EXPECT_GE(pane.bottom - pane.top, text.cy);
  }

  // Splitter and tree: the bar between the panes and the kind pictures drawn for the DPI.
  EXPECT_EQ(frame.Splitter().BarWidth(), ScaleToDpi(KfxSplitter::kBarWidth, dpi));
  EXPECT_EQ(ChildRect(frame.View().hwnd()).left - ChildRect(frame.TreeWindow()).right,
            ScaleToDpi(KfxSplitter::kBarWidth, dpi));
  const ArtChoice kinds = PickArt(kKindArt, dpi);
  const SIZE kind = ImageListSize(frame.Tree().ImageList());
  EXPECT_EQ(kind.cx, kinds.cellWidth);
  EXPECT_EQ(kind.cy, kinds.cellHeight);
}

// Stands in for the picture view of a selection-frame window.
class ViewStandIn : public Window {
 public:
  ViewStandIn() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicDpiViewStandIn";
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"View", WS_POPUP | WS_VISIBLE, 0, 700, 600, 100, 100,
                        nullptr, nullptr);
  }
};

struct SelectionFrame {
  SelectionFrame() : dialog(std::make_unique<CRectSelDlg>(position)) {
    created = dialog->Create(IDD_RECTSEL, view.hwnd());
    if (created) ShowWindow(dialog->hwnd(), SW_SHOWNORMAL);
    PumpMessages(150);
  }
  ViewStandIn view;
  Point position{100, 100};
  std::unique_ptr<CRectSelDlg> dialog;
  bool created = false;
};

// The window's client area, its arrow buttons and their images as laid out for `dpi`.
void ExpectSelectionFrameLaidOutFor(const CRectSelDlg& dialog, int dpi) {
  const RectSelLayout layout = RectSelLayoutForDpi(dpi);
  EXPECT_EQ(dialog.Layout().cell, layout.cell);
  RECT client{};
  GetClientRect(dialog.hwnd(), &client);
  EXPECT_EQ(client.right, layout.ClientSize());
  EXPECT_EQ(client.bottom, layout.ClientSize());
  struct Case {
    int id;
    Rect cells;
  };
  const Case cases[] = {{IDC_TOP_UP, {4, 0, 6, 2}},    {IDC_BOTTOM_DOWN, {4, 8, 6, 10}},
                        {IDC_LEFT_LEFT, {0, 4, 2, 6}}, {IDC_RIGHT_RIGHT, {8, 4, 10, 6}},
                        {IDC_TOP_DOWN, {4, 2, 6, 4}},  {IDC_RIGHT_LEFT, {6, 4, 8, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const RECT r = ChildRect(dialog.Item(c.id));
    const Rect expected = layout.InPixels(c.cells);
    EXPECT_EQ((Rect{r.left, r.top, r.right, r.bottom}), expected);
  }
}

COLORREF CellColour(int i) {
  return RGB(36 * (i / 8), 36 * (i % 8), 200);
}

}  // namespace

TEST(DisplayDpi, FrameBarsPanesSplitterAndTreeAreScaledForTheDisplay) {
  const int dpi = DisplayDpi();
  TestFrame t;
  ASSERT_TRUE(t.frame->HasWindow());
  ExpectFrameLaidOutFor(*t.frame, dpi);
}

TEST(DisplayDpi, AMoveToAMonitorOfAnotherDpiLaysTheFrameOutAgain) {
  const int dpi = DisplayDpi();
  TestFrame t;
  ASSERT_TRUE(t.frame->HasWindow());
  const int treeWidth = t.frame->Splitter().GetColumnWidth();
  // Wine's virtual monitors all share one DPI, so the system's notice is sent by hand, as the
  // system sends it: the new DPI in both words of wParam, the suggested rectangle in lParam.
  const int other = dpi == 192 ? 96 : 192;
  RECT suggested{40, 30, 40 + ScaleToDpi(500, other), 30 + ScaleToDpi(380, other)};
  SendMessageW(t.frame->hwnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  PumpMessages(100);
  RECT window{};
  GetWindowRect(t.frame->hwnd(), &window);
  EXPECT_EQ(window.left, suggested.left);
  EXPECT_EQ(window.top, suggested.top);
  EXPECT_EQ(window.right, suggested.right);
  EXPECT_EQ(window.bottom, suggested.bottom);
  ExpectFrameLaidOutFor(*t.frame, other);
  EXPECT_EQ(t.frame->Splitter().GetColumnWidth(), treeWidth * other / dpi)
      << "the tree keeps its share";
}

TEST(DisplayDpi, SelectionFrameWindowMagnifiesOnTheScaledGrid) {
  const int dpi = DisplayDpi();
  SelectionFrame f;
  ASSERT_TRUE(f.created);
  ExpectSelectionFrameLaidOutFor(*f.dialog, dpi);

  std::array<COLORREF, 64> colours{};
  for (int i = 0; i < 64; ++i) colours[static_cast<size_t>(i)] = CellColour(i);
  f.dialog->SetCornerColors(colours);
  if (ScreenDepth() < 24) return;  // the colours below are exact on true-colour displays only
  const RectSelLayout& layout = f.dialog->Layout();
  WindowDc dc(f.dialog->hwnd());
  // Each cell is filled whole in its colour: its corners inside the outlines and its centre.
  for (int i = 0; i < 64; ++i) {
    const Rect cell = layout.CellRect(i / 16, i % 16 / 4, i % 4);
    const Rect inside = layout.InsideOutline();
    const Rect outside = layout.OutsideOutline();
    SCOPED_TRACE(i);
    for (const POINT p : {POINT{cell.left, cell.top}, POINT{cell.right - 1, cell.bottom - 1},
                          POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}}) {
      const bool onOutline = p.x == inside.left || p.y == inside.top || p.x == inside.right - 1 ||
                             p.y == inside.bottom - 1 || p.x == outside.left ||
                             p.y == outside.top || p.x == outside.right - 1 ||
                             p.y == outside.bottom - 1;
      if (!onOutline) {
        EXPECT_EQ(GetPixel(dc.get(), p.x, p.y), colours[static_cast<size_t>(i)]);
      }
    }
  }
  // The outline on the cell boundaries: black just outside the range, white on its edge.
  const Rect inside = layout.InsideOutline();
  EXPECT_EQ(GetPixel(dc.get(), inside.left, inside.left + 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc.get(), inside.left - 1, inside.left + 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc.get(), inside.right - 1, inside.right - 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc.get(), inside.right, inside.right - 3), RGB(0, 0, 0));
}

TEST(DisplayDpi, SelectionFrameWindowFollowsAMoveToAnotherDpi) {
  const int dpi = DisplayDpi();
  SelectionFrame f;
  ASSERT_TRUE(f.created);
  const int other = dpi == 192 ? 96 : 192;
  RECT suggested{};
  GetWindowRect(f.dialog->hwnd(), &suggested);
  OffsetRect(&suggested, 20, 10);
  SendMessageW(f.dialog->hwnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  PumpMessages(100);
  ExpectSelectionFrameLaidOutFor(*f.dialog, other);
  RECT window{};
  GetWindowRect(f.dialog->hwnd(), &window);
  EXPECT_EQ(window.left, suggested.left);
  EXPECT_EQ(window.top, suggested.top);
}

namespace {

// Starts this program again with `filter` at `dpi` and returns its exit code and output.
struct ChildRun {
  DWORD exitCode = 1;
  std::string output;
};

DWORD StoredDpi(bool& present) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  present = RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels",
                         RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
  return value;
}

void StoreDpi(const DWORD* value) {
  RegistryKey key;
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &opened, nullptr) != ERROR_SUCCESS) {
    return;
  }
  key.reset(opened);
  if (value != nullptr) {
    RegSetValueExW(key.get(), L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value),
                   sizeof(*value));
  } else {
    RegDeleteValueW(key.get(), L"LogPixels");
  }
}

ChildRun RunAtDpi(DWORD dpi, const std::wstring& filter) {
  ChildRun run;
  bool hadValue = false;
  const DWORD previous = StoredDpi(hadValue);
  StoreDpi(&dpi);

  const std::wstring logPath = TempFilePath(L"zephic-dpi-child.log");
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  FileHandle log(CreateFileW(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = log.get();
  startup.hStdError = log.get();
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  SetEnvironmentVariableW(L"ZEPHIC_TEST_DPI", std::to_wstring(dpi).c_str());
  const BOOL started = CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(L"ZEPHIC_TEST_DPI", nullptr);
  if (started) {
    FileHandle processHandle(process.hProcess);
    FileHandle threadHandle(process.hThread);
    WaitForSingleObject(process.hProcess, 240000);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
  }
  log.Close();
  StoreDpi(hadValue ? &previous : nullptr);

  const std::vector<uint8_t> bytes = ReadFileBytes(logPath);
  run.output.assign(bytes.begin(), bytes.end());
  DeleteFileW(logPath.c_str());
  return run;
}

// What runs again at each DPI: the checks above, every dialog's text fit in both languages,
// and captures compared with the desktop grab (pictures, control rectangles and the pointer in
// physical pixels).
const wchar_t* const kChildTests[] = {
    L"DisplayDpi.FrameBarsPanesSplitterAndTreeAreScaledForTheDisplay",
    L"DisplayDpi.AMoveToAMonitorOfAnotherDpiLaysTheFrameOutAgain",
    L"DisplayDpi.SelectionFrameWindowMagnifiesOnTheScaledGrid",
    L"DisplayDpi.SelectionFrameWindowFollowsAMoveToAnotherDpi",
    L"Languages.EveryDialogTextFitsItsControl",
    L"GrabWindow.WindowIsGrabbedPixelExactlyWithItsFrame",
    L"GrabWindow.DesktopGrabShowsWhatCoversWhat",
    L"GrabWindow.CursorIsDrawnAtItsTopLeftCornerOnlyWhenAsked",
    L"CaptureSession.CaptureTakesPixelsControlsAndReadOuts",
};

void ExpectChildPassesAt(DWORD dpi) {
  std::wstring filter;
  for (const wchar_t* name : kChildTests)
    filter += (filter.empty() ? L"" : L":") + std::wstring(name);
  const ChildRun run = RunAtDpi(dpi, filter);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  // A test that is gone or renamed would not fail the child: each must have run and passed.
  for (const wchar_t* name : kChildTests) {
    const std::string ok = "[       OK ] " + std::string(name, name + wcslen(name));
    EXPECT_NE(run.output.find(ok), std::string::npos) << ok << " missing";
  }
}

}  // namespace

TEST(HighDpiRun, EverythingScalesAt144Dpi) {
  ExpectChildPassesAt(144);
}

TEST(HighDpiRun, EverythingScalesAt192Dpi) {
  ExpectChildPassesAt(192);
}
