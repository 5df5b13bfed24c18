#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "ui/DeviceContext.h"
#include "ui/ModalTestDriver.h"

namespace {

struct Counts {
  long gdi, user, other;
  long windows;
  DWORD systemGdi, systemUser;
  friend bool operator==(const Counts&, const Counts&) = default;
};

// Windows cannot go into counted owners (the system destroys children with their parent), so
// a window left behind is caught by counting every window of the test's thread.
long ThreadWindowCount() {
  long count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto* n = reinterpret_cast<long*>(param);
        ++*n;
        EnumChildWindows(
            window, [](HWND, LPARAM p) -> BOOL { return ++*reinterpret_cast<long*>(p), TRUE; },
            param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

Counts Now() {
  return {HandleCounts::Gdi(),
          HandleCounts::User(),
          HandleCounts::Other(),
          ThreadWindowCount(),
          GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
}

void PutPictureOnClipboard() {
  std::vector<uint8_t> rows(size_t(DibRowBytes(37, 24)) * 23);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 13);
  const PackedDib dib = MakeTestDib(37, 23, 24, kBiRgb, rows);
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, dib.size()));
  {
    GlobalLockGuard lock(block.get());
    std::memcpy(lock.data(), dib.data(), dib.size());
  }
  PutDibOnClipboard(std::move(block));
}

// Cancels every modal dialog the commands open (about, options, capture selection, the file
// dialogs), the way a user pressing Esc would, until stopped. Modal dialogs disable the frame;
// the view's modeless dialogs do not, so those are left alone.
class ModalCanceller {
 public:
  explicit ModalCanceller(HWND frame)
      : frame_(frame), uiThread_(GetCurrentThreadId()), worker_([this] { Run(); }) {}
  ~ModalCanceller() {
    stop_ = true;
    worker_.join();
  }
  long Cancelled() const { return cancelled_; }

 private:
  void Run() {
    while (!stop_) {
      if (!IsWindowEnabled(frame_)) {
        HWND dialog = FindThreadDialog(uiThread_, [](HWND w) { return IsWindowEnabled(w) != 0; });
        // A dialog still closing is not cancelled (or counted) twice.
        if (dialog != nullptr && dialog != lastCancelled_) {
          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          lastCancelled_ = dialog;
          ++cancelled_;
        }
      }
      Sleep(5);
    }
  }
  HWND frame_;
  DWORD uiThread_;
  HWND lastCancelled_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<long> cancelled_{0};
  std::thread worker_;
};

// A window with controls to capture, away from the frame.
struct CaptureTarget {
  PaintedTestWindow window{{760, 120, 1000, 300}, WS_POPUP,
                           [](int x, int y) { return RGB(x & 0xFF, y & 0xFF, 60); }, L"Leak target"};
  CaptureTarget() {
    HWND group = CreateWindowExW(0, L"BUTTON", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10,
                                 10, 150, 100, window.hwnd(), nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 30, 60, 25,
                    group, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"EDIT", L"text", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 120, 100, 22,
                    window.hwnd(), nullptr, nullptr, nullptr);
    PumpMessages(50);
  }
};

void Click(HWND window, int x, int y) {
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Runs `round` twice (first use creates what lives on: the progress bar, the clipboard's
// blocks), then `rounds` times more, and checks that the counts came back to where they were.
void ExpectNothingLeftBehind(const std::function<void()>& round, int rounds) {
  round();
  round();
  const Counts before = Now();
  for (int i = 0; i < rounds; ++i) round();
  const Counts after = Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
  EXPECT_EQ(after.other, before.other);
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.systemGdi, before.systemGdi);
  EXPECT_EQ(after.systemUser, before.systemUser);
}

constexpr int kRounds = 200;

}  // namespace

// Every command of the menus that opens no dialog, except leaving the program and opening the
// help (which starts another program), run over a captured, pasted and opened picture.
TEST(HandleLeaks, EveryCommandRepeatedLeavesNoObjectOrWindowBehind) {
  TestFrame t;
  CaptureTarget target;
  const std::wstring saved = TempFilePath(L"zephic-leak.bmp");
  const std::wstring savedPng = TempFilePath(L"zephic-leak.png");
  CPicWnd& view = t.frame->View();
  ExpectNothingLeftBehind(
      [&] {
        t.frame->CaptureWindow(target.window.hwnd());
        PumpMessages(0);
        for (UINT command : {ID_COPY_WHOLE, ID_COPY_CONTROL, ID_SIZE_WHOLE, ID_SIZE_CONTROL}) {
          t.frame->ExecuteCommand(command);
        }
        PutPictureOnClipboard();
        t.frame->ExecuteCommand(ID_PASTE);
        view.SetRange(Rect{2, 3, 20, 15});
        for (UINT command :
             {ID_COPY_RANGE, ID_SIZE_RANGE, ID_COLOR_8BITS, ID_COLOR_4BITS, ID_COLOR_4BITS_FIXED,
              ID_COLOR_1BIT, ID_COLOR_16BITS, ID_COLOR_24BITS, ID_ROTATE_CW, ID_ROTATE_CCW,
              ID_ROTATE_180, ID_MIRROR, ID_FLIP, ID_GREYSCALE, ID_NEGATIVE, ID_UNDO, ID_ZOOM_IN,
              ID_ZOOM_OUT, ID_ZOOM_X2, ID_ZOOM_X4, ID_ZOOM_X8, ID_ZOOM_X16, ID_ZOOM_X1,
              ID_SELECT_PREV_RANGE, ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
              ID_VIEW_STATUS_BAR, ID_NEXT_PANE, ID_PREV_PANE, ID_FILE_NEW, ID_FILE_OPEN}) {
          t.frame->ExecuteCommand(command);
        }
        // The range is saved as BMP (its name says so), then the opened picture, which has
        // no range, as a whole PNG: each load must find its file, or its message would wait.
        if (t.frame->SavePictureTo(TransferScope::Range, saved, PictureFileType::kPng)) {
          t.frame->LoadPictureFile(saved);
        } else {
          ADD_FAILURE() << "the range could not be saved";
        }
        if (t.frame->SavePictureTo(TransferScope::Whole, savedPng, PictureFileType::kPng)) {
          t.frame->LoadPictureFile(savedPng);
        } else {
          ADD_FAILURE() << "the opened picture could not be saved";
        }
        InvalidateRect(t.frame->hwnd(), nullptr, TRUE);
        UpdateWindow(t.frame->hwnd());
        t.frame->OnIdle();
        PumpMessages(0);
      },
      kRounds);
  DeleteFileW(saved.c_str());
  DeleteFileW(savedPng.c_str());
}

// Every dialog the commands open: the modal ones cancelled as a user would, the selection-frame
// window shown and hidden, the cursor dialog opened, used to stamp once and closed.
TEST(HandleLeaks, EveryDialogOpenedAndClosedRepeatedlyLeavesNoObjectOrWindowBehind) {
  TestFrame t;
  CaptureTarget target;
  t.frame->CaptureWindow(target.window.hwnd());
  ModalCanceller canceller(t.frame->hwnd());
  CPicWnd& view = t.frame->View();
  long stamped = 0;
  ExpectNothingLeftBehind(
      [&] {
        // When a modal dialog ends the focus comes back to the tree, which may select its root
        // and so empty the range: it is drawn again each time.
        for (UINT command : {ID_CAPTURE, ID_APP_ABOUT, ID_OPTIONS, ID_OPEN, ID_SAVE_WHOLE,
                             ID_SAVE_CONTROL, ID_SAVE_RANGE}) {
          view.SetRange(Rect{1, 1, 9, 9});
          ASSERT_TRUE(t.frame->ExecuteCommand(command)) << command;
        }
        for (int i = 0; i < 2; ++i) t.frame->ExecuteCommand(ID_RECTSEL_WINDOW);
        if (t.frame->ExecuteCommand(ID_CURSOR_PASTE)) {
          Click(view.hwnd(), 10, 10);
          stamped += view.CursorDialogWindow() != nullptr;
          view.CursorDialog().DestroyWindow();
        }
        PumpMessages(0);
      },
      kRounds);
  EXPECT_EQ(canceller.Cancelled(), 7 * (kRounds + 2)) << "every modal dialog was opened";
  EXPECT_EQ(stamped, kRounds + 2);
}
