#include "capture/LiveElementSource.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <chrono>
#include <string>
#include <vector>

#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/DrawnWindowLayout.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "ui/Handles.h"
#include "ui/WinTestSupport.h"

namespace {

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  return narrow;
}

// The drawn window as a program of its own, started beside this test program and ended with
// the test.
class DrawnWindowProcess {
 public:
  DrawnWindowProcess(const wchar_t* title, int x, int y, const std::wstring& options = L"") {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self);
    exe.resize(exe.find_last_of(L"\\/") + 1);
    exe += L"zephic_drawn_window.exe";
    std::wstring command = L"\"" + exe + L"\" \"" + title + L"\" " + std::to_wstring(x) + L" " +
                           std::to_wstring(y) + L" 60000 " + options;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      return;
    }
    process_ = std::make_unique<FileHandle>(info.hProcess);
    FileHandle thread(info.hThread);
    for (int i = 0; i < 200 && window_ == nullptr; ++i) {
      HWND found = FindWindowW(kDrawnClass, title);
      if (found != nullptr && IsWindowVisible(found)) window_ = found;
      if (window_ == nullptr) PumpMessages(50);
    }
    PumpMessages(200);
  }
  ~DrawnWindowProcess() {
    if (process_ && *process_) {
      TerminateProcess(process_->get(), 0);
      WaitForSingleObject(process_->get(), 5000);
    }
  }
  HWND window() const { return window_; }
  DWORD threadId() const { return window_ ? GetWindowThreadProcessId(window_, nullptr) : 0; }

 private:
  std::unique_ptr<FileHandle> process_;
  HWND window_ = nullptr;
};

struct ExpectedItem {
  int32_t parent;
  std::u16string text;
  ControlKind kind;
  int index;  // in kDrawnElements; -1 for the root, -2 for the real button
  uint32_t state;
};

}  // namespace

TEST(LiveElements, DrawnControlsAreRecordedWithKindsNamesRectanglesAndStates) {
  DrawnWindowProcess drawn(L"ZEPHIC drawn controls", 60, 60);
  ASSERT_NE(drawn.window(), nullptr);
  LiveElementSource elements;
  const ControlSnapshot snapshot = RecordControls(LiveWindowSource(), WindowIdOf(drawn.window()),
                                                  RectOf(GetScreenArea()), elements);

  const std::vector<ExpectedItem> expected = {
      {-1, u"\"ZEPHIC drawn controls\":ZephicDrawnWindow", CTLKIND_WINDOW, -1, 0},
      {0, u"\"\":tab-control@acc", CTLKIND_TABCONTROL, 0, 0},
      {1, u"\"General\":tab@acc", CTLKIND_TAB, 1, kControlSelected},
      {1, u"\"Advanced\":tab@acc", CTLKIND_TAB, 2, 0},
      {0, u"\"Save\":push-button@acc", CTLKIND_PUSHBUTTON, 3, kControlDisabled},
      {0, u"\"Open\":push-button@acc", CTLKIND_PUSHBUTTON, 4, kControlFocused},
      {0, u"\"Wrap\":check-box@acc", CTLKIND_CHECKBOX, 5, kControlChecked},
      {0, u"\"Files\":list-box@acc", CTLKIND_LISTBOX, 6, 0},
      {7, u"\"a.txt\":list-item@acc", CTLKIND_LISTITEM, 7, kControlSelected},
      {7, u"\"b.txt\":list-item@acc", CTLKIND_LISTITEM, 8, 0},
      {7, u"\"b.txt\":list-item@acc", CTLKIND_LISTITEM, 9, 0},
      {0, u"\"Real\":Button", CTLKIND_PUSHBUTTON, -2, 0},
  };
  ASSERT_EQ(snapshot.items.size(), expected.size());
  POINT client{0, 0};
  ClientToScreen(drawn.window(), &client);
  const Point origin{client.x + snapshot.captureOffset.x, client.y + snapshot.captureOffset.y};
  for (size_t i = 0; i < expected.size(); ++i) {
    const ExpectedItem& want = expected[i];
    SCOPED_TRACE(Narrow(want.text));
    const ControlItem& item = snapshot.items[i];
    EXPECT_EQ(item.parent, want.parent);
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.kind, want.kind);
    EXPECT_EQ(item.state, want.state);
    EXPECT_EQ(item.element, want.index >= 0);
    EXPECT_FALSE(item.elementsTimedOut);
    if (want.index >= 0) {
      const DrawnElement& e = kDrawnElements[want.index];
      EXPECT_EQ(snapshot.controlRects[i], (Rect{origin.x + e.left, origin.y + e.top,
                                                origin.x + e.right, origin.y + e.bottom}));
    } else if (want.index == -2) {
      EXPECT_EQ(snapshot.controlRects[i],
                (Rect{origin.x + kDrawnButtonLeft, origin.y + kDrawnButtonTop,
                      origin.x + kDrawnButtonLeft + kDrawnButtonWidth,
                      origin.y + kDrawnButtonTop + kDrawnButtonHeight}));
    }
  }
  // Each path names its own item, the equal list items by their rank.
  const std::vector<std::u16string> paths = ControlPaths(snapshot);
  EXPECT_EQ(paths[10], u"\"Files\":list-box@acc/\"b.txt\":list-item@acc[2]");
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(ResolveControlPath(snapshot, paths[i]), std::vector<uint32_t>{uint32_t(i)})
        << Narrow(paths[i]);
  }
  EXPECT_EQ(elements.AbandonedWorkers(), 0);
}

TEST(LiveElements, AHungAccessibleObjectCostsItsBudgetAndLeavesTheWindowsControls) {
  DrawnWindowProcess drawn(L"ZEPHIC hung controls", 80, 80, L"--hang");
  ASSERT_NE(drawn.window(), nullptr);
  LiveElementSource elements;
  const auto start = std::chrono::steady_clock::now();
  // The accessible object never answers: getting here at all shows the capture did not wait.
  const ControlSnapshot snapshot = RecordControls(LiveWindowSource(), WindowIdOf(drawn.window()),
                                                  RectOf(GetScreenArea()), elements);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("capture_ms", std::to_string(ms));
  std::printf("capture of a hung accessible object: %.0f ms\n", ms);
  ASSERT_EQ(snapshot.items.size(), 2u);
  EXPECT_TRUE(snapshot.items[0].elementsTimedOut);
  EXPECT_EQ(snapshot.items[1].text, u"\"Real\":Button");
  EXPECT_FALSE(snapshot.items[1].element);
  EXPECT_EQ(elements.AbandonedWorkers(), 1);

  // The same source goes on with a new worker for the next window.
  DrawnWindowProcess answering(L"ZEPHIC answering controls", 100, 100);
  ASSERT_NE(answering.window(), nullptr);
  const ControlSnapshot next = RecordControls(LiveWindowSource(), WindowIdOf(answering.window()),
                                              RectOf(GetScreenArea()), elements);
  EXPECT_FALSE(next.items[0].elementsTimedOut);
  EXPECT_GT(next.items.size(), 2u);
}

TEST(LiveElements, TheItemsOfAnOpenMenuAreAskedWithoutWaiting) {
  DrawnWindowProcess drawn(L"ZEPHIC menu controls", 120, 120, L"--menu --popup");
  ASSERT_NE(drawn.window(), nullptr);
  HWND popup = nullptr;
  for (int i = 0; i < 100 && popup == nullptr; ++i) {
    for (HWND w = FindWindowW(L"#32768", nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
      if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == drawn.threadId()) popup = w;
    }
    if (popup == nullptr) PumpMessages(50);
  }
  ASSERT_NE(popup, nullptr);

  // The window with the menu bar: its drawn controls as ever, its menu bar's items where the
  // system describes them (Wine answers OBJID_MENU with E_NOTIMPL).
  LiveElementSource elements;
  const ControlSnapshot window = RecordControls(LiveWindowSource(), WindowIdOf(drawn.window()),
                                                RectOf(GetScreenArea()), elements);
  EXPECT_FALSE(window.items[0].elementsTimedOut);
  size_t menuItems = 0;
  for (const ControlItem& item : window.items) {
    if (item.kind != CTLKIND_MENUITEM) continue;
    ++menuItems;
    EXPECT_EQ(window.items[size_t(item.parent)].kind, CTLKIND_MENUBAR);
  }
  EXPECT_TRUE(menuItems == 0 || menuItems == 3) << menuItems;

  // The open pop-up menu: its items where the system describes them (under Wine its
  // accessible object has no children), each inside the menu.
  const ControlSnapshot menu =
      RecordControls(LiveWindowSource(), WindowIdOf(popup), RectOf(GetScreenArea()), elements);
  ASSERT_FALSE(menu.items.empty());
  EXPECT_FALSE(menu.items[0].elementsTimedOut);
  std::printf("items of the open menu described: %zu\n", menu.items.size() - 1);
  const Rect whole = menu.controlRects[0];
  for (size_t i = 1; i < menu.items.size(); ++i) {
    const ControlItem& item = menu.items[i];
    SCOPED_TRACE(Narrow(item.text));
    EXPECT_TRUE(item.element);
    EXPECT_EQ(item.kind, CTLKIND_MENUITEM);
    const Rect r = menu.controlRects[i];
    EXPECT_EQ(IntersectRects(r, whole), r);
    if (item.text == u"\"Paste\":menu-item@acc") {
      EXPECT_EQ(item.state & kControlDisabled, kControlDisabled);
    }
    if (item.text == u"\"Wrap\":menu-item@acc") {
      EXPECT_EQ(item.state & kControlChecked, kControlChecked);
    }
  }
  EXPECT_EQ(elements.AbandonedWorkers(), 0);
}
