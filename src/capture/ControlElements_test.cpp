/*
 * Follows accessible elements from role to kind, name and picture, then through recording into
 * snapshot items, paths and JSON maps. The recording tests set up a window tree and prepared
 * answers with the two fakes, run RecordControls and look at the resulting items, and several also
 * read the source's log to see which windows were asked and with what limits. Element rectangles
 * are given in screen coordinates and expected in picture coordinates: with the DrawnScene frame
 * at (100, 50), 100 is taken off across and 50 down, after clipping to the frame.
 */
#include "capture/ControlElements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "capture/ControlItemText.h"
#include "capture/ControlMap.h"
#include "capture/ControlPath.h"
#include "capture/FakeElementSource.h"
#include "capture/FakeWindowSource.h"

namespace {

// The accessible roles and states the tests use, as the system numbers them.
enum Role : uint32_t {
  kRoleMenuBar = 0x02,
  kRoleWindow = 0x09,
  kRoleMenuItem = 0x0C,
  kRoleGrouping = 0x14,
  kRoleList = 0x21,
  kRoleListItem = 0x22,
  kRoleOutlineItem = 0x24,
  kRolePageTab = 0x25,
  kRolePushButton = 0x2B,
  kRoleCheckButton = 0x2C,
  kRolePageTabList = 0x3C,
};
// The state bits as a source delivers them, not the kControl* flags they are turned into.
// ControlElements.cpp keeps its own copies in an unnamed namespace, so they are repeated here.
constexpr uint32_t kUnavailable = 0x1;
constexpr uint32_t kSelected = 0x2;
constexpr uint32_t kFocused = 0x4;
constexpr uint32_t kPressed = 0x8;
constexpr uint32_t kChecked = 0x10;
constexpr uint32_t kInvisible = 0x8000;
constexpr uint32_t kOffscreen = 0x10000;

const Rect kScreen{0, 0, 1920, 1080};

// Makes a text printable for failure traces. Each UTF-16 unit outside ASCII becomes one question
// mark, so a surrogate pair gives two.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  return narrow;
}

// The parent is an index into the same answer, or -1 for the window itself, so parents have to be
// listed before their children. The window field keeps its default, which marks an element that is
// no window of its own.
ElementFacts Element(int32_t parent, uint32_t role, std::u16string name, std::optional<Rect> rect,
                     uint32_t state = 0) {
  ElementFacts facts;
  facts.parent = parent;
  facts.role = role;
  facts.name = std::move(name);
  facts.rect = rect;
  facts.state = state;
  return facts;
}

// One millisecond by default, little enough that the time limits play no part unless a test gives
// a longer time.
ElementAnswer Answered(std::vector<ElementFacts> elements, double milliseconds = 1) {
  return ElementAnswer{ElementOutcome::kAnswered, std::move(elements), milliseconds};
}

FakeWindowSource::Window Win(std::u16string caption, std::u16string className, Rect rect) {
  FakeWindowSource::Window w;
  w.caption = std::move(caption);
  w.className = std::move(className);
  w.style = 0x50000000;
  w.rect = rect;
  return w;
}

// A window at (100, 50) that draws its own tabs and list, with one real button among them.
struct DrawnScene {
  FakeWindowSource windows{kScreen};
  FakeElementSource elements;
  WindowId frame = kNoWindow;
  WindowId button = kNoWindow;

  DrawnScene() {
    frame = windows.Add(windows.Desktop(), Win(u"Drawn", u"DrawnFrame", {100, 50, 500, 350}));
    // Recorded by the window walk after the frame's elements, so the tests expect it behind them.
    // In the picture it lies at {300, 250, 380, 280}.
    button = windows.Add(frame, Win(u"Real", u"Button", {400, 300, 480, 330}));
  }
};

// One snapshot item as it should be. The parent is an index into the snapshot's items, unlike the
// parent given to Element, and the state holds kControl* flags.
struct Expected {
  int32_t parent;
  std::u16string text;
  ControlKind kind;
  Rect rect;
  uint32_t state;
};

void ExpectItems(const ControlSnapshot& snapshot, const std::vector<Expected>& expected) {
  // Both sizes are asserted before the loop, which indexes the two vectors with the same i; a
  // mismatch ends the helper instead of reading past an end.
  ASSERT_EQ(snapshot.items.size(), expected.size());
  ASSERT_EQ(snapshot.controlRects.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i << " " << Narrow(expected[i].text));
    const ControlItem& item = snapshot.items[i];
    EXPECT_EQ(item.parent, expected[i].parent);
    EXPECT_EQ(item.text, expected[i].text);
    EXPECT_EQ(item.kind, expected[i].kind);
    // An item's entry is the index of its rectangle, and items and rectangles are recorded in
    // step.
    EXPECT_EQ(item.entry, i);
    EXPECT_EQ(snapshot.controlRects[i], expected[i].rect);
    EXPECT_EQ(item.state, expected[i].state);
  }
}

}  // namespace

TEST(ElementKinds, EveryRoleHasOneReadableNameOfItsOwn) {
  std::set<std::string_view> names;
  for (uint32_t role = 1; role <= 64; ++role) {
    SCOPED_TRACE(testing::Message() << "role " << role);
    const ControlKind kind = ControlKindOfRole(role);
    // The general kind is the answer for unknown roles, so a role from 1 to 64 that gets it has no
    // kind of its own.
    EXPECT_NE(kind, CTLKIND_ELEMENT);
    const std::string_view name = ControlKindName(kind);
    EXPECT_FALSE(name.empty());
    // Lower-case letters and hyphens need no escaping in a path or in JSON, and they widen unit by
    // unit when ElementItemText builds its suffix.
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos);
    // The insertion fails for a name already in the set, which catches two roles sharing one.
    EXPECT_TRUE(names.insert(name).second) << std::string(name) << " names two roles";
    EXPECT_NE(name, "element");
  }
  // The values just outside both ends of the known range, 0 and 65, and two far beyond it.
  for (uint32_t role : {0u, 65u, 0x400u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ControlKindOfRole(role), CTLKIND_ELEMENT) << role;
  }
  EXPECT_EQ(ControlKindName(CTLKIND_ELEMENT), "element");
}

TEST(ElementKinds, RolesOfWindowKindsShareTheirNamesAndPictures) {
  struct Case {
    uint32_t role;
    ControlKind kind;
    std::string_view name;
    // The index in the picture list. A window kind's number is also its picture's index, so the
    // kind constants can stand here.
    int32_t image;
  };
  const Case cases[] = {
      {kRolePushButton, CTLKIND_PUSHBUTTON, "push-button", CTLKIND_PUSHBUTTON},
      {kRoleCheckButton, CTLKIND_CHECKBOX, "check-box", CTLKIND_CHECKBOX},
      {kRoleList, CTLKIND_LISTBOX, "list-box", CTLKIND_LISTBOX},
      {kRolePageTabList, CTLKIND_TABCONTROL, "tab-control", CTLKIND_TABCONTROL},
      {kRoleGrouping, CTLKIND_GROUPBOX, "group-box", CTLKIND_GROUPBOX},
      {kRoleWindow, CTLKIND_WINDOW, "window", CTLKIND_WINDOW},
      // Kinds of their own, with the pictures drawn for them after the window kinds'.
      {kRolePageTab, CTLKIND_TAB, "tab", 27},
      {kRoleListItem, CTLKIND_LISTITEM, "list-item", 28},
      {kRoleOutlineItem, CTLKIND_TREEITEM, "tree-item", 29},
      {kRoleMenuItem, CTLKIND_MENUITEM, "menu-item", 30},
      {kRoleMenuBar, CTLKIND_MENUBAR, "menu-bar", 30},
      {0x1E, CTLKIND_LINK, "link", 31},
      // Kinds that borrow the nearest window kind's picture, and one with none that fits.
      {0x19, CTLKIND_COLUMNHEADER, "column-header", CTLKIND_HEADER},
      {0x34, CTLKIND_SPINBUTTON, "spin-button", CTLKIND_VUPDOWN},
      {0x3E, CTLKIND_SPLITBUTTON, "split-button", CTLKIND_PUSHBUTTON},
      {0x07, CTLKIND_CARET, "caret", 32},
      {0, CTLKIND_ELEMENT, "element", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(ControlKindOfRole(c.role), c.kind);
    EXPECT_EQ(ControlKindName(c.kind), c.name);
    EXPECT_EQ(ControlKindImage(c.kind), c.image);
  }
}

TEST(ElementKinds, EveryKindHasAPictureOfTheList) {
  // Window kinds come first, up to kControlKindCount; the kinds that only elements have follow, up
  // to kAllControlKindCount.
  for (int32_t k = 0; k < kAllControlKindCount; ++k) {
    const ControlKind kind = static_cast<ControlKind>(k);
    const int32_t image = ControlKindImage(kind);
    EXPECT_GE(image, 0) << k;
    EXPECT_LT(image, kControlImageCount) << k;
    // Window kinds are their own pictures; only elements have names of the element table.
    if (k < kControlKindCount) {
      EXPECT_EQ(image, k);
      EXPECT_TRUE(ElementKindName(kind).empty()) << k;
    } else {
      EXPECT_FALSE(ElementKindName(kind).empty()) << k;
    }
  }
  // Below the first kind, one past the last and far outside: these have to fall back to the plain
  // window instead of indexing beyond a table.
  for (int32_t outside : {-1, kAllControlKindCount, 1000}) {
    EXPECT_EQ(ControlKindImage(static_cast<ControlKind>(outside)), CTLKIND_WINDOW);
    EXPECT_EQ(ControlKindName(static_cast<ControlKind>(outside)), "window");
  }
}

TEST(ElementItemText, NamesAreCutAndCannotBreakALine) {
  struct Case {
    std::u16string name;
    ControlKind kind;
    std::u16string expected;
  };
  // CR and LF turn into a space each, hence the two spaces after "two". The name with a nul is
  // built with its length, 6, since a plain literal would end at the nul. Quotes in a name stay
  // unescaped, and the suffix at the end still tells the item from a window. 300 units are cut to
  // kControlTextUnits.
  const Case cases[] = {
      {u"Save", CTLKIND_PUSHBUTTON, u"\"Save\":push-button@acc"},
      {u"", CTLKIND_LISTITEM, u"\"\":list-item@acc"},
      {u"two\r\nlines\ttab", CTLKIND_TAB, u"\"two  lines tab\":tab@acc"},
      {std::u16string(u"nul\0in", 6), CTLKIND_TAB, u"\"nul in\":tab@acc"},
      {u"del\x7F", CTLKIND_TAB, u"\"del \":tab@acc"},
      {u"\"quoted\":Button", CTLKIND_LINK, u"\"\"quoted\":Button\":link@acc"},
      {std::u16string(300, u'x'), CTLKIND_ELEMENT,
       u"\"" + std::u16string(kControlTextUnits, u'x') + u"\":element@acc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.expected));
    EXPECT_EQ(ElementItemText(c.name, c.kind), c.expected);
  }
}

TEST(ElementItemText, StatesThatMatterToAManual) {
  struct Case {
    uint32_t state;
    uint32_t expected;
  };
  // Checked and pressed are separate rows because both must give the same flag. The row with three
  // bits shows that flags add up instead of the first match winning.
  const Case cases[] = {
      {0, 0},
      {kUnavailable, kControlDisabled},
      {kChecked, kControlChecked},
      {kPressed, kControlChecked},
      {kSelected, kControlSelected},
      {kFocused, kControlFocused},
      {kSelected | kFocused | kUnavailable, kControlSelected | kControlFocused | kControlDisabled},
      {kOffscreen | 0x100000 | 0x40, 0},  // other states do not show
  };
  for (const Case& c : cases) EXPECT_EQ(ControlStateOf(c.state), c.expected) << c.state;
}

TEST(RecordElements, ElementsGoUnderTheirWindowBeforeItsChildWindows) {
  DrawnScene scene;
  // The first argument of Element counts within this answer: both tabs lie in element 0, and a.txt
  // lies in element 5, the list.
  scene.elements.Answer(
      scene.frame,
      Answered({
          Element(-1, kRolePageTabList, u"", Rect{110, 60, 310, 80}),
          Element(0, kRolePageTab, u"General", Rect{110, 60, 170, 80}, kSelected | kFocused),
          Element(0, kRolePageTab, u"Advanced", Rect{170, 60, 240, 80}),
          Element(-1, kRolePushButton, u"Save", Rect{110, 300, 190, 330}, kUnavailable),
          Element(-1, kRoleCheckButton, u"Wrap", Rect{200, 300, 260, 320}, kChecked),
          Element(-1, kRoleList, u"Files", Rect{110, 100, 300, 280}),
          Element(5, kRoleListItem, u"a.txt", Rect{112, 102, 298, 118}, kSelected),
      }));
  const ControlSnapshot snapshot =
      RecordControls(scene.windows, scene.frame, kScreen, scene.elements);
  // The frame takes item 0, so element n becomes item n + 1: a.txt, with parent 5 above, has
  // parent 6 here. Its rectangle {112, 102, 298, 118} turns into {12, 52, 198, 68}.
  ExpectItems(
      snapshot,
      {
          {-1, u"\"Drawn\":DrawnFrame", CTLKIND_WINDOW, {0, 0, 400, 300}, 0},
          {0, u"\"\":tab-control@acc", CTLKIND_TABCONTROL, {10, 10, 210, 30}, 0},
          {1,
           u"\"General\":tab@acc",
           CTLKIND_TAB,
           {10, 10, 70, 30},
           kControlSelected | kControlFocused},
          {1, u"\"Advanced\":tab@acc", CTLKIND_TAB, {70, 10, 140, 30}, 0},
          {0,
           u"\"Save\":push-button@acc",
           CTLKIND_PUSHBUTTON,
           {10, 250, 90, 280},
           kControlDisabled},
          {0, u"\"Wrap\":check-box@acc", CTLKIND_CHECKBOX, {100, 250, 160, 270}, kControlChecked},
          {0, u"\"Files\":list-box@acc", CTLKIND_LISTBOX, {10, 50, 200, 230}, 0},
          {6, u"\"a.txt\":list-item@acc", CTLKIND_LISTITEM, {12, 52, 198, 68}, kControlSelected},
          {0, u"\"Real\":Button", CTLKIND_PUSHBUTTON, {300, 250, 380, 280}, 0},
      });
  for (size_t i = 0; i < snapshot.items.size(); ++i) {
    // Items 1 to 7 are the seven elements; item 0 is the frame and item 8 the real button, both
    // windows.
    const bool drawn = i >= 1 && i <= 7;
    EXPECT_EQ(snapshot.items[i].element, drawn) << i;
    EXPECT_FALSE(snapshot.items[i].elementsTimedOut) << i;
  }
  // The frame is asked once; a standard button describes no elements and is not asked.
  ASSERT_EQ(scene.elements.Asked().size(), 1u);
  EXPECT_EQ(scene.elements.Asked()[0].first, scene.frame);
}

TEST(RecordElements, OnlyWindowsThatMayDescribeElementsAreAsked) {
  struct Case {
    std::u16string className;
    uint32_t style;
    bool asked;
  };
  // The four Button rows differ in style alone, because a button's type is held in its style bits
  // and the kind follows from the type.
  const Case cases[] = {
      {u"Button", 0x50010000, false},
      {u"Button", 0x50010003, false},
      {u"Button", 0x50010009, false},
      {u"Button", 0x50000007, false},
      {u"Static", 0x50000000, false},
      {u"Edit", 0x50010000, false},
      {u"msctls_hotkey32", 0x50000000, false},
      {u"msctls_progress32", 0x50000000, false},
      {u"SysAnimate32", 0x50000000, false},
      // Lists, trees, tabs, toolbars and scroll bars describe their items and parts.
      {u"ListBox", 0x50000000, true},
      {u"SysListView32", 0x50000000, true},
      {u"SysTreeView32", 0x50000000, true},
      {u"SysTabControl32", 0x50000000, true},
      {u"ToolbarWindow32", 0x50000000, true},
      {u"ScrollBar", 0x50000000, true},
      {u"msctls_updown32", 0x50000000, true},
      {u"Chrome_RenderWidgetHostHWND", 0x50000000, true},
      {u"#32770", 0x50000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.className));
    // New fakes for each row, so that the log of questions starts empty.
    FakeWindowSource windows{kScreen};
    FakeElementSource elements;
    FakeWindowSource::Window child = Win(u"c", c.className, {10, 10, 50, 50});
    child.style = c.style;
    // The captured window itself is asked whatever its class.
    const WindowId root = windows.Add(windows.Desktop(), Win(u"r", c.className, {0, 0, 99, 99}));
    const WindowId inner = windows.Add(root, child);
    // The snapshot is not looked at; the log of questions is what this test compares.
    RecordControls(windows, root, kScreen, elements);
    std::vector<WindowId> expected{root};
    if (c.asked) expected.push_back(inner);
    std::vector<WindowId> asked;
    for (const auto& question : elements.Asked()) asked.push_back(question.first);
    EXPECT_EQ(asked, expected);
  }
}

TEST(RecordElements, WhatIsNotShownIsLeftOut) {
  struct Case {
    const char* what;
    std::vector<ElementFacts> elements;
    std::vector<Expected> expected;  // after the root
  };
  ElementFacts windowChild = Element(-1, kRoleWindow, u"Real", Rect{400, 300, 480, 330});
  // Any id but kNoWindow marks the element as a window of its own; AppendElements does not look
  // the number up.
  windowChild.window = 2;
  // Has no window id itself, so it can be left out only through its parent, element 0.
  ElementFacts windowChildInside = Element(0, kRolePushButton, u"Inner", Rect{400, 300, 440, 330});
  // In the clipping row the list's {50, 300, 700, 900} is cut to {100, 300, 500, 350}, which is
  // {0, 250, 400, 300} in the picture. "below" starts at y 360, under the frame's end at 350, and
  // "left" ends at x 99, before the frame's start at 100. "edge" reaches from 340 to 360 and keeps
  // its upper half, 290 to 300 in the picture.
  const Case cases[] = {
      {"a child that is a window is the walk's, with everything in it",
       {windowChild, windowChildInside, Element(-1, kRolePushButton, u"B", Rect{110, 60, 130, 80})},
       {{0, u"\"B\":push-button@acc", CTLKIND_PUSHBUTTON, {10, 10, 30, 30}, 0}}},
      {"an invisible element hides everything in it",
       {Element(-1, kRoleList, u"L", Rect{110, 60, 300, 200}, kInvisible),
        Element(0, kRoleListItem, u"i", Rect{110, 60, 300, 80}),
        Element(-1, kRolePushButton, u"B", Rect{110, 210, 130, 230})},
       {{0, u"\"B\":push-button@acc", CTLKIND_PUSHBUTTON, {10, 160, 30, 180}, 0}}},
      {"an element without a place hands its children to its parent",
       {Element(-1, kRoleGrouping, u"G", std::nullopt),
        Element(0, kRolePushButton, u"B", Rect{110, 60, 130, 80})},
       {{0, u"\"B\":push-button@acc", CTLKIND_PUSHBUTTON, {10, 10, 30, 30}, 0}}},
      {"elements are clipped to their window and left out wholly outside it",
       {Element(-1, kRoleList, u"L", Rect{50, 300, 700, 900}),
        Element(0, kRoleListItem, u"below", Rect{110, 360, 300, 380}),
        Element(0, kRoleListItem, u"left", Rect{-100, 310, 99, 320}),
        Element(0, kRoleListItem, u"edge", Rect{110, 340, 300, 360})},
       {{0, u"\"L\":list-box@acc", CTLKIND_LISTBOX, {0, 250, 400, 300}, 0},
        {1, u"\"edge\":list-item@acc", CTLKIND_LISTITEM, {10, 290, 200, 300}, 0}}},
      {"a rectangle given with its edges swapped is read the right way round",
       {Element(-1, kRolePushButton, u"B", Rect{130, 80, 110, 60})},
       {{0, u"\"B\":push-button@acc", CTLKIND_PUSHBUTTON, {10, 10, 30, 30}, 0}}},
      {"a parent that does not come before its child drops the child",
       {Element(1, kRolePushButton, u"forward", Rect{110, 60, 130, 80}),
        Element(1, kRolePushButton, u"self", Rect{110, 60, 130, 80}),
        Element(-7, kRolePushButton, u"negative", Rect{110, 60, 130, 80}),
        Element(-1, kRolePushButton, u"B", Rect{110, 60, 130, 80}),
        Element(0, kRolePushButton, u"under dropped", Rect{110, 60, 130, 80})},
       {{0, u"\"B\":push-button@acc", CTLKIND_PUSHBUTTON, {10, 10, 30, 30}, 0}}},
  };
  // In the last row "under dropped" names element 0, which was itself dropped for naming a later
  // parent. It must go too and not move up to the frame, unlike the children of an element that
  // merely has no place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawnScene scene;
    scene.elements.Answer(scene.frame, Answered(c.elements));
    ControlSnapshot snapshot = RecordControls(scene.windows, scene.frame, kScreen, scene.elements);
    std::vector<Expected> expected{
        {-1, u"\"Drawn\":DrawnFrame", CTLKIND_WINDOW, {0, 0, 400, 300}, 0}};
    // The frame comes first and the real button last in each row, so a row lists no more than the
    // elements between them.
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back({0, u"\"Real\":Button", CTLKIND_PUSHBUTTON, {300, 250, 380, 280}, 0});
    ExpectItems(snapshot, expected);
  }
}

TEST(RecordElements, DepthAndCountAreLimited) {
  DrawnScene scene;
  // A chain eight levels deep, then ten siblings.
  std::vector<ElementFacts> chain;
  // Level 0 gets parent -1, level 1 gets parent 0 and so on, so the element at index n lies n + 1
  // levels deep.
  for (int32_t level = 0; level < 8; ++level) {
    chain.push_back(Element(level - 1, kRoleOutlineItem, u"level", Rect{110, 60, 300, 200}));
  }
  // These lie directly under the frame, at depth 1, and bring its answer to 18 elements.
  for (int i = 0; i < 10; ++i) {
    chain.push_back(Element(-1, kRoleListItem, u"item", Rect{110, 210, 300, 220}));
  }
  scene.elements.Answer(scene.frame, Answered(chain));
  // Added after the real button, so the panel and its one element end the snapshot.
  const WindowId panel =
      scene.windows.Add(scene.frame, Win(u"Panel", u"Panel", {300, 60, 480, 250}));
  const std::vector<ElementFacts> panelElements = {
      Element(-1, kRolePushButton, u"part", Rect{400, 100, 420, 130})};
  scene.elements.Answer(panel, Answered(panelElements));

  struct Case {
    uint32_t maxDepth;
    uint32_t maxElements;
    size_t frameElements;
    size_t panelElements;
  };
  // Depth 3 keeps 3 of the chain and all 10 siblings, 13 together. A count of 12 takes the 8 of
  // the chain and 4 siblings. With depth 1 and count 11 the source hands over the chain and 3
  // siblings, of which the chain's first and the siblings stay: 4, which leaves 7 for the panel.
  const Case cases[] = {
      {16, 10000, 18, 1},
      {3, 10000, 13, 1},  // levels 4 to 8 go, with nothing to hand their place to
      {16, 12, 12, 0},    // the capture's count is used up before the panel is asked
      {16, 19, 18, 1},
      {1, 11, 4, 1},  // the count covers what the source gathers, deep or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.maxDepth << ", count " << c.maxElements);
    ElementLimits limits;
    limits.maxDepth = c.maxDepth;
    limits.maxElements = c.maxElements;
    FakeElementSource& source = scene.elements;
    // The cases share one source whose log keeps growing, so this case's questions start at this
    // index.
    const size_t askedBefore = source.Asked().size();
    const ControlSnapshot snapshot =
        RecordControls(scene.windows, scene.frame, kScreen, source, limits);
    // The 3 are the windows: frame, real button and panel.
    ASSERT_EQ(snapshot.items.size(), 3 + c.frameElements + c.panelElements);
    for (size_t i = 1; i <= c.frameElements; ++i) EXPECT_TRUE(snapshot.items[i].element) << i;
    // The button's index depends on how many elements the frame got, since they are recorded
    // before its child windows.
    EXPECT_EQ(snapshot.items[1 + c.frameElements].text, u"\"Real\":Button");
    EXPECT_EQ(snapshot.items[2 + c.frameElements].text, u"\"Panel\":Panel");
    // Depth below the frame never passes the limit.
    const std::vector<uint32_t> depths = ControlDepths(snapshot);
    for (size_t i = 1; i <= c.frameElements; ++i) EXPECT_LE(depths[i], c.maxDepth) << i;
    const auto& asked = source.Asked();
    // Guards the indexing below, which reads this case's first question, the one to the frame.
    ASSERT_GT(asked.size(), askedBefore);
    EXPECT_EQ(asked[askedBefore].second.maxElements, c.maxElements);
    EXPECT_EQ(asked[askedBefore].second.maxDepth, c.maxDepth);
    // The panel is asked only for what is left.
    if (c.panelElements > 0) {
      ASSERT_EQ(asked.size(), askedBefore + 2);
      // What is left is counted by recorded elements: 19 - 18 = 1 in the fourth case, 11 - 4 = 7
      // in the fifth.
      EXPECT_EQ(asked.back().second.maxElements, c.maxElements - c.frameElements);
    } else {
      EXPECT_EQ(asked.size(), askedBefore + 1);
    }
  }
}

TEST(RecordElements, AWindowPastItsTimeKeepsItsControlsAndSaysSo) {
  // Three windows under the root: a slow one, a quick one, and one asked when the capture's
  // time is nearly used up.
  FakeWindowSource windows{kScreen};
  const WindowId frame = windows.Add(windows.Desktop(), Win(u"F", u"Frame", {0, 0, 400, 300}));
  const WindowId slow = windows.Add(frame, Win(u"slow", u"Panel", {0, 0, 100, 100}));
  const WindowId slowChild = windows.Add(slow, Win(u"child", u"Panel", {10, 10, 50, 30}));
  const WindowId quick = windows.Add(frame, Win(u"quick", u"Panel", {100, 0, 200, 100}));
  const WindowId late = windows.Add(frame, Win(u"late", u"Panel", {200, 0, 300, 100}));
  // Each window is given this same answer. Its place lies inside the frame and the slow window but
  // outside the other three, which does not matter here, as the test compares windows and
  // questions and not which elements were recorded.
  const std::vector<ElementFacts> one = {Element(-1, kRolePushButton, u"x", Rect{5, 5, 9, 9})};

  struct Case {
    const char* what;
    double frameMs, slowMs, childMs, quickMs, lateMs;
    bool slowHangs;
    // The values are, in order, the window's time, the capture's time, the element count and the
    // depth.
    ElementLimits limits;
    std::vector<WindowId> asked;
    std::vector<WindowId> timedOut;
  };
  // In the first case slow takes 500 ms, more than its window time of 200, and still counts as
  // answered, since that limit is for a single silent call. In the third, quick gets 500 - 450 =
  // 50 ms but needs 150, so it times out and late is not asked. In the fourth, 100 for the frame,
  // 200 for the hang and 100 for the child use up all 400.
  const Case cases[] = {
      {"a slow window that answers keeps its elements",
       1, 500, 1, 1, 1, false, {200, 2000, 10000, 16},
       {frame, slow, slowChild, quick, late}, {}},
      {"a window that hangs costs its silence only",
       1, 0, 1, 1, 1, true, {200, 2000, 10000, 16},
       {frame, slow, slowChild, quick, late}, {slow}},
      {"the capture's time runs out",
       150, 150, 150, 150, 150, false, {200, 500, 10000, 16},
       {frame, slow, slowChild, quick},  // 150 + 150 + 150 leaves 50 ms for quick: too little
       {quick, late}},
      {"a hang uses the capture's time too",
       100, 0, 100, 100, 100, true, {200, 400, 10000, 16},
       {frame, slow, slowChild}, {slow, quick, late}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeElementSource elements;
    const std::pair<WindowId, double> times[] = {
        {frame, c.frameMs}, {slow, c.slowMs}, {slowChild, c.childMs}, {quick, c.quickMs}, {late, c.lateMs}};
    for (const auto& [window, ms] : times) elements.Answer(window, Answered(one, ms));
    // Takes the place of the answer set in the loop. It reports 0 ms, so the recorder itself has
    // to charge the silence it allowed.
    if (c.slowHangs) elements.Answer(slow, ElementAnswer{ElementOutcome::kTimedOut, {}, 0});
    const ControlSnapshot snapshot = RecordControls(windows, frame, kScreen, elements, c.limits);
    std::vector<WindowId> asked;
    // Follows the recorder's own sum of time spent, to work out the budget each question should
    // have carried.
    double spent = 0;
    for (const auto& question : elements.Asked()) {
      asked.push_back(question.first);
      // Each question may take what is left; one call may keep it waiting the window's time.
      EXPECT_EQ(question.second.milliseconds, uint32_t(c.limits.totalMilliseconds - spent));
      EXPECT_EQ(question.second.silenceMilliseconds,
                std::min(c.limits.windowMilliseconds, question.second.milliseconds));
      // A hang costs the window's time, whatever the source reports; the other windows cost the
      // time their row gives them.
      const double given = question.first == slow && c.slowHangs ? c.limits.windowMilliseconds
                           : question.first == frame             ? c.frameMs
                           : question.first == slow              ? c.slowMs
                           : question.first == slowChild         ? c.childMs
                           : question.first == quick             ? c.quickMs
                                                                 : c.lateMs;
      // A question cannot cost more than it was given: in the third case quick adds 50 and not
      // 150.
      spent += std::min(given, double(question.second.milliseconds));
    }
    EXPECT_EQ(asked, c.asked);
    // Every window is in the snapshot whatever its elements did.
    std::vector<std::u16string> windowTexts;
    std::vector<std::u16string> timedOut;
    for (const ControlItem& item : snapshot.items) {
      if (!item.element) windowTexts.push_back(item.text);
      if (item.elementsTimedOut) timedOut.push_back(item.text);
      // The time-out mark belongs to the window that was asked, not to an element.
      EXPECT_FALSE(item.element && item.elementsTimedOut);
    }
    // The walk goes into a window before its next sibling, so child stands between slow and quick.
    EXPECT_EQ(windowTexts,
              (std::vector<std::u16string>{u"\"F\":Frame", u"\"slow\":Panel", u"\"child\":Panel",
                                           u"\"quick\":Panel", u"\"late\":Panel"}));
    std::vector<std::u16string> expectedTimedOut;
    for (WindowId w : c.timedOut) {
      // Item texts are compared in snapshot order, so a row has to name its timed-out windows in
      // that order too. Dereferencing is fine because no window of this tree vanishes.
      expectedTimedOut.push_back(u"\"" + *windows.Caption(w) + u"\":" + *windows.ClassName(w));
    }
    EXPECT_EQ(timedOut, expectedTimedOut);
  }
}

TEST(RecordElements, TheDesktopItselfIsNotAsked) {
  FakeWindowSource windows{kScreen};
  FakeElementSource elements;
  const WindowId top = windows.Add(windows.Desktop(), Win(u"Top", u"Frame", {0, 0, 400, 300}));
  // An answer lies ready for the desktop, so that asking it would show twice: as a second question
  // and as a third item.
  elements.Answer(windows.Desktop(),
                  Answered({Element(-1, kRolePushButton, u"d", Rect{1, 1, 5, 5})}));
  const ControlSnapshot snapshot = RecordControls(windows, windows.Desktop(), kScreen, elements);
  ASSERT_EQ(elements.Asked().size(), 1u);
  EXPECT_EQ(elements.Asked()[0].first, top);
  // The desktop's own item and the top-level window.
  EXPECT_EQ(snapshot.items.size(), 2u);
}

TEST(ElementPaths, ReadLikeWindowsWithTheKindForTheClassAndRoundTrip) {
  DrawnScene scene;
  scene.elements.Answer(scene.frame,
                        Answered({
                            Element(-1, kRolePushButton, u"Save", Rect{110, 300, 190, 330}),
                            Element(-1, kRolePageTabList, u"", Rect{110, 60, 310, 80}),
                            Element(1, kRolePageTab, u"Tab", Rect{110, 60, 170, 80}),
                            Element(1, kRolePageTab, u"Tab", Rect{170, 60, 240, 80}),
                            // A name built to look like the real button's path must not name it.
                            Element(-1, kRolePushButton, u"Real\":Button", Rect{250, 60, 300, 80}),
                        }));
  const ControlSnapshot snapshot =
      RecordControls(scene.windows, scene.frame, kScreen, scene.elements);
  const std::vector<std::u16string> paths = ControlPaths(snapshot);
  // The root's path is empty, and an element inside another carries its parent's text before the
  // slash. Only siblings with the same text are numbered, from 1, so the two tabs end in [1] and
  // [2]. The last two differ because the element's kind and suffix follow its misleading name.
  const std::vector<std::u16string> expected = {
      u"",
      u"\"Save\":push-button@acc",
      u"\"\":tab-control@acc",
      u"\"\":tab-control@acc/\"Tab\":tab@acc[1]",
      u"\"\":tab-control@acc/\"Tab\":tab@acc[2]",
      u"\"Real\":Button\":push-button@acc",
      u"\"Real\":Button",
  };
  EXPECT_EQ(paths, expected);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(Narrow(paths[i]));
    // Each path has to lead back to exactly one item, its own; a second match would make the
    // vector longer.
    EXPECT_EQ(ResolveControlPath(snapshot, paths[i]), std::vector<uint32_t>{uint32_t(i)});
  }
}

TEST(ElementMaps, StatesAndTimeOutsAreWrittenOnlyWhereTheyHold) {
  struct Case {
    uint32_t state;
    bool timedOut;
    std::string expected;
  };
  // The third row combines its flags in another order than the names come out, as the output
  // follows the table of names. The fourth adds a bit that has no name there, which must leave no
  // trace.
  const Case cases[] = {
      {0, false, ""},
      {kControlChecked, false, ", \"state\": [\"checked\"]"},
      {kControlFocused | kControlDisabled | kControlSelected, false,
       ", \"state\": [\"disabled\", \"selected\", \"focused\"]"},
      {kControlDisabled | kControlChecked | kControlSelected | kControlFocused | 0x100, false,
       ", \"state\": [\"disabled\", \"checked\", \"selected\", \"focused\"]"},
      {0, true, ", \"accessible\": \"timed out\""},
  };
  for (const Case& c : cases) {
    // Starts with some text, to show that the fields are added behind it and do not replace it.
    std::string out = "x";
    AppendElementFieldsJson(out, c.state, c.timedOut);
    EXPECT_EQ(out, "x" + c.expected);
  }
}

TEST(ElementMaps, TheJsonMapCarriesElementsAndTimedOutWindows) {
  DrawnScene scene;
  // The name holds quotes, which have to be escaped in the JSON path and caption alike.
  scene.elements.Answer(
      scene.frame,
      Answered({Element(-1, kRolePageTab, u"Tab \"1\"", Rect{110, 60, 170, 80}, kSelected)}));
  // In the picture this is x 300 - 100 = 200, y 60 - 50 = 10, 180 wide and 190 high, as the second
  // search expects.
  const WindowId slow = scene.windows.Add(scene.frame, Win(u"Slow", u"Panel", {300, 60, 480, 250}));
  scene.elements.Answer(slow, ElementAnswer{ElementOutcome::kTimedOut, {}, 200});
  const ControlSnapshot snapshot =
      RecordControls(scene.windows, scene.frame, kScreen, scene.elements);
  const std::string json = ControlMapJson(SnapshotControlMap(snapshot));
  // An element has no ids, and its class field is its kind with the suffix. The place {110, 60,
  // 170, 80} is written as position 10, 10 and size 60 by 20.
  EXPECT_NE(json.find("{\"index\": 1, \"parent\": 0, \"depth\": 1, \"path\": "
                      "\"\\\"Tab \\\"1\\\"\\\":tab@acc\", \"ids\": \"\", \"kind\": \"tab\", \"caption\": "
                      "\"Tab \\\"1\\\"\", \"class\": \"tab@acc\", \"rect\": {\"x\": 10, \"y\": 10, "
                      "\"width\": 60, \"height\": 20}, \"state\": [\"selected\"]}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"class\": \"Panel\", \"rect\": {\"x\": 200, \"y\": 10, \"width\": 180, "
                      "\"height\": 190}, \"accessible\": \"timed out\"}"),
            std::string::npos)
      << json;
  // The cut map of a part of the picture keeps them too.
  const std::string part =
      ControlMapJson(BuildControlMap(snapshot, kIdentityOrientation, Rect{0, 0, 400, 300}));
  // The part asked for spans the whole 400 by 300 picture, so neither control is cut away and both
  // fields must still be there.
  EXPECT_NE(part.find("\"state\": [\"selected\"]"), std::string::npos);
  EXPECT_NE(part.find("\"accessible\": \"timed out\""), std::string::npos);
}
