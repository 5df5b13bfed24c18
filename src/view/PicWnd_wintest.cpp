#include "view/PicWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

constexpr COLORREF kBackground = RGB(10, 200, 30);

// Colour of picture pixel (x, y): constant over 4 x 4 blocks, so that reduced zooms (which
// combine the dropped pixels) still show exact colours.
COLORREF PictureColor(int x, int y) {
  return RGB(((x / 4) * 37) & 0xFF, ((y / 4) * 53) & 0xFF, 128 + (((x / 4) + (y / 4)) & 1) * 64);
}

GdiBitmap MakePicture(int width, int height) {
  WindowDc screen(nullptr);
  std::vector<uint8_t> rows(size_t(DibRowBytes(width, 24)) * size_t(height));
  PackedDib dib = MakeTestDib(width, height, 24, kBiRgb, {});
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(dib, layout));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = dib.data() + layout.pixelOffset + layout.MemoryRowOf(uint32_t(y)) * layout.rowBytes;
    for (int x = 0; x < width; ++x) {
      const COLORREF c = PictureColor(x, y);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return DibCreateSection(screen.get(), dib);
}

// A top-level window holding the view and recording what the view tells its frame.
class ViewHost : public Window {
 public:
  ViewHost() {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicViewTestHost";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, L"host", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, 40, 40,
                        320, 240, nullptr, nullptr);
    view.Create(hwnd(), RECT{0, 0, 320, 240}, 1, false);
    view.SetBackColor(kBackground);
    PumpMessages(100);
  }

  struct Note {
    WPARAM code;
    Rect rect;
    LPARAM value;
  };
  std::vector<Note> notes;
  Point rectSelPosition{600, 100};
  PictureDocument document;
  CPicWnd view{document, rectSelPosition};

  // The view's client pixels as the screen shows them, after a paint of the whole view.
  PackedDib ClientPixels() {
    InvalidateRect(view.hwnd(), nullptr, FALSE);
    UpdateWindow(view.hwnd());
    return ShownPixels();
  }

  // The view's client pixels as the screen shows them now.
  PackedDib ShownPixels() {
    RECT client;
    GetClientRect(view.hwnd(), &client);
    WindowDc dc(view.hwnd());
    MemoryDc mem(CreateCompatibleDC(dc.get()));
    GdiBitmap copy(CreateCompatibleBitmap(dc.get(), client.right, client.bottom));
    {
      SelectGuard select(mem.get(), copy.get());
      BitBlt(mem.get(), 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
    }
    PackedDib block;
    EXPECT_TRUE(DibFromBitmap(dc.get(), copy.get(), nullptr, block));
    return block;
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UWM_VIEWNOTIFY) {
      Note note{wParam, {}, lParam};
      if (wParam == VN_RANGESIZE || wParam == VN_RANGECOORDS) {
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        note.rect = Rect{r->left, r->top, r->right, r->bottom};
      }
      notes.push_back(note);
      return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }
};

}  // namespace

TEST(PictureView, RendersThePictureAtEveryZoomWithBackgroundAndRangeFrame) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  host.view.SetRange(Rect{4, 4, 12, 8});
  for (double zoom : {0.25, 0.5, 1.0, 2.0, 3.0, 16.0}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    host.view.SetZoom(zoom, zoom);
    for (int scrolls : {0, 3}) {
      for (int i = 0; i < scrolls; ++i) SendMessageW(host.view.hwnd(), WM_HSCROLL, SB_LINERIGHT, 0);
      const ViewGeometry g = host.view.Geometry();
      if (scrolls > 0 && zoom < 4) {
        EXPECT_EQ(g.hpos, 0) << "the picture fits: no scrolling";
      }
      const PackedDib pixels = host.ClientPixels();
      DibLayout layout;
      ASSERT_TRUE(DibLayoutOf(pixels, layout));
      const Rect frame = PictureToClientRect(g, Rect{4, 4, 12, 8});
      for (int32_t y = 0; y < int32_t(layout.height); ++y) {
        for (int32_t x = 0; x < layout.width; ++x) {
          const Point p = ClientToPicture(g, {x, y});
          const bool inside = p.x >= 0 && p.y >= 0 && p.x < 64 && p.y < 48 &&
                              double(x) < (64 - g.hpos) * zoom && double(y) < (48 - g.vpos) * zoom;
          COLORREF expected = inside ? PictureColor(p.x, p.y) : kBackground;
          const bool onFrame =
              ((x == frame.left || x == frame.right - 1) && y >= frame.top && y < frame.bottom) ||
              ((y == frame.top || y == frame.bottom - 1) && x >= frame.left && x < frame.right);
          if (onFrame) expected = expected ^ 0xFFFFFF;
          ASSERT_EQ(BlockPixel(pixels, uint32_t(x), uint32_t(y)), expected)
              << "client " << x << "," << y << " scrolled " << g.hpos;
        }
      }
    }
    SendMessageW(host.view.hwnd(), WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(host.view.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  }
}

// A scroll shifts what the screen shows and paints only the uncovered strip; at the zooms
// that stretch, the result must be exactly what a paint of the whole view shows. (Below 1:1 a
// scroll shifts by whole client pixels while the position moves by picture pixels, so there
// the shifted picture is allowed to lag behind a whole paint.)
TEST(PictureView, ScrolledViewShowsWhatAWholePaintShows) {
  ViewHost host;
  host.view.SetPicture(MakePicture(200, 150), GdiPalette{});
  const struct {
    UINT message;
    int code;
  } steps[] = {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN},  {WM_VSCROLL, SB_PAGEDOWN},
               {WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_PAGERIGHT}, {WM_HSCROLL, SB_LINERIGHT},
               {WM_VSCROLL, SB_LINEUP},   {WM_HSCROLL, SB_PAGELEFT},  {WM_VSCROLL, SB_PAGEUP}};
  for (double zoom : {3.0, 4.0, 16.0}) {
    host.view.SetZoom(zoom, zoom);
    host.ClientPixels();
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", step " << i);
      const ViewGeometry before = host.view.Geometry();
      SendMessageW(host.view.hwnd(), steps[i].message, MAKEWPARAM(steps[i].code, 0), 0);
      UpdateWindow(host.view.hwnd());
      const ViewGeometry after = host.view.Geometry();
      ASSERT_TRUE(after.hpos != before.hpos || after.vpos != before.vpos) << "the step moves";
      const PackedDib shown = host.ShownPixels();
      const PackedDib whole = host.ClientPixels();
      DibLayout layout;
      ASSERT_TRUE(DibLayoutOf(whole, layout));
      for (int32_t y = 0; y < int32_t(layout.height); ++y) {
        for (int32_t x = 0; x < layout.width; ++x) {
          ASSERT_EQ(BlockPixel(shown, uint32_t(x), uint32_t(y)),
                    BlockPixel(whole, uint32_t(x), uint32_t(y)))
              << "client " << x << "," << y << " scrolled to " << after.hpos << "," << after.vpos;
        }
      }
    }
    SendMessageW(host.view.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    SendMessageW(host.view.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  }
}

// A picture with a colour table and its palette shows its own colours at 1:1 and stretched, and
// the next such picture shows its colours, not the previous palette's.
TEST(PictureView, PalettePicturesShowTheirOwnColoursAtEveryZoom) {
  ViewHost host;
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  const auto colour = [](int set, int index) {
    return set == 0 ? RGB(index * 16, 255 - index * 16, 40)
                    : RGB(200, index * 15, 255 - index * 15);
  };
  const auto indexAt = [](int x, int y) { return (x / 4 + (y / 4) * 5) % 16; };
  for (int set : {0, 1}) {
    std::vector<uint8_t> table(256 * 4, 0);
    std::vector<uint8_t> entries(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(entries.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 16;
    for (int i = 0; i < 16; ++i) {
      const COLORREF c = colour(set, i);
      table[4 * i] = GetBValue(c);
      table[4 * i + 1] = GetGValue(c);
      table[4 * i + 2] = GetRValue(c);
      logical->palPalEntry[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    const size_t rowBytes = DibRowBytes(kWidth, 8);
    std::vector<uint8_t> rows(rowBytes * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = rows.data() + (kHeight - 1 - y) * rowBytes;  // bottom-up
      for (int x = 0; x < kWidth; ++x) row[x] = uint8_t(indexAt(x, y));
    }
    WindowDc screen(nullptr);
    GdiBitmap picture =
        DibCreateSection(screen.get(), MakeTestDib(kWidth, kHeight, 8, kBiRgb, rows, table));
    ASSERT_TRUE(picture);
    host.view.SetPicture(std::move(picture), GdiPalette(CreatePalette(logical)));
    for (double zoom : {1.0, 2.0, 0.5}) {
      SCOPED_TRACE(testing::Message() << "set " << set << ", zoom " << zoom);
      host.view.SetZoom(zoom, zoom);
      const PackedDib pixels = host.ClientPixels();
      const ViewGeometry g = host.view.Geometry();
      for (int32_t y = 0; y < int32_t(kHeight * zoom); ++y) {
        for (int32_t x = 0; x < int32_t(kWidth * zoom); ++x) {
          const Point p = ClientToPicture(g, {x, y});
          ASSERT_EQ(BlockPixel(pixels, uint32_t(x), uint32_t(y)), colour(set, indexAt(p.x, p.y)))
              << "client " << x << "," << y;
        }
      }
    }
  }
}

TEST(PictureView, NewPictureAfterATurnShowsUnrotatedAtOneWithoutRange) {
  ViewHost host;
  host.view.SetPicture(MakePicture(30, 20), GdiPalette{});
  host.view.ComposeOrientation(OrientationStepFor(OrientationStepKind::kRotateClockwise, 30, 20));
  host.view.SetZoom(3, 3);
  host.view.SetRange(Rect{0, 0, 5, 5});
  host.view.SetPicture(MakePicture(40, 10), GdiPalette{});
  double zx = 0, zy = 0;
  host.view.GetZoom(zx, zy);
  EXPECT_EQ(zx, 1.0);
  EXPECT_EQ(host.view.Orientation(), kIdentityOrientation);
  EXPECT_EQ(host.view.GetControlRect(), (Rect{0, 0, 40, 10}));
  EXPECT_EQ(host.view.GetRange(), (Rect{0, 0, 0, 0}));
  EXPECT_FALSE(host.view.HasRange());
}

TEST(PictureView, DragSelectsAPixelExactRangeAndReportsIt) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  host.ClientPixels();  // painted, as the screen is by the time the pointer moves
  HWND view = host.view.hwnd();
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 10, 10}));
  EXPECT_EQ(host.view.Mode(), VM_DRAGGING);
  host.notes.clear();
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 15));
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 20, 15}));
  ASSERT_EQ(host.notes.size(), 3u);
  EXPECT_EQ(host.notes[0].code, VN_RANGESIZE);
  EXPECT_EQ(host.notes[0].rect, (Rect{10, 10, 20, 15}));
  EXPECT_EQ(host.notes[1].code, VN_RANGECOORDS);
  EXPECT_EQ(host.notes[2].code, VN_PIXELCOLOR);
  EXPECT_EQ(COLORREF(host.notes[2].value), PictureColor(20, 15));
  // Back past the anchor: the same rectangle from the other side, clamped to the picture.
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 100));
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 64, 48}));
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
  EXPECT_EQ(host.view.Mode(), VM_IDLE);
  // Outside the shown area the colour read-out reports none.
  host.notes.clear();
  SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_EQ(uint32_t(host.notes[0].value), 0x80000000u);
  // A press outside the shown area starts nothing.
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(host.view.Mode(), VM_IDLE);
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 64, 48}));
}

TEST(PictureView, NudgesMoveOneEdgeAndRefuseToEmptyTheRange) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  host.view.SetRange(Rect{10, 10, 20, 20});
  HWND view = host.view.hwnd();
  SendMessageW(view, UWM_RANGE_NUDGE, 0, 1017);
  SendMessageW(view, UWM_RANGE_NUDGE, 0, 1017);
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 12, 20, 20}));
  host.view.SetRange(Rect{10, 10, 11, 20});
  SendMessageW(view, UWM_RANGE_NUDGE, 0, 1021);
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 11, 20})) << "would empty the range";
  host.view.SetRange(Rect{0, 10, 5, 20});
  SendMessageW(view, UWM_RANGE_NUDGE, 0, 1020);
  EXPECT_EQ(host.view.GetRange(), (Rect{0, 10, 5, 20})) << "would leave the shown area";
  host.view.SetRange(Rect{10, 10, 20, 20});
  SendMessageW(view, UWM_RANGE_NUDGE, 0, 1015);
  EXPECT_EQ(host.view.GetRange(), (Rect{10, 10, 20, 20})) << "not one of the arrow buttons";
}

TEST(PictureView, ShownControlNarrowsPaintingAndSelection) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  const Rect control{8, 4, 24, 20};
  host.view.ShowControl(&control);
  EXPECT_EQ(host.view.GetControlRect(), control);
  EXPECT_EQ(host.view.GetRange(), (Rect{8, 4, 8, 4}));
  const PackedDib pixels = host.ClientPixels();
  EXPECT_EQ(BlockPixel(pixels, 0, 0), PictureColor(8, 4));
  EXPECT_EQ(BlockPixel(pixels, 15, 15), PictureColor(23, 19));
  EXPECT_EQ(BlockPixel(pixels, 16, 5), kBackground) << "right of the control";
  EXPECT_EQ(BlockPixel(pixels, 5, 16), kBackground) << "below the control";
  // A press right of the control starts nothing.
  SendMessageW(host.view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  EXPECT_EQ(host.view.Mode(), VM_IDLE);
}

TEST(PictureView, DraggingPastTheClientEdgeScrollsOneLinePerMove) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  host.view.SetZoom(16, 16);
  HWND view = host.view.hwnd();
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
  ASSERT_EQ(host.view.Mode(), VM_DRAGGING);
  RECT client;
  GetClientRect(view, &client);
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right + 20, 40));
  EXPECT_EQ(host.view.Geometry().hpos, 1);
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right + 20, 40));
  EXPECT_EQ(host.view.Geometry().hpos, 2);
  EXPECT_EQ(host.view.Geometry().vpos, 0) << "inside vertically: no vertical scrolling";
  // The range runs from the anchor pixel to the pixel under the pointer, within the picture.
  const ViewGeometry g = host.view.Geometry();
  EXPECT_EQ(host.view.GetRange(),
            (Rect{2, 2, std::min(64, ClientToPicture(g, {client.right + 20, 40}).x), 2}));
  // Without the button held, moves change nothing.
  SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.right + 20, 40));
  EXPECT_EQ(host.view.Geometry().hpos, 2);
  SendMessageW(view, WM_LBUTTONUP, 0, 0);
}

TEST(PictureView, ArrowKeysMoveThePointerByOnePicturePixelWhileDragging) {
  ViewHost host;
  host.view.SetPicture(MakePicture(64, 48), GdiPalette{});
  host.view.SetZoom(3, 3);
  HWND view = host.view.hwnd();
  POINT start{60, 60};
  ClientToScreen(view, &start);
  SetCursorPos(start.x, start.y);
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  for (const auto& step : {std::pair<WPARAM, POINT>{VK_RIGHT, {3, 0}}, {VK_DOWN, {3, 3}},
                           {VK_LEFT, {0, 3}}, {VK_UP, {0, 0}}}) {
    SendMessageW(view, WM_KEYDOWN, step.first, 0);
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x - start.x, step.second.x) << step.first;
    EXPECT_EQ(now.y - start.y, step.second.y) << step.first;
  }
  SendMessageW(view, WM_LBUTTONUP, 0, 0);
  // Not dragging: the keys leave the pointer alone.
  SendMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
  POINT now;
  GetCursorPos(&now);
  EXPECT_EQ(now.x, start.x);
}

namespace {

// Runs this test program again with `arguments` and dispatches this thread's messages until it
// ends, so that what it sends to our windows is handled. Its exit code; -1 when it cannot start
// or does not end within 20 s.
int RunSecondProcess(const std::wstring& arguments) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  const DWORD start = GetTickCount();
  DWORD exitCode = DWORD(-1);
  while (GetTickCount() - start < 20000) {
    const DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &exitCode);
      break;
    }
    PumpMessages(0);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}

// Presses the left button on the thumb of the view's horizontal bar, moves the pointer to
// `toX` (screen) and releases it, as a user's drag; then dispatches what that causes.
void DragHorizontalThumbTo(HWND view, int toX) {
  SCROLLBARINFO bar{sizeof(bar)};
  ASSERT_TRUE(GetScrollBarInfo(view, OBJID_HSCROLL, &bar));
  const int y = (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2;
  SetCursorPos(bar.rcScrollBar.left + (bar.xyThumbTop + bar.xyThumbBottom) / 2, y);
  PumpMessages(50);
  // From another thread, a step at a time: the system's tracking loop runs inside this
  // thread's dispatch of the button press and reads the rest from the queue.
  std::thread user([=] {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof(INPUT));
    Sleep(200);
    for (int step = 1; step <= 4; ++step) {
      POINT now;
      GetCursorPos(&now);
      in.mi.dwFlags = MOUSEEVENTF_MOVE;
      in.mi.dx = (toX - now.x) / (5 - step);
      in.mi.dy = 0;
      SendInput(1, &in, sizeof(INPUT));
      Sleep(100);
    }
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
  });
  PumpMessages(800);
  user.join();
  PumpMessages(100);
}

}  // namespace

// Automation and accessibility tools move a view by sending it thumb messages; the position
// is in the message, and the bar's tracking state knows nothing of it.
TEST(PictureView, ThumbMessagesFromAnotherProgramMoveToTheirPosition) {
  ViewHost host;
  // Wider than 16 bits of scroll positions, so that a user's drag beyond them is seen too.
  host.view.SetPicture(MakePicture(70000, 260), GdiPalette{});
  HWND view = host.view.hwnd();
  int minPos = 0, maxPos = 0;
  GetScrollRange(view, SB_HORZ, &minPos, &maxPos);
  ASSERT_GT(maxPos, 65535);
  const struct {
    const char* name;
    UINT message;
    WORD code;
    WORD position;
    int wantH, wantV;
  } cases[] = {
      {"horizontal thumb position", WM_HSCROLL, SB_THUMBPOSITION, 30000, 30000, 0},
      {"above 15 bits", WM_HSCROLL, SB_THUMBPOSITION, 50000, 50000, 0},
      {"horizontal thumb track", WM_HSCROLL, SB_THUMBTRACK, 1234, 1234, 0},
      {"vertical thumb position", WM_VSCROLL, SB_THUMBPOSITION, 17, 1234, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wchar_t arguments[128];
    swprintf(arguments, 128, L"--send-message %llx %x %x 0",
             static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(view)), c.message,
             static_cast<unsigned>(MAKEWPARAM(c.code, c.position)));
    ASSERT_EQ(RunSecondProcess(arguments), 0);
    EXPECT_EQ(host.view.Geometry().hpos, c.wantH);
    EXPECT_EQ(host.view.Geometry().vpos, c.wantV);
  }

  // The user's own drag still moves the view, also past what 16 bits can say.
  SCROLLBARINFO bar{sizeof(bar)};
  ASSERT_TRUE(GetScrollBarInfo(view, OBJID_HSCROLL, &bar));
  // Past the bar's end but close to it: far off the bar, the system puts the thumb back.
  DragHorizontalThumbTo(view, bar.rcScrollBar.right + 4);
  EXPECT_EQ(host.view.Geometry().hpos, maxPos);
  DragHorizontalThumbTo(view, bar.rcScrollBar.left - 4);
  EXPECT_EQ(host.view.Geometry().hpos, 0);
}
