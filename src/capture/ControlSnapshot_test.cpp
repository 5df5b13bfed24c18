/*
 * Checks the control walk, the rectangle lookup and the picture takeover against window trees
 * assembled in memory, so the results don't depend on the windows that happen to be on the desk. A
 * test adds windows parent first, since Add returns the id under which children are placed, and
 * siblings from the topmost down. It then takes a snapshot with the overload that asks for no
 * elements and compares texts, rectangles and offset with values worked out by hand. Those
 * rectangles follow one sum: clip to the screen area, then add the capture offset. Faults such as
 * windows closing or relinking are scheduled on the source before the walk starts.
 */
#include "capture/ControlSnapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/FakeWindowSource.h"

namespace {

// Right and bottom are exclusive: a window whose left edge is 1920 touches this area without
// meeting it.
const Rect kScreen{0, 0, 1920, 1080};

using Window = FakeWindowSource::Window;

// Leaves frame bounds, identifier, visibility and minimised state at their defaults; a test that
// needs others sets them on the returned value before passing it to Add.
Window Control(std::u16string caption, std::u16string className, Rect rect,
               uint32_t style = 0x50000000) {
  Window w;
  w.caption = std::move(caption);
  w.className = std::move(className);
  w.style = style;
  w.rect = rect;
  return w;
}

Window Hidden(Window w) {
  w.visible = 0;
  return w;
}

// Keeps the item order, so one comparison checks both which windows were recorded and their
// preorder. It says nothing about nesting: tests that care about parents compare the items or the
// parent indexes as well.
std::vector<std::u16string> TextsOf(const ControlSnapshot& snapshot) {
  std::vector<std::u16string> texts;
  for (const ControlItem& item : snapshot.items) texts.push_back(item.text);
  return texts;
}

// Items are numbered in the order they were inserted, and each table entry is its item's.
void ExpectConsistentNumbering(const ControlSnapshot& snapshot) {
  // The loop indexes by the item count, so the sizes are compared first. A fatal assertion in this
  // helper returns from the helper only; the calling test carries on.
  ASSERT_EQ(snapshot.items.size(), snapshot.controlRects.size());
  for (size_t i = 0; i < snapshot.items.size(); ++i) {
    ASSERT_EQ(snapshot.items[i].entry, i);
    // A parent index below i means the parent was recorded earlier. For i = 0 it forces a negative
    // parent, which is how the root is marked; the cast keeps the comparison signed so that -1
    // does not turn into a huge index.
    ASSERT_LT(snapshot.items[i].parent, static_cast<int32_t>(i));
  }
}

// A dialog whose extended frame lies 5 pixels inside its window rectangle.
struct DialogScene {
  FakeWindowSource windows{kScreen};
  WindowId dialog = kNoWindow;
  WindowId group = kNoWindow;

  DialogScene() {
    Window d = Control(u"Options", u"#32770", {95, 45, 745, 535}, 0x94C800C4);
    // The captured root is measured by this frame, not by the rectangle above: it gives a root of
    // 640 x 480 and the offset (-100, -50).
    d.frame = Rect{100, 50, 740, 530};
    dialog = windows.Add(windows.Desktop(), d);
    Window ok = Control(u"OK", u"Button", {600, 480, 680, 510}, 0x50010001);
    ok.frame = Rect{601, 481, 679, 509};  // only a desktop capture may use this
    ok.controlId = 1;
    windows.Add(dialog, ok);
    // OK, Frame, A and B share the class Button, so the style has to tell push button, group box,
    // radio button and check box apart.
    group = windows.Add(dialog, Control(u"Frame", u"Button", {110, 60, 400, 300}, 0x50000007));
    Window a = Control(u"A", u"Button", {120, 80, 200, 100}, 0x50010009);
    a.controlId = 1001;
    windows.Add(group, a);
    windows.Add(group, Control(u"B", u"Button", {120, 110, 200, 130}, 0x50010003));
    windows.Add(dialog, Control(u"", u"Edit", {410, 60, 700, 90}));
    // Lies on screen and is only hidden, so it must take no index: the edit before it is entry 5
    // and the list after it entry 6.
    windows.Add(dialog, Hidden(Control(u"secret", u"Static", {410, 95, 700, 99})));
    WindowId list = windows.Add(dialog, Control(u"", u"SysListView32", {410, 100, 735, 400}));
    windows.Add(list, Control(u"", u"SysHeader32", {412, 102, 733, 120}));
    Window minimized = Control(u"min", u"Static", {410, 410, 500, 420});
    // Visible and on screen, so nothing but the minimised state can keep this window out of the
    // snapshot.
    minimized.minimized = true;
    windows.Add(dialog, minimized);
  }
};

}  // namespace

TEST(RecordControls, RecordsADialogInPreorderInCaptureCoordinates) {
  DialogScene scene;
  const ControlSnapshot snapshot = RecordControls(scene.windows, scene.dialog, kScreen);

  EXPECT_EQ(snapshot.captureOffset, (Point{-100, -50}));
  // The fields are parent, text, kind, entry and control identifier. Fields left out take their
  // defaults and are compared too, so this also asserts that no item is an element or carries
  // states.
  const std::vector<ControlItem> expectedItems = {
      {-1, u"\"Options\":#32770", CTLKIND_DIALOG, 0},
      {0, u"\"OK\":Button", CTLKIND_PUSHBUTTON, 1, 1},
      {0, u"\"Frame\":Button", CTLKIND_GROUPBOX, 2},
      {2, u"\"A\":Button", CTLKIND_RADIOBUTTON, 3, 1001},
      {2, u"\"B\":Button", CTLKIND_CHECKBOX, 4},
      {0, u"\"\":Edit", CTLKIND_EDIT, 5},
      {0, u"\"\":SysListView32", CTLKIND_LISTVIEW, 6},
      {6, u"\"\":SysHeader32", CTLKIND_HEADER, 7},
  };
  EXPECT_EQ(snapshot.items, expectedItems);
  // Each rectangle is the window's own minus (100, 50). OK at {600, 480, 680, 510} becomes {500,
  // 430, 580, 460}; had its frame been used, the left edge would be 501.
  const std::vector<Rect> expectedRects = {
      {0, 0, 640, 480},     {500, 430, 580, 460}, {10, 10, 300, 250}, {20, 30, 100, 50},
      {20, 60, 100, 80},    {310, 10, 600, 40},   {310, 50, 635, 350}, {312, 52, 633, 70},
  };
  EXPECT_EQ(snapshot.controlRects, expectedRects);
}

TEST(RecordControls, DesktopCaptureMeasuresEveryWindowByItsFrameBounds) {
  FakeWindowSource windows(kScreen);
  Window app = Control(u"App", u"AppFrame", {92, 42, 748, 538}, 0x16CF0000);
  app.frame = Rect{100, 50, 740, 530};
  const WindowId appId = windows.Add(windows.Desktop(), app);
  Window child = Control(u"go", u"Button", {110, 60, 200, 90});
  // One pixel inside the window rectangle on each side, so the expected {111, 61, 199, 89} shows
  // that child windows are measured by their frames too in a desktop capture.
  child.frame = Rect{111, 61, 199, 89};
  windows.Add(appId, child);
  Window minimized = Control(u"Min", u"AppFrame", {0, 0, 300, 300});
  minimized.minimized = true;
  windows.Add(windows.Desktop(), minimized);
  const WindowId away = windows.Add(windows.Desktop(), Control(u"Away", u"AppFrame",
                                                                {-3000, -3000, -2000, -2000}));
  // Its own rectangle is on screen, but the parent is wholly off screen and not recorded, so this
  // child must disappear along with it.
  windows.Add(away, Control(u"lost", u"Static", {10, 10, 20, 20}));

  const ControlSnapshot snapshot = RecordControls(windows, windows.Desktop(), kScreen);

  EXPECT_EQ(snapshot.captureOffset, (Point{0, 0}));
  EXPECT_EQ(TextsOf(snapshot), (std::vector<std::u16string>{u"\"\":#32769", u"\"App\":AppFrame",
                                                            u"\"go\":Button"}));
  EXPECT_EQ(snapshot.items[0].kind, CTLKIND_WINDOW);
  EXPECT_EQ(snapshot.controlRects, (std::vector<Rect>{{0, 0, 1920, 1080},
                                                      {100, 50, 740, 530},
                                                      {111, 61, 199, 89}}));
}

TEST(RecordControls, ClipsToTheScreenAreaThenMovesByTheOffset) {
  FakeWindowSource windows(kScreen);
  Window frame = Control(u"Wide", u"AppFrame", {1490, 790, 2110, 1210});
  // Reaches past the right and bottom of the screen: clipping leaves {1500, 800, 1920, 1080}, and
  // moving that by (-1500, -800) gives the root {0, 0, 420, 280}.
  frame.frame = Rect{1500, 800, 2100, 1200};
  const WindowId root = windows.Add(windows.Desktop(), frame);
  // Clipped to {1800, 1000, 1920, 1080} before the move, hence {300, 200, 420, 280}.
  windows.Add(root, Control(u"partly", u"Static", {1800, 1000, 2000, 1100}));
  // Starts 30 pixels right of the screen's edge, so it is left out and takes its on-screen child
  // with it.
  const WindowId off = windows.Add(root, Control(u"off", u"Static", {1950, 900, 2050, 950}));
  windows.Add(off, Control(u"onscreen child of off", u"Static", {1600, 850, 1700, 900}));
  windows.Add(root, Control(u"outside root", u"Static", {1490, 790, 1520, 820}));
  // Shares only the edge x = 1920 with the screen; an intersection without width does not count as
  // meeting it.
  windows.Add(root, Control(u"touching edge", u"Static", {1920, 900, 1950, 950}));

  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);

  EXPECT_EQ(snapshot.captureOffset, (Point{-1500, -800}));
  EXPECT_EQ(TextsOf(snapshot),
            (std::vector<std::u16string>{u"\"Wide\":AppFrame", u"\"partly\":Static",
                                         u"\"outside root\":Static"}));
  // Children are clipped to the screen, not to the captured window: the last one pokes out
  // above and left of the grabbed part.
  EXPECT_EQ(snapshot.controlRects,
            (std::vector<Rect>{{0, 0, 420, 280}, {300, 200, 420, 280}, {-10, -10, 20, 20}}));
  ExpectConsistentNumbering(snapshot);
}

// A desk with one monitor left of the primary one and another above it: the screen area
// starts at negative coordinates, and picture pixel (0, 0) is its top-left corner.
TEST(RecordControls, MonitorsLeftOfAndAboveThePrimaryOneAreRecordedFromTheirCorner) {
  const Rect desk{-1280, -900, 1920, 1080};
  FakeWindowSource windows(desk);
  // No window in this test sets a frame, and the desktop capture is still expected to give the
  // plain rectangle: -1000 + 1280 = 280 and -800 + 900 = 100 for the top-left corner.
  windows.Add(windows.Desktop(), Control(u"left", u"AppFrame", {-1000, -800, -600, -500}));
  const WindowId across =
      windows.Add(windows.Desktop(), Control(u"across", u"AppFrame", {-200, 100, 300, 400}));
  windows.Add(across, Control(u"on the left part", u"Static", {-150, 150, -50, 200}));
  // Its right edge at -1290 stops 10 pixels short of the desk's left edge at -1280, so it is left
  // out although its coordinates would be ordinary for a monitor further left.
  windows.Add(windows.Desktop(), Control(u"beyond", u"AppFrame", {-3000, 0, -1290, 400}));

  const ControlSnapshot desktop = RecordControls(windows, windows.Desktop(), desk);
  EXPECT_EQ(desktop.captureOffset, (Point{1280, 900}));
  EXPECT_EQ(TextsOf(desktop),
            (std::vector<std::u16string>{u"\"\":#32769", u"\"left\":AppFrame",
                                         u"\"across\":AppFrame", u"\"on the left part\":Static"}));
  EXPECT_EQ(desktop.controlRects, (std::vector<Rect>{{0, 0, 3200, 1980},
                                                     {280, 100, 680, 400},
                                                     {1080, 1000, 1580, 1300},
                                                     {1130, 1050, 1230, 1100}}));

  // A window across the two monitors is recorded whole, from its own corner.
  const ControlSnapshot window = RecordControls(windows, across, desk);
  // The left edge is at -200 and the top at 100, so the offset has mixed signs; the child at
  // (-150, 150) lands at (50, 50).
  EXPECT_EQ(window.captureOffset, (Point{200, -100}));
  EXPECT_EQ(window.controlRects, (std::vector<Rect>{{0, 0, 500, 300}, {50, 50, 150, 100}}));
}

TEST(RecordControls, AWindowWhollyOffScreenIsTheEmptyRootAtOffsetZero) {
  FakeWindowSource windows(kScreen);
  const WindowId root =
      windows.Add(windows.Desktop(), Control(u"gone", u"#32770", {-900, -900, -100, -100}));
  windows.Add(root, Control(u"x", u"Static", {-800, -800, -700, -700}));
  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
  // Nothing of the window remains after clipping, so there is no corner to derive an offset from,
  // and zero is expected instead of (900, 900). The caption and class are still recorded.
  EXPECT_EQ(snapshot.captureOffset, (Point{0, 0}));
  EXPECT_EQ(snapshot.controlRects, (std::vector<Rect>{Rect{}}));
  EXPECT_EQ(TextsOf(snapshot), (std::vector<std::u16string>{u"\"gone\":#32770"}));
}

TEST(RecordControls, AHiddenTopmostChildHidesItsSiblingsBelowTheRootOnly) {
  struct Case {
    const char* name;
    // Given both to the root's first child and to the first child of "inner", so each case shows
    // the two rules side by side: the root's other children stay, while the hidden first child of
    // "inner" also removes "inner second".
    int firstChildVisible;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"hidden", 0, {u"\"\":#32770", u"\"visible\":Static", u"\"inner\":Static"}},
      // Exactly 1 counts as visible.
      {"odd flag", 2, {u"\"\":#32770", u"\"visible\":Static", u"\"inner\":Static"}},
      {"shown", 1,
       {u"\"\":#32770", u"\"first\":Static", u"\"visible\":Static", u"\"inner\":Static",
        u"\"inner first\":Static", u"\"inner second\":Static"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSource windows(kScreen);
    const WindowId root = windows.Add(windows.Desktop(), Control(u"", u"#32770", {0, 0, 500, 500}));
    Window first = Control(u"first", u"Static", {10, 10, 20, 20});
    first.visible = c.firstChildVisible;
    windows.Add(root, first);
    const WindowId visible = windows.Add(root, Control(u"visible", u"Static", {30, 30, 400, 400}));
    const WindowId inner = windows.Add(visible, Control(u"inner", u"Static", {40, 40, 300, 300}));
    Window innerFirst = Control(u"inner first", u"Static", {50, 50, 60, 60});
    innerFirst.visible = c.firstChildVisible;
    windows.Add(inner, innerFirst);
    windows.Add(inner, Control(u"inner second", u"Static", {70, 70, 80, 80}));

    const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
    EXPECT_EQ(TextsOf(snapshot), c.expected);
    ExpectConsistentNumbering(snapshot);
  }
}

TEST(RecordControls, AWindowClosingDuringTheWalkIsSkippedWithItsSubtreeOnly) {
  struct Case {
    const char* name;
    WindowQuery query;
    // Whichever window the query is about, it is B that closes; with true, B is already recorded
    // and its child is being read.
    bool onChild;  // the query is about B's child, else about B
    std::vector<std::u16string> expected;
  };
  // C is in both lists: the way to the next sibling must not depend on B still existing once its
  // reading has failed.
  const std::vector<std::u16string> withoutB = {u"\"R\":#32770", u"\"A\":Static",
                                                u"\"C\":Static"};
  const std::vector<std::u16string> withBOnly = {u"\"R\":#32770", u"\"A\":Static",
                                                 u"\"B\":Static", u"\"C\":Static"};
  // Failing at any query up to the identifier leaves no trace of B, so a half-read window must not
  // leave an item or a rectangle behind. From the child query on, B is complete and stays, without
  // B1.
  const Case cases[] = {
      {"before its rectangle", WindowQuery::kWindowRect, false, withoutB},
      {"before its visibility", WindowQuery::kVisible, false, withoutB},
      {"before its minimised state", WindowQuery::kMinimized, false, withoutB},
      {"before its caption", WindowQuery::kCaption, false, withoutB},
      {"before its class", WindowQuery::kClassName, false, withoutB},
      {"before its style", WindowQuery::kStyle, false, withoutB},
      {"before its identifier", WindowQuery::kControlId, false, withoutB},
      {"before its children", WindowQuery::kFirstChild, false, withBOnly},
      {"while its child is read", WindowQuery::kWindowRect, true, withBOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSource windows(kScreen);
    const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {0, 0, 500, 500}));
    windows.Add(root, Control(u"A", u"Static", {10, 10, 20, 20}));
    const WindowId b = windows.Add(root, Control(u"B", u"Static", {30, 30, 200, 200}));
    const WindowId b1 = windows.Add(b, Control(u"B1", u"Static", {40, 40, 50, 50}));
    windows.Add(root, Control(u"C", u"Static", {300, 300, 310, 310}));
    // The first window is the one whose query sets off the closing, the second the one that
    // closes.
    windows.VanishWhen(c.query, c.onChild ? b1 : b, b);

    const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
    EXPECT_EQ(TextsOf(snapshot), c.expected);
    ExpectConsistentNumbering(snapshot);
  }
}

TEST(RecordControls, ALaterSiblingClosingEarlyIsNeverMet) {
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {0, 0, 500, 500}));
  const WindowId a = windows.Add(root, Control(u"A", u"Static", {10, 10, 20, 20}));
  const WindowId b = windows.Add(root, Control(u"B", u"Static", {30, 30, 40, 40}));
  windows.Add(root, Control(u"C", u"Static", {50, 50, 60, 60}));
  // B goes while A's caption is being read, before the walk has reached B. A is unaffected, and C
  // must follow it directly with no gap in the items.
  windows.VanishWhen(WindowQuery::kCaption, a, b);
  EXPECT_EQ(TextsOf(RecordControls(windows, root, kScreen)),
            (std::vector<std::u16string>{u"\"R\":#32770", u"\"A\":Static", u"\"C\":Static"}));
}

TEST(RecordControls, ACapturedWindowThatHasClosedLeavesAnEmptyRoot) {
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {10, 10, 500, 500}));
  windows.Add(root, Control(u"A", u"Static", {10, 10, 20, 20}));
  windows.VanishWhen(WindowQuery::kCaption, root, root);

  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
  // The root is kept even when it can't be read: an empty caption in quotes, the colon and an
  // empty class, with the plain window kind. Its child A is not recorded.
  EXPECT_EQ(snapshot.items, (std::vector<ControlItem>{{-1, u"\"\":", CTLKIND_WINDOW, 0}}));
  EXPECT_EQ(snapshot.controlRects, (std::vector<Rect>{Rect{}}));
  // The window had a corner at (10, 10), but a closed window must not leave an offset behind that
  // would shift later coordinates.
  EXPECT_EQ(snapshot.captureOffset, (Point{0, 0}));
}

TEST(RecordControls, ASiblingChainBentBackOnItselfEndsAtTheFirstRepeat) {
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {0, 0, 500, 500}));
  const WindowId a = windows.Add(root, Control(u"A", u"Static", {10, 10, 20, 20}));
  const WindowId b = windows.Add(root, Control(u"B", u"Static", {30, 30, 40, 40}));
  const WindowId b1 = windows.Add(b, Control(u"B1", u"Static", {30, 30, 35, 35}));
  windows.Add(root, Control(u"C", u"Static", {50, 50, 60, 60}));
  windows.RedirectNextSibling(b1, root);  // a child chain leading up to the captured window
  // Without a check for windows already met, the walk would go A, B, A, B without end. C hung only
  // on B's old link, so it is lost and missing from the expected texts.
  windows.RedirectNextSibling(b, a);      // the z-order reshuffled under the walk

  EXPECT_EQ(TextsOf(RecordControls(windows, root, kScreen)),
            (std::vector<std::u16string>{u"\"R\":#32770", u"\"A\":Static", u"\"B\":Static",
                                         u"\"B1\":Static"}));
}

TEST(RecordControls, LongTextsAreCutBeforeTheyReachTheItem) {
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(),
                                    Control(std::u16string(300, u'r'), std::u16string(280, u'K'),
                                            {0, 0, 500, 500}));
  // 259 characters is one more than the 258 that are kept, so this is the smallest caption that
  // gets cut; the root's 300 and 280 are well past the limit.
  windows.Add(root, Control(std::u16string(259, u'c'), u"Edit", {10, 10, 20, 20}));

  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
  ASSERT_EQ(snapshot.items.size(), 2u);
  EXPECT_EQ(snapshot.items[0].text,
            u"\"" + std::u16string(258, u'r') + u"\":" + std::u16string(258, u'K'));
  EXPECT_EQ(snapshot.items[1].text, u"\"" + std::u16string(258, u'c') + u"\":Edit");
  EXPECT_EQ(snapshot.items[1].kind, CTLKIND_EDIT);
}

TEST(RecordControls, AChainAHundredThousandDeepIsWalkedWithoutRecursion) {
  constexpr size_t kDepth = 100000;
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {0, 0, 100, 100}));
  WindowId parent = root;
  for (size_t i = 0; i < kDepth; ++i) {
    // Every window is visible and on screen, so none of the recording rules ends the chain early
    // and the whole depth is walked.
    parent = windows.Add(parent, Control(u"", u"Static", {1, 1, 99, 99}));
  }

  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
  ASSERT_EQ(snapshot.items.size(), kDepth + 1);
  ExpectConsistentNumbering(snapshot);
  for (size_t i = 1; i <= kDepth; ++i) {
    // In a single chain preorder equals depth, so the parent of item i must be item i - 1.
    ASSERT_EQ(snapshot.items[i].parent, static_cast<int32_t>(i - 1)) << "item " << i;
  }
  EXPECT_EQ(snapshot.controlRects.back(), (Rect{1, 1, 99, 99}));
}

TEST(RecordControls, AWideTreeOfFiftyThousandWindowsKeepsItsNumbering) {
  constexpr int kPanels = 50;
  constexpr int kPerPanel = 999;  // 50 + 50 * 999 = 50000 windows below the root
  FakeWindowSource windows(kScreen);
  const WindowId root = windows.Add(windows.Desktop(), Control(u"R", u"#32770", {0, 0, 1920, 1080}));
  for (int p = 0; p < kPanels; ++p) {
    const WindowId panel = windows.Add(root, Control(u"panel", u"#32770", {0, 0, 1000, 1000}));
    for (int c = 0; c < kPerPanel; ++c) {
      // A one-pixel cell at column c and row p: the rectangle alone identifies the control, so a
      // shifted table entry would show up in the check of the last control.
      Window control = Control(u"", u"Button", {c, p, c + 1, p + 1});
      // The first hidden one is number 9. Hiding number 0 would drop all the controls of the
      // panel, since these lie below the root's own children.
      if (c % 10 == 9) control.visible = 0;  // every tenth one, never the topmost
      windows.Add(panel, control);
    }
  }

  const ControlSnapshot snapshot = RecordControls(windows, root, kScreen);
  // 999 - 99 = 900 shown controls per panel, which makes 1 + 50 * 901 = 45051 items in all.
  constexpr int kShownPerPanel = kPerPanel - kPerPanel / 10;
  ASSERT_EQ(snapshot.items.size(), size_t{1 + kPanels * (1 + kShownPerPanel)});
  ExpectConsistentNumbering(snapshot);
  for (int p = 0; p < kPanels; ++p) {
    // A panel and its controls take 901 consecutive items after the root: panel 0 is item 1, panel
    // 2 is item 1803, and the last control of a panel lies 900 items after it.
    const size_t panelItem = 1 + static_cast<size_t>(p) * (1 + kShownPerPanel);
    ASSERT_EQ(snapshot.items[panelItem].parent, 0) << "panel " << p;
    ASSERT_EQ(snapshot.items[panelItem].kind, CTLKIND_DIALOG);
    const size_t lastControl = panelItem + kShownPerPanel;
    ASSERT_EQ(snapshot.items[lastControl].parent, static_cast<int32_t>(panelItem));
    // The bottom control of each panel, number 998, is shown.
    ASSERT_EQ(snapshot.controlRects[lastControl], (Rect{998, p, 999, p + 1})) << "panel " << p;
  }
}

TEST(LookupControlRect, AnswersTheEmptyRectangleBeyondTheTable) {
  DialogScene scene;
  const ControlSnapshot snapshot = RecordControls(scene.windows, scene.dialog, kScreen);
  // Fixes the table size that the cases rely on: 7 is the last valid index and 8 the first one
  // past the end.
  ASSERT_EQ(snapshot.controlRects.size(), 8u);
  struct Case {
    uint32_t index;
    Rect expected;
  };
  const Case cases[] = {
      {0, {0, 0, 640, 480}},
      {7, {312, 52, 633, 70}},
      {8, {}},
      {0x40000000, {}},  // four times this wraps to entry 0 in 32 bits
      {0x40000002, {}},
      {UINT32_MAX, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index);
    EXPECT_EQ(LookupControlRect(snapshot, c.index), c.expected);
  }
  // With an empty table even index 0 has no entry.
  EXPECT_EQ(LookupControlRect(ControlSnapshot{}, 0), Rect{});
}

TEST(AdoptPictureSnapshot, LeavesOneRootCoveringThePictureAndKeepsTheOffset) {
  struct Case {
    PictureOrigin origin;
    std::u16string_view text;
    ControlKind kind;
  };
  const Case cases[] = {{PictureOrigin::kClipboard, u"Clipboard", CTLKIND_CLIPBOARD},
                        {PictureOrigin::kFile, u"File", CTLKIND_FILE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DialogScene scene;
    // Starts from a snapshot with eight entries, so a single remaining entry shows that the old
    // ones were replaced and not added to.
    ControlSnapshot snapshot = RecordControls(scene.windows, scene.dialog, kScreen);
    ASSERT_TRUE(AdoptPictureSnapshot(snapshot, 320, 200, c.origin));
    EXPECT_EQ(snapshot.controlRects, (std::vector<Rect>{{0, 0, 320, 200}}));
    EXPECT_EQ(snapshot.items,
              (std::vector<ControlItem>{{-1, std::u16string(c.text), c.kind, 0}}));
    // Still the dialog's offset: the picture has no place on screen and must not reset it.
    EXPECT_EQ(snapshot.captureOffset, (Point{-100, -50}));
  }
}

TEST(AdoptPictureSnapshot, RefusesNegativeSizesWithoutTouchingTheSnapshot) {
  DialogScene scene;
  ControlSnapshot snapshot = RecordControls(scene.windows, scene.dialog, kScreen);
  const ControlSnapshot before = snapshot;
  // Width and height are negative in turn with the other one valid, so each has to be checked by
  // itself.
  EXPECT_FALSE(AdoptPictureSnapshot(snapshot, -1, 10, PictureOrigin::kFile));
  EXPECT_FALSE(AdoptPictureSnapshot(snapshot, 10, -1, PictureOrigin::kClipboard));
  EXPECT_EQ(snapshot.items, before.items);
  EXPECT_EQ(snapshot.controlRects, before.controlRects);
}
