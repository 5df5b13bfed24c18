/*
 * Builds small trees of real windows and checks what the window source, and the snapshot recorded
 * through it, report about them. The first tests question the source directly and compare it with
 * the system's answers, for live, hidden, destroyed and re-parented windows. The later ones
 * describe a tree as nested plans, create it while collecting the expected items in preorder,
 * record it and compare the two lists index by index. Each walk or recording gets a fresh source
 * made after its windows exist, because a source keeps the answers it first got.
 */
#include "capture/LiveWindowSource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "capture/ControlSnapshot.h"
#include "capture/ScreenArea.h"
#include "ui/ControlTestHost.h"
#include "ui/WinTestSupport.h"

namespace {

// Turns each UTF-16 unit outside ASCII into '?', so a surrogate pair becomes two of them. That
// loses information but is enough here, where the expected texts are plain ASCII.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  return narrow;
}

// The returned name is a string literal, so it stays valid after `wc` has gone out of scope.
const wchar_t* PanelClass() {
  WNDCLASSEXW wc{};
  wc.lpszClassName = L"ZephicTestPanel";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  Window::RegisterWindowClass(wc);
  return wc.lpszClassName;
}

// A window to create under a parent, and how the snapshot should show it.
struct ChildPlan {
  const wchar_t* className;
  const wchar_t* caption;
  DWORD style;  // WS_CHILD is added
  RECT place;   // left, top, width, height in the parent's client area
  // When false, `kind` is ignored and `text` only labels a failed creation.
  bool recorded;
  ControlKind kind;
  const char* text;
  // Created inside this window even when the window itself is not recorded.
  std::vector<ChildPlan> children;
};

// What the snapshot must hold at the same index as this item has in the expected list. `parent` is
// an index into that list too, -1 for the captured window.
struct ExpectedItem {
  HWND window;
  int32_t parent;
  std::string text;
  ControlKind kind;
};

constexpr DWORD kShown = WS_VISIBLE;

// Creates `plans` under `parent` in order (each new child goes below its older siblings in
// z-order) and lists the recorded ones in preorder. `parentItem` is -1 when nothing below
// `parent` can be recorded.
void CreateChildren(HWND parent, int32_t parentItem, const std::vector<ChildPlan>& plans,
                    std::vector<ExpectedItem>& expected) {
  // Child ids restart at 100 for each parent, since each recursive call counts on its own; they
  // are unique only among siblings.
  int id = 100;
  for (const ChildPlan& plan : plans) {
    HWND child = CreateWindowExW(0, plan.className, plan.caption, WS_CHILD | plan.style,
                                 plan.place.left, plan.place.top, plan.place.right,
                                 plan.place.bottom, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                 Window::Instance(), nullptr);
    // A failed ASSERT leaves only this call: the remaining siblings are not created, while the
    // caller carries on with its own plans and the test is marked as failed.
    ASSERT_NE(child, nullptr) << plan.text;
    // Stays -1 for a window that is left out. Passed down as the parent item, it keeps the whole
    // subtree out of the list, even plans marked as recorded.
    int32_t item = -1;
    if (plan.recorded && parentItem >= 0) {
      // The index must be taken before the push, while the size still equals the position the new
      // item will get.
      item = static_cast<int32_t>(expected.size());
      expected.push_back(ExpectedItem{child, parentItem, plan.text, plan.kind});
    }
    // Descending before the next sibling is what makes the list preorder. In the large test below
    // the dialog is item 17, its two children are 18 and 19, and the tab control after it is 20.
    CreateChildren(child, item, plan.children, expected);
  }
}

// Compares the snapshot with the expected items; rectangles are the windows' own rectangles
// clipped to `screen` and moved so that `origin` becomes (0, 0).
void ExpectSnapshot(const ControlSnapshot& snapshot, const std::vector<ExpectedItem>& expected,
                    const Rect& screen, POINT origin) {
  // The sizes are asserted first because the loop indexes both snapshot vectors by positions in
  // `expected`.
  ASSERT_EQ(snapshot.items.size(), expected.size());
  ASSERT_EQ(snapshot.controlRects.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    const ControlItem& item = snapshot.items[i];
    EXPECT_EQ(item.entry, i);
    EXPECT_EQ(item.parent, expected[i].parent);
    EXPECT_EQ(Narrow(item.text), expected[i].text);
    EXPECT_EQ(item.kind, expected[i].kind);
    // The rectangle is read from the window, not from the plan, since a control may choose its own
    // size: a drop-down combo box does not keep the height it was created with.
    RECT window{};
    GetWindowRect(expected[i].window, &window);
    // Clipping comes before moving because `screen` is in screen coordinates. With origin (30,
    // 40), a button at (40, 50, 120, 74) on the screen becomes (10, 10, 90, 34).
    const Rect want = OffsetRectBy(IntersectRects(screen, RectOf(window)), -origin.x, -origin.y);
    EXPECT_EQ(snapshot.controlRects[i], want);
  }
}

Rect ScreenRect() { return RectOf(GetScreenArea()); }

}  // namespace

// Puts each question to the source for a window that exists and for one already destroyed, so that
// a legitimate empty or zero answer is told apart from a failure.
TEST(LiveWindowSource, AnswersForLiveWindowsAndFailsForGoneOnes) {
  ControlTestHost host({20, 20, 220, 120}, nullptr, L"Zephic source host");
  // Longer than the source's buffer of 259 units. GetWindowTextW uses one unit for the terminating
  // null, so 258 characters come back.
  const std::wstring longCaption(300, L'x');
  HWND named = CreateWindowExW(0, L"Button", longCaption.c_str(), WS_CHILD | WS_VISIBLE |
                               BS_AUTOCHECKBOX, 5, 6, 50, 20, host.hwnd(), nullptr,
                               Window::Instance(), nullptr);
  HWND blank = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 60, 6, 50, 20,
                               host.hwnd(), nullptr, Window::Instance(), nullptr);
  HWND hidden = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 10, 10, host.hwnd(), nullptr,
                                Window::Instance(), nullptr);
  HWND gone = CreateWindowExW(0, L"Static", L"gone", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                              host.hwnd(), nullptr, Window::Instance(), nullptr);
  ASSERT_TRUE(named && blank && hidden && gone);
  // Destroying the last child leaves `hidden` at the end of the sibling chain, and leaves `gone`
  // holding a handle that no longer names a window.
  DestroyWindow(gone);

  const LiveWindowSource source;
  EXPECT_EQ(source.DesktopWindow(), WindowIdOf(GetDesktopWindow()));
  // This call also notes the host as parent of `named`, and the next one hands that parent on to
  // `blank`. `hidden` is never reached that way, so its parent stays unknown to the source.
  EXPECT_EQ(source.FirstChild(WindowIdOf(host.hwnd())), WindowIdOf(named));
  EXPECT_EQ(source.NextSibling(WindowIdOf(named)), WindowIdOf(blank));
  EXPECT_EQ(source.NextSibling(WindowIdOf(hidden)), kNoWindow);

  // The caption is read into 259 characters; an empty one is an answer, not a failure.
  EXPECT_EQ(source.Caption(WindowIdOf(named)), std::u16string(258, u'x'));
  EXPECT_EQ(source.Caption(WindowIdOf(blank)), std::u16string());
  EXPECT_EQ(source.ClassName(WindowIdOf(named)), u"Button");
  EXPECT_EQ(source.Style(WindowIdOf(named)),
            static_cast<uint32_t>(GetWindowLongW(named, GWL_STYLE)));
  // The button type is a number in the low bits, not a set of flags, so it is masked out and
  // compared whole. A failed read would give 0, which is not BS_AUTOCHECKBOX.
  EXPECT_EQ(source.Style(WindowIdOf(named)).value_or(0) & BS_TYPEMASK,
            static_cast<uint32_t>(BS_AUTOCHECKBOX));
  // The two visibility checks take different paths: `named` has a noted parent and is worked out
  // from its style and the host's answer, while `hidden` has none and goes to IsWindowVisible.
  EXPECT_EQ(source.VisibleFlag(WindowIdOf(named)), 1);
  EXPECT_EQ(source.VisibleFlag(WindowIdOf(hidden)), 0);
  EXPECT_EQ(source.IsMinimized(WindowIdOf(named)), false);
  // The button sits at (5, 6) in a host whose client area starts at its corner (20, 20), so its 50
  // by 20 pixels begin at (25, 26).
  EXPECT_EQ(source.WindowRect(WindowIdOf(named)), (Rect{25, 26, 75, 46}));
  EXPECT_EQ(source.FrameBounds(WindowIdOf(host.hwnd())), (Rect{20, 20, 220, 120}));

  const WindowId goneId = WindowIdOf(gone);
  EXPECT_EQ(source.FirstChild(goneId), kNoWindow);
  EXPECT_EQ(source.NextSibling(goneId), kNoWindow);
  EXPECT_EQ(source.Caption(goneId), std::nullopt);
  EXPECT_EQ(source.ClassName(goneId), std::nullopt);
  EXPECT_EQ(source.Style(goneId), std::nullopt);
  // The visible flag has no value for failure, so a destroyed window reads the same as a hidden
  // one.
  EXPECT_EQ(source.VisibleFlag(goneId), 0);
  EXPECT_EQ(source.IsMinimized(goneId), std::nullopt);
  EXPECT_EQ(source.WindowRect(goneId), std::nullopt);
  // The window manager's query fails first, then the fallback to the window rectangle fails as
  // well, and only that gives nullopt.
  EXPECT_EQ(source.FrameBounds(goneId), std::nullopt);
}

// The source works visibility, the minimised state and class names out from what it already
// read; reached the way a walk reaches windows, every answer must still be the system's own.
TEST(LiveWindowSource, WalkAnswersMatchTheSystemForHiddenAndMinimisedBranches) {
  const wchar_t* panel = PanelClass();
  ControlTestHost shown({20, 20, 420, 320}, nullptr, L"Zephic shown walk host");
  ControlTestHost hidden({30, 30, 430, 330}, nullptr, L"Zephic hidden walk host");
  // The children keep their own WS_VISIBLE when the host is hidden, so in this tree a style bit
  // alone would give the wrong answer.
  ShowWindow(hidden.hwnd(), SW_HIDE);
  const auto make = [panel](HWND parent, const wchar_t* className, DWORD style) {
    HWND child = CreateWindowExW(0, className, L"c", WS_CHILD | style, 5, 5, 100, 80, parent,
                                 nullptr, Window::Instance(), nullptr);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda must
    // return the window.
    EXPECT_NE(child, nullptr);
    return child;
  };
  // Both hosts get the same seven windows, so the two walks differ only in whether the root is
  // visible.
  for (HWND host : {shown.hwnd(), hidden.hwnd()}) {
    HWND visiblePanel = make(host, panel, WS_VISIBLE);
    make(visiblePanel, L"Button", WS_VISIBLE);
    make(visiblePanel, L"Static", 0);
    HWND hiddenPanel = make(host, panel, 0);
    // Carries WS_VISIBLE under a hidden panel: it must be reported as not visible because of its
    // parent.
    make(hiddenPanel, L"Button", WS_VISIBLE);
    make(host, L"Static", WS_VISIBLE | WS_MINIMIZE);
    make(host, L"Button", WS_VISIBLE);
  }

  for (HWND host : {shown.hwnd(), hidden.hwnd()}) {
    const LiveWindowSource source;
    int reached = 0;
    // A std::function, because the lambda has to call itself by name for the children.
    const std::function<void(WindowId)> walk = [&](WindowId parent) {
      // Going through FirstChild and NextSibling notes a parent for each window reached, so
      // visibility is worked out from remembered facts. Only the host, where the walk starts, has
      // no noted parent and is put to the system.
      for (WindowId id = source.FirstChild(parent); id != kNoWindow;
           id = source.NextSibling(id)) {
        const HWND window = HwndOf(id);
        ++reached;
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        SCOPED_TRACE(Narrow(std::u16string(name, name + wcslen(name))));
        EXPECT_EQ(source.VisibleFlag(id), IsWindowVisible(window));
        EXPECT_EQ(source.IsMinimized(id), IsIconic(window) != FALSE);
        // Each tree has three buttons, two statics and two panels, so the repeats are answered
        // from the names remembered by class atom and compared here with a fresh read.
        EXPECT_EQ(source.ClassName(id), std::u16string(name, name + wcslen(name)));
        walk(id);
      }
    };
    walk(WindowIdOf(host));
    // Two panels, their three children and two controls directly under the host. Without this
    // count, a walk that stopped early would pass with few comparisons or none.
    EXPECT_EQ(reached, 7);
  }
}

// Windows moved to other parents while the walk reads them can leave two windows noted as
// each other's parent; the source must still answer instead of asking round in a circle.
TEST(LiveWindowSource, WindowsSwappedUnderTheWalkStillAnswer) {
  const wchar_t* panel = PanelClass();
  ControlTestHost host({20, 20, 320, 220}, nullptr, L"Zephic swap host");
  HWND outer = CreateWindowExW(0, panel, L"outer", WS_CHILD | WS_VISIBLE, 5, 5, 200, 150,
                               host.hwnd(), nullptr, Window::Instance(), nullptr);
  ASSERT_NE(outer, nullptr);
  HWND inner = CreateWindowExW(0, panel, L"inner", WS_CHILD | WS_VISIBLE, 5, 5, 100, 80, outer,
                               nullptr, Window::Instance(), nullptr);
  ASSERT_NE(inner, nullptr);

  const LiveWindowSource source;
  ASSERT_EQ(source.FirstChild(WindowIdOf(outer)), WindowIdOf(inner));  // inner under outer
  // The order matters: `inner` has to leave `outer` first, since a window cannot be moved under
  // its own descendant.
  SetParent(inner, host.hwnd());
  SetParent(outer, inner);
  // Now `outer` is noted under `inner`, while `inner` keeps its first noted parent `outer`, which
  // closes the circle.
  ASSERT_EQ(source.FirstChild(WindowIdOf(inner)), WindowIdOf(outer));  // outer under inner
  for (HWND window : {outer, inner}) {
    // For `outer` the source marks it as being worked out, asks for `inner`, and from there comes
    // back to `outer`. The mark sends that second question to IsWindowVisible, which ends the
    // recursion.
    const int visible = source.VisibleFlag(WindowIdOf(window));
    // Either answer will do, as the test is about getting one; the source's negative internal
    // markers must not come out.
    EXPECT_TRUE(visible == 0 || visible == 1);
  }
}

// Records one window holding a control of many kinds, some hidden and some nested, and checks
// order, parents, texts, kinds and rectangles.
TEST(LiveWindowSource, RecordsEveryKindOfControlInPreorder) {
  const POINT origin{30, 40};
  // The root is expected unclipped at 1000 by 600, so the screen must reach at least to x 1030 and
  // y 640.
  ControlTestHost host({origin.x, origin.y, origin.x + 1000, origin.y + 600}, nullptr,
                       L"Zephic record host");
  const wchar_t* panel = PanelClass();
  // The expected text is the caption in quotes, a colon and the class name. The kind can depend on
  // the style as well: the two scroll bars, like the two up-down controls, share a class and
  // differ only in direction.
  const std::vector<ChildPlan> plans = {
      // The captured window's own topmost child is hidden: its siblings are still recorded.
      {L"Static", L"hidden", 0, {0, 0, 30, 10}, false, CTLKIND_STATIC, "", {}},
      {L"Button", L"Push", kShown | BS_PUSHBUTTON, {10, 10, 80, 24}, true, CTLKIND_PUSHBUTTON,
       "\"Push\":Button", {}},
      {L"Button", L"Default", kShown | BS_DEFPUSHBUTTON, {100, 10, 80, 24}, true,
       CTLKIND_PUSHBUTTON, "\"Default\":Button", {}},
      {L"Button", L"Auto3", kShown | BS_AUTO3STATE, {190, 10, 80, 24}, true, CTLKIND_PUSHBUTTON,
       "\"Auto3\":Button", {}},
      {L"Button", L"Check", kShown | BS_AUTOCHECKBOX, {280, 10, 80, 24}, true, CTLKIND_CHECKBOX,
       "\"Check\":Button", {}},
      {L"Button", L"Radio", kShown | BS_AUTORADIOBUTTON, {370, 10, 80, 24}, true,
       CTLKIND_RADIOBUTTON, "\"Radio\":Button", {}},
      {L"Button", L"Owner", kShown | BS_OWNERDRAW, {460, 10, 80, 24}, true, CTLKIND_PUSHBUTTON,
       "\"Owner\":Button", {}},
      {L"Button", L"Group", kShown | BS_GROUPBOX, {550, 10, 120, 60}, true, CTLKIND_GROUPBOX,
       "\"Group\":Button", {}},
      {L"ListBox", L"", kShown | WS_BORDER | LBS_NOTIFY, {10, 50, 100, 80}, true,
       CTLKIND_LISTBOX, "\"\":ListBox", {}},
      {L"ComboBox", L"", kShown | CBS_DROPDOWNLIST, {120, 50, 100, 120}, true, CTLKIND_COMBOBOX,
       "\"\":ComboBox", {}},
      {L"Static", L"Label", kShown | SS_LEFT, {230, 50, 60, 16}, true, CTLKIND_STATIC,
       "\"Label\":Static", {}},
      {L"Edit", L"typed", kShown | WS_BORDER, {300, 50, 80, 20}, true, CTLKIND_EDIT,
       "\"typed\":Edit", {}},
      {WC_TREEVIEWW, L"", kShown | WS_BORDER, {390, 50, 100, 80}, true, CTLKIND_TREEVIEW,
       "\"\":SysTreeView32", {}},
      {L"ScrollBar", L"", kShown | SBS_HORZ, {10, 140, 150, 16}, true, CTLKIND_HSCROLLBAR,
       "\"\":ScrollBar", {}},
      {L"ScrollBar", L"", kShown | SBS_VERT, {170, 140, 16, 100}, true, CTLKIND_VSCROLLBAR,
       "\"\":ScrollBar", {}},
      {WC_HEADERW, L"", kShown, {200, 140, 150, 20}, true, CTLKIND_HEADER, "\"\":SysHeader32",
       {}},
      {WC_LISTVIEWW, L"", kShown | WS_BORDER | LVS_ICON, {360, 140, 120, 90}, true,
       CTLKIND_LISTVIEW, "\"\":SysListView32", {}},
      {WC_DIALOG, L"Inner", kShown, {500, 140, 200, 100}, true, CTLKIND_DIALOG,
       "\"Inner\":#32770",
       {
           {L"Button", L"InnerButton", kShown, {10, 10, 90, 24}, true, CTLKIND_PUSHBUTTON,
            "\"InnerButton\":Button", {}},
           {L"Static", L"InnerLabel", kShown, {10, 40, 90, 16}, true, CTLKIND_STATIC,
            "\"InnerLabel\":Static", {}},
       }},
      {WC_TABCONTROLW, L"", kShown, {10, 260, 200, 80}, true, CTLKIND_TABCONTROL,
       "\"\":SysTabControl32", {}},
      {STATUSCLASSNAMEW, L"Ready", kShown | CCS_NORESIZE | CCS_NOPARENTALIGN,
       {220, 260, 200, 22}, true, CTLKIND_STATUSBAR, "\"Ready\":msctls_statusbar32", {}},
      {HOTKEY_CLASSW, L"", kShown, {430, 260, 100, 20}, true, CTLKIND_HOTKEY,
       "\"\":msctls_hotkey32", {}},
      {UPDOWN_CLASSW, L"", kShown | UDS_HORZ, {540, 260, 40, 20}, true, CTLKIND_HUPDOWN,
       "\"\":msctls_updown32", {}},
      {UPDOWN_CLASSW, L"", kShown, {590, 260, 20, 40}, true, CTLKIND_VUPDOWN,
       "\"\":msctls_updown32", {}},
      {TRACKBAR_CLASSW, L"", kShown, {10, 350, 150, 30}, true, CTLKIND_TRACKBAR,
       "\"\":msctls_trackbar32", {}},
      {ANIMATE_CLASSW, L"", kShown, {170, 350, 40, 40}, true, CTLKIND_ANIMATE,
       "\"\":SysAnimate32", {}},
      {PROGRESS_CLASSW, L"", kShown, {220, 350, 150, 20}, true, CTLKIND_PROGRESS,
       "\"\":msctls_progress32", {}},
      {TOOLBARCLASSNAMEW, L"", kShown | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
       {380, 350, 150, 30}, true, CTLKIND_TOOLBAR, "\"\":ToolbarWindow32", {}},
      {REBARCLASSNAMEW, L"", kShown | CCS_NORESIZE | CCS_NOPARENTALIGN, {540, 350, 150, 30},
       true, CTLKIND_REBAR, "\"\":ReBarWindow32", {}},
      // Below the root, a hidden topmost child keeps all its siblings out.
      {panel, L"Panel", kShown, {10, 400, 300, 100}, true, CTLKIND_WINDOW,
       "\"Panel\":ZephicTestPanel",
       {
           {L"Static", L"Covered", 0, {0, 0, 50, 20}, false, CTLKIND_STATIC, "", {}},
           {L"Button", L"Unreached", kShown, {60, 0, 80, 24}, false, CTLKIND_PUSHBUTTON, "",
            {}},
       }},
      {L"Button", L"Hidden", BS_PUSHBUTTON, {320, 400, 80, 24}, false, CTLKIND_PUSHBUTTON, "",
       {}},
  };
  // The captured window is entered by hand as item 0, which is why CreateChildren is then given 0
  // as the parent item.
  std::vector<ExpectedItem> expected{
      {host.hwnd(), -1, "\"Zephic record host\":ZephicControlTestHost", CTLKIND_WINDOW}};
  CreateChildren(host.hwnd(), 0, plans, expected);
  PumpMessages(50);

  const Rect screen = ScreenRect();
  const ControlSnapshot snapshot =
      RecordControls(LiveWindowSource(), WindowIdOf(host.hwnd()), screen);
  // Adding the offset to a screen point gives the capture point: (40, 50) plus (-30, -40) is (10,
  // 10).
  EXPECT_EQ(snapshot.captureOffset, (Point{-origin.x, -origin.y}));
  ASSERT_FALSE(snapshot.controlRects.empty());
  EXPECT_EQ(snapshot.controlRects[0], (Rect{0, 0, 1000, 600}));
  ASSERT_GT(snapshot.controlRects.size(), 1u);
  EXPECT_EQ(snapshot.controlRects[1], (Rect{10, 10, 90, 34}));  // "Push", in capture coordinates
  ExpectSnapshot(snapshot, expected, screen, origin);
}

TEST(LiveWindowSource, KeepsOnlyTheOnScreenPartOfAWindowOverTheEdge) {
  const Rect screen = ScreenRect();
  // Leaves just 100 by 64 pixels of the 300 by 200 host inside the screen's bottom right corner.
  const POINT origin{screen.right - 100, screen.bottom - 64};
  ControlTestHost host({origin.x, origin.y, origin.x + 300, origin.y + 200}, nullptr,
                       L"Zephic edge host");
  const wchar_t* panel = PanelClass();
  // "Gone" starts at x 150, beyond the 100 visible pixels, so it is left out together with its
  // child. "Corner" comes after it and must still be recorded.
  const std::vector<ChildPlan> plans = {
      {L"Button", L"Edge", kShown, {50, 20, 200, 30}, true, CTLKIND_PUSHBUTTON,
       "\"Edge\":Button", {}},
      {panel, L"Gone", kShown, {150, 10, 40, 20}, false, CTLKIND_WINDOW, "",
       {{L"Button", L"GoneChild", kShown, {0, 0, 10, 10}, false, CTLKIND_PUSHBUTTON, "", {}}}},
      {L"Static", L"Corner", kShown, {0, 0, 20, 20}, true, CTLKIND_STATIC,
       "\"Corner\":Static", {}},
  };
  std::vector<ExpectedItem> expected{
      {host.hwnd(), -1, "\"Zephic edge host\":ZephicControlTestHost", CTLKIND_WINDOW}};
  CreateChildren(host.hwnd(), 0, plans, expected);

  const ControlSnapshot snapshot =
      RecordControls(LiveWindowSource(), WindowIdOf(host.hwnd()), screen);
  EXPECT_EQ(snapshot.captureOffset, (Point{-origin.x, -origin.y}));
  ExpectSnapshot(snapshot, expected, screen, origin);
  ASSERT_EQ(snapshot.controlRects.size(), 3u);
  EXPECT_EQ(snapshot.controlRects[0], (Rect{0, 0, 100, 64}));
  // The button spans x 50 to 250 in the host and is cut at 100; its height, y 20 to 50, fits
  // within the 64 visible rows.
  EXPECT_EQ(snapshot.controlRects[1], (Rect{50, 20, 100, 50}));
}

// The desktop also holds windows of other programs, so this test looks its own items up by text
// instead of comparing the whole snapshot.
TEST(LiveWindowSource, DesktopCaptureRecordsShownTopLevelWindowsWithTheirControls) {
  const Rect screen = ScreenRect();
  ControlTestHost shown({100, 100, 300, 200}, nullptr, L"ZephicDesktopShown");
  HWND shownChild = CreateWindowExW(0, L"Button", L"DesktopChild", WS_CHILD | WS_VISIBLE, 5, 5,
                                    60, 20, shown.hwnd(), nullptr, Window::Instance(), nullptr);
  ControlTestHost minimised({120, 120, 320, 220}, nullptr, L"ZephicDesktopMinimised");
  ShowWindow(minimised.hwnd(), SW_MINIMIZE);
  ControlTestHost hidden({140, 140, 340, 240}, nullptr, L"ZephicDesktopHidden");
  ShowWindow(hidden.hwnd(), SW_HIDE);
  PumpMessages(100);
  // Makes sure the window really is minimised, as its absence from the snapshot is to be explained
  // by that state.
  ASSERT_TRUE(IsIconic(minimised.hwnd()));

  const ControlSnapshot snapshot = RecordControls(
      LiveWindowSource(), WindowIdOf(GetDesktopWindow()), screen);
  EXPECT_EQ(snapshot.captureOffset, (Point{0, 0}));
  ASSERT_FALSE(snapshot.items.empty());
  // A desktop capture keeps screen coordinates: the offset is zero and the root takes the screen
  // rectangle as it is, even where that starts at negative coordinates.
  EXPECT_EQ(snapshot.controlRects[0], screen);
  EXPECT_EQ(snapshot.items[0].kind, CTLKIND_WINDOW);

  // Returns the first match or -1, so it relies on captions that no other window on the desktop
  // carries.
  auto find = [&](const std::string& text) -> int32_t {
    for (size_t i = 0; i < snapshot.items.size(); ++i) {
      if (Narrow(snapshot.items[i].text) == text) return static_cast<int32_t>(i);
    }
    return -1;
  };
  const int32_t top = find("\"ZephicDesktopShown\":ZephicControlTestHost");
  const int32_t child = find("\"DesktopChild\":Button");
  // Both indexes are asserted before use: -1 cast to size_t would index far outside the vectors.
  ASSERT_GE(top, 0);
  ASSERT_GE(child, 0);
  EXPECT_EQ(snapshot.items[static_cast<size_t>(top)].parent, 0);
  EXPECT_EQ(snapshot.items[static_cast<size_t>(child)].parent, top);
  EXPECT_EQ(snapshot.controlRects[static_cast<size_t>(top)], (Rect{100, 100, 300, 200}));
  EXPECT_EQ(snapshot.controlRects[static_cast<size_t>(child)],
            RectOf(GetFrameBounds(shownChild)));
  EXPECT_EQ(find("\"ZephicDesktopMinimised\":ZephicControlTestHost"), -1);
  EXPECT_EQ(find("\"ZephicDesktopHidden\":ZephicControlTestHost"), -1);
}
