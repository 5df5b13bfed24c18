#include "capture/Tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "ui/ControlTestHost.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

// The defaults are what ReadItem hands back when the control refuses the read; a data value of -1
// is no entry's index.
struct ShownItem {
  std::u16string text;
  int image = -1;
  int selectedImage = -1;
  LPARAM data = -1;
  UINT state = 0;
};

ShownItem ReadItem(HWND tree, HTREEITEM handle) {
  wchar_t text[600] = {};
  TVITEMW item{};
  item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  item.hItem = handle;
  item.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
  item.pszText = text;
  // Must not exceed the length of the buffer above. The count includes the terminator, so a text
  // of more than 599 characters would come back cut.
  item.cchTextMax = 600;
  ShownItem shown;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return shown;
  // wchar_t is 16 bits wide on Windows, so the cast only renames the UTF-16 units.
  shown.text = reinterpret_cast<const char16_t*>(text);
  shown.image = item.iImage;
  shown.selectedImage = item.iSelectedImage;
  shown.data = item.lParam;
  shown.state = item.state;
  return shown;
}

// Relations that concern the whole tree, such as the caret or the first visible item, are asked
// with a null item.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// An entry's place in `shape` is its index, and parents are taken over unchecked so that malformed
// snapshots can be built too. Entry 12 gets the text "item m":Class2. Texts repeat after 130
// entries, so in a large tree it is the data value that tells entries apart.
ControlSnapshot MakeSnapshot(const std::vector<std::pair<int32_t, ControlKind>>& shape) {
  ControlSnapshot snapshot;
  for (size_t i = 0; i < shape.size(); ++i) {
    const std::u16string text = u"\"item " + std::u16string(1, u'a' + static_cast<char16_t>(i % 26)) +
                                u"\":Class" + std::u16string(1, u'0' + static_cast<char16_t>(i % 10));
    snapshot.items.push_back(
        ControlItem{shape[i].first, text, shape[i].second, static_cast<uint32_t>(i)});
    // Only keeps one rectangle per item; filling the tree does not read them.
    snapshot.controlRects.push_back(Rect{0, 0, 1, 1});
  }
  return snapshot;
}

// Walks the tree in preorder and checks it shows the snapshot's items one for one.
void ExpectTreeShows(const CTree& tree, const ControlSnapshot& snapshot) {
  HWND control = tree.hwnd();
  size_t index = 0;
  for (HTREEITEM item = tree.RootItem(); item != nullptr; item = tree.NextItemPreorder(item)) {
    ASSERT_LT(index, snapshot.items.size());
    const ControlItem& want = snapshot.items[index];
    const ShownItem shown = ReadItem(control, item);
    EXPECT_EQ(shown.text, want.text) << "item " << index;
    EXPECT_EQ(shown.image, ControlKindImage(want.kind)) << "item " << index;
    EXPECT_EQ(shown.selectedImage, ControlKindImage(want.kind)) << "item " << index;
    EXPECT_EQ(shown.data, static_cast<LPARAM>(index));
    HTREEITEM parent = Next(control, item, TVGN_PARENT);
    const LPARAM parentData = parent ? ReadItem(control, parent).data : -1;
    EXPECT_EQ(parentData, want.parent) << "item " << index;
    if (Next(control, item, TVGN_CHILD) != nullptr) {
      EXPECT_TRUE(shown.state & TVIS_EXPANDED) << "item " << index;
    }
    ++index;
  }
  EXPECT_EQ(index, snapshot.items.size());
}

// A top-level window holding a panel holding the tree, as the frame holds the splitter.
struct TreeFixture {
  // The order of the members matters: the pane needs the frame's handle and the tree the pane's.
  // They are destroyed in reverse, so the tree's control goes before the windows around it.
  ControlTestHost frame{{50, 50, 450, 650}, nullptr, L"Zephic tree frame"};
  ControlTestHost pane{{0, 0, 380, 580}, frame.hwnd(), L"pane"};
  CTree tree;
  TreeFixture() { tree.Create(pane.hwnd(), RECT{0, 0, 300, 560}, 59648); }
};

// Listed in preorder, which ExpectTreeShows relies on when it matches the position in the walk
// with the index here. FillFromSnapshot itself asks only that a parent comes before its children.
// The shape has a chain (0, 1, 2, 3) and places where the walk climbs before it moves on, as from
// 3 by way of 2 to 4.
const std::vector<std::pair<int32_t, ControlKind>> kShape = {
    {-1, CTLKIND_DIALOG},     // 0 root
    {0, CTLKIND_PUSHBUTTON},  // 1
    {1, CTLKIND_STATIC},      // 2
    {2, CTLKIND_EDIT},        // 3
    {1, CTLKIND_LISTBOX},     // 4
    {0, CTLKIND_GROUPBOX},    // 5
    {0, CTLKIND_REBAR},       // 6
    {6, CTLKIND_TOOLBAR},     // 7
    {7, CTLKIND_WINDOW},      // 8
    {6, CTLKIND_VUPDOWN},     // 9
};

}  // namespace

TEST(ControlTree, IsATreeViewWithButtonsLinesAndTheKindPictures) {
  TreeFixture f;
  HWND control = f.tree.hwnd();
  ASSERT_NE(control, nullptr);
  wchar_t className[64] = {};
  GetClassNameW(control, className, 64);
  EXPECT_STREQ(className, L"SysTreeView32");
  EXPECT_EQ(GetDlgCtrlID(control), 59648);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const DWORD treeStyles = style & 0xFFFF;
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_BORDER), DWORD{WS_CHILD | WS_VISIBLE | WS_BORDER});
  EXPECT_EQ(treeStyles, DWORD{TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS});

  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(control, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images), kControlImageCount);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(ImageList_GetBkColor(images), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(f.tree.RootItem(), nullptr);
  EXPECT_EQ(f.tree.GetCaretItemData(), std::nullopt);
}

TEST(ControlTree, SelectedItemStaysMarkedWhileAnotherWindowHasTheFocus) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.FillFromSnapshot(MakeSnapshot(kShape)));
  HWND control = f.tree.hwnd();
  ASSERT_TRUE(f.tree.SelectItemWithData(1));
  ControlTestHost other{{500, 50, 600, 150}, nullptr, L"Zephic other window"};
  SetForegroundWindow(other.hwnd());
  SetFocus(other.hwnd());
  PumpMessages(50);
  // Without this the test could pass on the ordinary highlight of a focused tree.
  ASSERT_NE(GetFocus(), control);

  // The background of an item's text, just inside its left edge: the selected item's differs
  // from the tree's own background, an unselected item's does not.
  const auto textBackground = [control](HTREEITEM item) {
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    RECT r{};
    // The rectangle is both input and output: the message reads the handle from it and then
    // overwrites it with the item's bounds.
    std::memcpy(&r, &item, sizeof(item));
    // TRUE asks for the bounds of the text alone; FALSE would give the whole line, whose left edge
    // is not where the text begins.
    EXPECT_TRUE(SendMessageW(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    InvalidateRect(control, nullptr, TRUE);
    // Paints at once instead of waiting for the message loop, so the pixel read next shows the
    // current state.
    UpdateWindow(control);
    WindowDc dc(control);
    return GetPixel(dc.get(), r.left + 1, (r.top + r.bottom) / 2);
  };
  HTREEITEM selected = Next(control, nullptr, TVGN_CARET);
  ASSERT_EQ(ReadItem(control, selected).data, 1);
  // Entry 1 is followed on its own level by entry 5, which is not selected.
  HTREEITEM unselected = Next(control, selected, TVGN_NEXT);
  ASSERT_NE(unselected, nullptr);
  const COLORREF treeBack = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(textBackground(unselected), treeBack);
  EXPECT_NE(textBackground(selected), treeBack);
}

TEST(ControlTree, ReleasesItsControlAndPicturesWithTheObject) {
  ControlTestHost host{{50, 50, 250, 250}};
  // Counted once the host exists, so the difference comes from the tree. The inner block ends the
  // tree's life before the count is compared.
  const long users = HandleCounts::User();
  {
    CTree tree;
    ASSERT_TRUE(tree.Create(host.hwnd(), RECT{0, 0, 100, 100}, 1));
    EXPECT_GT(HandleCounts::User(), users);
    tree.FillFromSnapshot(MakeSnapshot(kShape));
  }
  EXPECT_EQ(HandleCounts::User(), users);
  EXPECT_EQ(GetWindow(host.hwnd(), GW_CHILD), nullptr);
}

TEST(ControlTree, FillShowsTheSnapshotExpandedWithTheRootSelectedAtTheTop) {
  TreeFixture f;
  const ControlSnapshot snapshot = MakeSnapshot(kShape);
  ASSERT_TRUE(f.tree.FillFromSnapshot(snapshot));
  ExpectTreeShows(f.tree, snapshot);

  HWND control = f.tree.hwnd();
  EXPECT_EQ(Next(control, nullptr, TVGN_CARET), f.tree.RootItem());
  EXPECT_EQ(Next(control, nullptr, TVGN_FIRSTVISIBLE), f.tree.RootItem());
  EXPECT_EQ(f.tree.GetCaretItemData(), 0u);
  PumpMessages(50);
  // Asks only that a notice came; the test of single selection changes below checks the exact
  // number.
  EXPECT_GT(f.frame.SelChangeCount(), 0);  // to the top-level window,
  EXPECT_EQ(f.pane.SelChangeCount(), 0);   // not to the tree's own parent

  // A second fill replaces the items rather than adding to them.
  const ControlSnapshot smaller = MakeSnapshot({{-1, CTLKIND_WINDOW}, {0, CTLKIND_EDIT}});
  // If any of the ten earlier items were left, the walk would go past the two entries of this
  // snapshot and fail.
  ASSERT_TRUE(f.tree.FillFromSnapshot(smaller));
  ExpectTreeShows(f.tree, smaller);
}

TEST(ControlTree, ElementsShowThePictureOfTheirKind) {
  TreeFixture f;
  struct Case {
    ControlKind kind;
    int image;
  };
  const Case cases[] = {
      {CTLKIND_WINDOW, 0},        {CTLKIND_PUSHBUTTON, 1}, {CTLKIND_TAB, 27},
      {CTLKIND_LISTITEM, 28},     {CTLKIND_TREEITEM, 29},  {CTLKIND_MENUITEM, 30},
      {CTLKIND_LINK, 31},         {CTLKIND_CARET, 32},     {CTLKIND_ELEMENT, 32},
      {CTLKIND_COLUMNHEADER, 12}, {CTLKIND_SPINBUTTON, 19},
  };
  std::vector<std::pair<int32_t, ControlKind>> shape;
  for (const Case& c : cases) shape.push_back({shape.empty() ? -1 : 0, c.kind});
  ASSERT_TRUE(f.tree.FillFromSnapshot(MakeSnapshot(shape)));
  size_t index = 0;
  for (HTREEITEM item = f.tree.RootItem(); item != nullptr; item = f.tree.NextItemPreorder(item)) {
    ASSERT_LT(index, std::size(cases));
    const ShownItem shown = ReadItem(f.tree.hwnd(), item);
    EXPECT_EQ(shown.image, cases[index].image) << "item " << index;
    EXPECT_EQ(shown.selectedImage, cases[index].image) << "item " << index;
    ++index;
  }
  EXPECT_EQ(index, std::size(cases));
}

TEST(ControlTree, FillShowsARecordedWindow) {
  ControlTestHost frame{{50, 50, 650, 450}, nullptr, L"Zephic recorded frame"};
  CreateWindowExW(0, L"Button", L"One", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 100,
                  frame.hwnd(), nullptr, Window::Instance(), nullptr);
  HWND inner = CreateWindowExW(0, WC_DIALOG, L"Inner", WS_CHILD | WS_VISIBLE, 10, 120, 200, 100,
                               frame.hwnd(), nullptr, Window::Instance(), nullptr);
  // Placed inside the inner dialog, so that the recording holds an item whose parent is not the
  // root.
  CreateWindowExW(0, L"Edit", L"text", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, inner, nullptr,
                  Window::Instance(), nullptr);
  CTree tree;
  ASSERT_TRUE(tree.Create(frame.hwnd(), RECT{300, 0, 600, 400}, 2));
  // The tree itself is a control of the window and shows up in its own snapshot.
  const ControlSnapshot snapshot = RecordControls(LiveWindowSource(), WindowIdOf(frame.hwnd()),
                                                  RectOf(GetScreenArea()));
  // The frame, the group box, the inner dialog, its edit field and the tree.
  ASSERT_EQ(snapshot.items.size(), 5u);
  ASSERT_TRUE(tree.FillFromSnapshot(snapshot));
  ExpectTreeShows(tree, snapshot);
}

TEST(ControlTree, FillOfThousandsOfItemsKeepsOrderAndParents) {
  TreeFixture f;
  std::vector<std::pair<int32_t, ControlKind>> shape{{-1, CTLKIND_WINDOW}};
  for (int group = 0; group < 20; ++group) {
    // The index the group is about to get, taken before it is added: 1 for the first group, 101
    // for the second, 1901 for the last.
    const int32_t parent = static_cast<int32_t>(shape.size());
    shape.push_back({0, CTLKIND_DIALOG});
    for (int member = 0; member < 99; ++member) shape.push_back({parent, CTLKIND_EDIT});
  }
  for (int depth = 0; depth < 30; ++depth) {  // a deep chain below the last control
    // The size is read before the entry is added, so the parent is the entry just before it. The
    // chain starts at index 2001 under 2000, the last edit field, and brings the total to 2031.
    shape.push_back({static_cast<int32_t>(shape.size()) - 1, CTLKIND_STATIC});
  }
  const ControlSnapshot snapshot = MakeSnapshot(shape);
  ASSERT_TRUE(f.tree.FillFromSnapshot(snapshot));
  ExpectTreeShows(f.tree, snapshot);
}

TEST(ControlTree, RefusesASnapshotWhoseParentsDoNotComeFirst) {
  TreeFixture f;
  const ControlSnapshot good = MakeSnapshot(kShape);
  ASSERT_TRUE(f.tree.FillFromSnapshot(good));
  // From the second entry on, a parent must be at least 0 and less than the entry's own index. For
  // entry 1, the parents 1 and 2 are too high and -1 is too low.
  const std::vector<std::vector<std::pair<int32_t, ControlKind>>> bad = {
      {},                                          // no root
      {{0, CTLKIND_WINDOW}},                       // root under itself
      {{-1, CTLKIND_WINDOW}, {1, CTLKIND_EDIT}},   // its own parent
      {{-1, CTLKIND_WINDOW}, {2, CTLKIND_EDIT}, {0, CTLKIND_EDIT}},  // parent comes later
      {{-1, CTLKIND_WINDOW}, {-1, CTLKIND_EDIT}},  // a second root
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(f.tree.FillFromSnapshot(MakeSnapshot(bad[i])));
    // The snapshot is checked before the old items are deleted, so a refused fill leaves the
    // earlier tree in place.
    ExpectTreeShows(f.tree, good);
  }
}

TEST(ControlTree, EverySelectionChangePostsToTheTopLevelWindowOnce) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.FillFromSnapshot(MakeSnapshot(kShape)));
  // Takes delivery of the notice posted by the fill; otherwise it would be counted in the first
  // step.
  PumpMessages(50);
  HWND control = f.tree.hwnd();

  // `accepted` is what the action should return, `caret` the entry selected afterwards, and
  // `posts` whether one notice should follow.
  struct Step {
    const char* what;
    std::function<bool()> act;
    bool accepted;
    uint32_t caret;
    bool posts;
  };
  // The steps build on each other. Selecting entry 3 again succeeds without a message to the
  // control, so nothing is posted. Entry 10 is one past the last and leaves the selection alone.
  // The arrow key goes from 3 to 4, the next visible item in the expanded tree.
  const Step steps[] = {
      {"select entry 3", [&] { return f.tree.SelectItemWithData(3); }, true, 3, true},
      {"select it again", [&] { return f.tree.SelectItemWithData(3); }, true, 3, false},
      {"no such entry", [&] { return f.tree.SelectItemWithData(10); }, false, 3, false},
      {"arrow key down",
       [&] {
         // Sent straight to the control, so the step does not depend on which window has the
         // focus.
         SendMessageW(control, WM_KEYDOWN, VK_DOWN, 0);
         return true;
       },
       true, 4, true},
      {"select the root item", [&] { return f.tree.SelectItem(f.tree.RootItem()); }, true, 0,
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    f.frame.ResetSelChangeCount();
    EXPECT_EQ(step.act(), step.accepted);
    // Posted, not sent: nothing has arrived before the messages are dispatched.
    EXPECT_EQ(f.frame.SelChangeCount(), 0);
    PumpMessages(50);
    EXPECT_EQ(f.frame.SelChangeCount(), step.posts ? 1 : 0);
    EXPECT_EQ(f.pane.SelChangeCount(), 0);
    EXPECT_EQ(f.tree.GetCaretItemData(), step.caret);
  }
}

TEST(ControlTree, SingleRootStandsForAPictureFromOutside) {
  struct Case {
    std::u16string text;
    ControlKind kind;
  };
  const Case cases[] = {{u"Clipboard", CTLKIND_CLIPBOARD}, {u"File", CTLKIND_FILE}};
  TreeFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Filled anew for each case, so that SetSingleRoot has earlier items to replace.
    ASSERT_TRUE(f.tree.FillFromSnapshot(MakeSnapshot(kShape)));
    ASSERT_TRUE(f.tree.SetSingleRoot(c.text, c.kind));
    HWND control = f.tree.hwnd();
    HTREEITEM root = f.tree.RootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Next(control, root, TVGN_NEXT), nullptr);
    EXPECT_EQ(Next(control, root, TVGN_CHILD), nullptr);
    const ShownItem shown = ReadItem(control, root);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.image, c.kind);
    EXPECT_EQ(shown.selectedImage, c.kind);
    EXPECT_EQ(shown.data, 0);
    EXPECT_EQ(shown.state & (TVIS_SELECTED | TVIS_EXPANDED), 0u);
    // Unlike a fill, SetSingleRoot selects nothing, so there is no caret item until one is picked.
    EXPECT_EQ(f.tree.GetCaretItemData(), std::nullopt);
    EXPECT_EQ(f.tree.NextItemPreorder(root), nullptr);

    // The one entry can still be picked.
    EXPECT_TRUE(f.tree.SelectItemWithData(0));
    EXPECT_EQ(f.tree.GetCaretItemData(), 0u);
    // Entry 1 existed in the filled tree; its handle must be gone from the list along with the
    // item.
    EXPECT_FALSE(f.tree.SelectItemWithData(1));
  }
}

TEST(ControlTree, DeleteAllEmptiesTheTree) {
  TreeFixture f;
  ASSERT_TRUE(f.tree.FillFromSnapshot(MakeSnapshot(kShape)));
  f.tree.DeleteAll();
  EXPECT_EQ(f.tree.RootItem(), nullptr);
  EXPECT_EQ(f.tree.GetCaretItemData(), std::nullopt);
  // The list of handles is emptied with the control, so an old entry number cannot lead to a
  // deleted item.
  EXPECT_FALSE(f.tree.SelectItemWithData(0));
  EXPECT_EQ(f.tree.NextItemPreorder(nullptr), nullptr);
}
