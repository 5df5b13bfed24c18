/*
 * Tests the main window by creating real frames, sending them messages and commands, and reading
 * back positions, menu states, pane texts and settings. Most tests build a TestFrame, and those
 * that need a picture hand one from SolidPicture to AdoptPicture. Menu helpers write a menu out as
 * text, find the pop-up that holds a command, and ask the frame to refresh that pop-up before its
 * state is read. The tests need a desktop session, and the last one also changes the clipboard and
 * the thread's keyboard state.
 */
#include "app/MainFrame.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/FrameTestSupport.h"
#include "capture/ScreenArea.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/ResourceLanguage.h"

namespace {

// Makes a 24-bit picture with every byte set to one value, so each pixel is the same grey. The
// buffer is sized from the padded row length: 40 x 30 needs 120 bytes a row, 3600 in all.
GdiBitmap SolidPicture(int width, int height, uint8_t value) {
  WindowDc screen(nullptr);
  PackedDib dib = MakeTestDib(width, height, 24, kBiRgb,
                              std::vector<uint8_t>(size_t(DibRowBytes(width, 24)) * size_t(height), value));
  return DibCreateSection(screen.get(), dib);
}

// The whole menu as lines "depth text id", sub-menus with id -1, separators as "-".
void DescribeMenu(HMENU menu, int depth, std::wstring& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = L"";
    // Built anew for each item, because GetMenuItemInfoW overwrites cch with the length of the
    // text it found.
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    out += std::wstring(size_t(depth) * 2, L' ');
    // Separators have no text and no useful ID, so they end here as a bare dash.
    if (info.fType & MFT_SEPARATOR) {
      out += L"-\n";
      continue;
    }
    out += text;
    // A sub-menu's own ID means nothing to the frame, so -1 is written in its place and its items
    // follow two spaces deeper.
    out += L" " + (info.hSubMenu ? std::wstring(L"-1") : std::to_wstring(info.wID)) + L"\n";
    if (info.hSubMenu) DescribeMenu(info.hSubMenu, depth + 1, out);
  }
}

// The frame sets item states only when a pop-up is about to open, so that message is sent first.
// GetMenuState returns all bits set for an ID it cannot find, so a missing command reads as
// disabled.
bool MenuItemEnabled(HWND frame, HMENU popup, UINT id) {
  SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  return (GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The sub-menu that holds `id`, searched from `menu` down.
HMENU PopupHolding(HMENU menu, UINT id) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // GetMenuItemID gives -1 for an item that opens a sub-menu, so such an item never matches and
    // is searched inside instead. The result is the innermost pop-up, which is the one whose
    // states must be refreshed.
    if (GetMenuItemID(menu, i) == id) return menu;
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HMENU found = PopupHolding(sub, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// On a screen area of 1920 x 1080 at the origin, a frame saved maximised as (-8,-8)-(1928,1056)
// opens at (0,0)-(1920,1056). One wholly outside goes back to 640 x 480 at the corner. One partly
// below, (100,980)-(500,1280), keeps its corner and is cut to end at 1080.
TEST(MainFrame, PlacementKeepsTheSavedFrameOnTheScreenArea) {
  const RECT area = GetScreenArea();
  struct Case {
    const char* name;
    Rect saved;
    Rect expected;
  };
  const Case cases[] = {
      {"first start", {0, 0, 640, 480}, {0, 0, 640, 480}},
      {"maximised at exit", {-8, -8, area.right + 8, area.bottom - 24}, {0, 0, area.right, area.bottom - 24}},
      {"wholly right of the screen area", {area.right + 10, 0, area.right + 650, 480}, {0, 0, 640, 480}},
      {"partly below", {100, area.bottom - 100, 500, area.bottom + 200}, {100, area.bottom - 100, 500, area.bottom}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    // The saved rectangle must be in place before TestFrame is built, since the frame reads it
    // while being created.
    settings.m_rcMainWnd = c.saved;
    settings.m_nSplitterPos = 100;
    settings.m_crBkColor = 0xFFFFFF;
    TestFrame t(&settings);
    RECT window;
    GetWindowRect(t.frame->hwnd(), &window);
    EXPECT_EQ((Rect{window.left, window.top, window.right, window.bottom}), c.expected);
  }
}

// The selection-frame window opened with the frame, as a start with it shown opens it: a corner
// saved beyond the screen puts its far edges on the far edges of the view's work area.
TEST(MainFrame, SelectionFrameSavedBeyondTheScreenOpensAgainstItsFarEdges) {
  struct Case {
    const char* name;
    Point saved;
    bool right, bottom;  // whether that far edge is the one it must touch
  };
  // The large values are meant to lie beyond the monitor and 40 well inside it, so each axis is
  // tested alone and both together.
  const Case cases[] = {
      {"beyond both edges", {5000, 3000}, true, true},
      {"beyond the right edge", {5000, 40}, true, false},
      {"below the bottom edge", {40, 3000}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.m_rcMainWnd = Rect{0, 0, 640, 480};
    settings.m_ptSelDlg = c.saved;
    settings.m_nSplitterPos = 100;
    settings.m_crBkColor = 0xFFFFFF;
    // This bit makes the view open the selection frame during creation, with no command sent.
    settings.m_dwDispBits = kDispBitRectSelVisible;
    TestFrame t(&settings);
    const HWND frame = t.frame->View().GetRectSelWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(IsWindowVisible(frame));
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(t.frame->View().hwnd(), MONITOR_DEFAULTTONEAREST),
                                &info));
    RECT placed{};
    GetWindowRect(frame, &placed);
    // An axis that was out of range is checked by its far edge, the other by its saved coordinate:
    // {5000, 40} must touch the right edge of the work area with its top still at 40.
    if (c.right)
      EXPECT_EQ(placed.right, info.rcWork.right);
    else
      EXPECT_EQ(placed.left, c.saved.x);
    if (c.bottom)
      EXPECT_EQ(placed.bottom, info.rcWork.bottom);
    else
      EXPECT_EQ(placed.top, c.saved.y);
  }
}

// Compares the whole menu as one string, so a command that is added, moved, renamed or renumbered
// must be changed here too. The expected text is Japanese, so the menus must load in that
// language.
TEST(MainFrame, MenusHoldEveryCommandInOrder) {
  TestFrame t;
  std::wstring menus;
  DescribeMenu(GetMenu(t.frame->hwnd()), 0, menus);
  const std::wstring expected =
      L"ファイル(&F) -1\n  開く(&O) 32835\n  名前を付けて保存(&S) -1\n    全体(&W) 32794\n"
      L"    選択したコントロール(&C) 32795\n    選択した範囲(&R) 57604\n"
      L"  コントロールマップを保存(&M) -1\n    全体(&W) 32860\n"
      L"    選択したコントロール(&C) 32861\n    選択した範囲(&R) 32862\n  -\n"
      L"  アプリケーションの終了(&X) 57665\n"
      L"編集(&E) -1\n  コピー(&C) -1\n    全体(&W) 57634\n    選択したコントロール(&C) 32788\n"
      L"    選択した範囲(&R) 32787\n  画像サイズコピー(&S) -1\n    全体(&W) 32850\n"
      L"    選択したコントロール(&C) 32851\n    選択した範囲(&R) 32852\n  貼り付け(&P) 32832\n"
      L"  元に戻す(&U) 32820\n  カーソル貼り付け(&P) 32838\n  前回の範囲を選択(&V) 32853\n"
      L"キャプチャ(&D) -1\n  キャプチャの実行(&D) 32772\n  オプション(&O) 32831\n"
      L"  ウィンドウのない要素も記録(&E) 32880\n"
      L"変換(&C) -1\n  色数変更(&C) -1\n    1Bit(モノクロ) 32815\n    4Bits(16色) 32816\n"
      L"    4Bits(固定16色) 32821\n    8Bits(256色) 32817\n    16Bits 32818\n    24Bits 32819\n"
      L"  グレイスケール(&G) 32822\n  ネガ(&N) 32824\n  反転 -1\n    上下反転(&J) 32825\n"
      L"    左右反転(&S) 32826\n  回転 -1\n    時計回り90度 32827\n    反時計回り90度 32828\n"
      L"    180度 32829\n  マーク(&K) -1\n    番号(&N) 32870\n    枠(&F) 32871\n"
      L"    スポットライト(&S) 32872\n    墨消し(&R) 32873\n    -\n"
      L"    このコントロールのマークを削除(&D) 32874\n    すべてのマークを削除(&A) 32875\n"
      L"表示(&V) -1\n  ツールバー(&T) 59392\n  ステータスバー(&S) 59393\n  枠選択ウィンドウ(&W) 32810\n"
      L"  拡大(&E) -1\n    x1(&1) 32789\n    x2(&2) 32790\n    x4(&4) 32791\n    x8(&8) 32792\n"
      L"    x16(&H) 32793\n"
      L"ヘルプ(&H) -1\n  ヘルプ 57670\n  バージョン(&A)... 57664\n";
  EXPECT_EQ(menus, expected);

  // No window owns a menu loaded this way, so MenuHandle releases it. The frame's own menu above
  // is only borrowed through GetMenu.
  MenuHandle context(LoadResMenu(IDR_CONTEXT_MENU));
  std::wstring contextMenu;
  DescribeMenu(context.get(), 0, contextMenu);
  EXPECT_EQ(contextMenu, L"DAMMY -1\n  このコントロールを選択 32837\n");

  // The tree's menu repeats the mark commands of the main menu with the same IDs, 32870 to 32875,
  // so both reach the same handlers.
  MenuHandle tree(LoadResMenu(IDR_TREE_MENU));
  std::wstring treeMenu;
  DescribeMenu(tree.get(), 0, treeMenu);
  EXPECT_EQ(treeMenu,
            L"DAMMY -1\n  番号(&N) 32870\n  枠(&F) 32871\n  スポットライト(&S) 32872\n"
            L"  墨消し(&R) 32873\n  -\n  このコントロールのマークを削除(&D) 32874\n"
            L"  すべてのマークを削除(&A) 32875\n");
}

// Goes through three states in turn: no picture, a picture without a range, and a picture with a
// range. Each group of commands must become available at its own step and not before.
TEST(MainFrame, CommandsAreEnabledByPictureAndRange) {
  TestFrame t;
  HWND frame = t.frame->hwnd();
  HMENU menu = GetMenu(frame);
  const UINT needPicture[] = {ID_COPY_WHOLE, ID_COPY_CONTROL, ID_SAVE_WHOLE, ID_SIZE_WHOLE,
                              ID_COLOR_1BIT, ID_GREYSCALE,    ID_ROTATE_CW,  ID_ZOOM_X2,
                              ID_CURSOR_PASTE, ID_SAVE_MAP_WHOLE, ID_SAVE_MAP_CONTROL};
  const UINT needRange[] = {ID_COPY_RANGE, ID_SAVE_RANGE, ID_SIZE_RANGE, ID_SAVE_MAP_RANGE};
  const UINT always[] = {ID_CAPTURE, ID_OPEN, ID_OPTIONS, ID_HELP_CONTENTS, ID_APP_ABOUT};
  for (UINT id : needPicture) EXPECT_FALSE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;
  for (UINT id : needRange) EXPECT_FALSE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;
  for (UINT id : always) EXPECT_TRUE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;
  // Undo has its own condition and is checked only in the empty state.
  EXPECT_FALSE(MenuItemEnabled(frame, PopupHolding(menu, ID_UNDO), ID_UNDO));

  t.frame->AdoptPicture(SolidPicture(40, 30, 0x80), L"File", 26);
  for (UINT id : needPicture) EXPECT_TRUE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;
  for (UINT id : needRange) EXPECT_FALSE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;
  t.frame->View().SetRange(Rect{1, 1, 5, 5});
  for (UINT id : needRange) EXPECT_TRUE(MenuItemEnabled(frame, PopupHolding(menu, id), id)) << id;

  // A disabled command does not run, whatever sends it.
  t.frame->View().SetRange(Rect{});
  EXPECT_FALSE(t.frame->ExecuteCommand(ID_SIZE_RANGE));
  // Setting and clearing a range on the view, as done above, does not count as a previous range to
  // go back to.
  EXPECT_FALSE(t.frame->ExecuteCommand(ID_SELECT_PREV_RANGE));

  // Check marks follow the bars.
  HMENU view = PopupHolding(menu, ID_VIEW_TOOLBAR);
  SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 0);
  EXPECT_TRUE(GetMenuState(view, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
  t.frame->ExecuteCommand(ID_VIEW_TOOLBAR);
  // Check marks are refreshed only by this message, so it is sent again after the toggle, before
  // the second reading.
  SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 0);
  EXPECT_FALSE(GetMenuState(view, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(IsWindowVisible(t.frame->Toolbar().hwnd()));
}

TEST(MainFrame, ZoomStepsAndReadOut) {
  TestFrame t;
  t.frame->AdoptPicture(SolidPicture(40, 30, 0x80), L"File", 26);
  HWND label = t.frame->Toolbar().ZoomLabel();
  EXPECT_EQ(WindowText(label), L"x1");
  const struct {
    UINT command;
    // The steps form one walk, each starting where the last one ended, so their order matters. The
    // second /4 and the second x16 show that stepping past either end changes nothing, and x15
    // after x16 shows steps of one in the upper range.
    const wchar_t* text;
  } steps[] = {{ID_ZOOM_OUT, L"/2"}, {ID_ZOOM_OUT, L"/4"}, {ID_ZOOM_OUT, L"/4"},
               {ID_ZOOM_IN, L"/2"},  {ID_ZOOM_IN, L"x1"},  {ID_ZOOM_IN, L"x2"},
               {ID_ZOOM_IN, L"x3"},  {ID_ZOOM_X16, L"x16"}, {ID_ZOOM_IN, L"x16"},
               {ID_ZOOM_OUT, L"x15"}, {ID_ZOOM_X4, L"x4"}};
  for (const auto& step : steps) {
    t.frame->ExecuteCommand(step.command);
    EXPECT_EQ(WindowText(label), step.text) << step.command;
  }
  double zx = 0, zy = 0;
  t.frame->View().GetZoom(zx, zy);
  // 4 is exact in a double, so plain equality will do.
  EXPECT_EQ(zx, 4.0);
  EXPECT_EQ(zy, 4.0);
}

TEST(MainFrame, StatusPanesShowTheViewsNotifications) {
  TestFrame t;
  HWND frame = t.frame->hwnd();
  EXPECT_EQ(t.Pane(ID_INDICATOR_DIMENSIONS), L"");
  EXPECT_EQ(t.Pane(ID_INDICATOR_FILESIZE), L"") << "no picture";
  t.frame->AdoptPicture(SolidPicture(100, 100, 0x80), L"File", 26);
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"24Bits");
  // 100 pixels of 3 bytes make rows of 300 bytes, 30000 for the picture, and 30000 / 1024 is 29
  // once the fraction is dropped.
  EXPECT_EQ(t.Pane(ID_INDICATOR_FILESIZE), L"29KB");
  RECT range{10, 20, 110, 70};
  // SendMessage returns only after the frame has handled the message, so a pointer to a local
  // rectangle is good for the call. The size is 110 - 10 by 70 - 20, hence 100x50.
  SendMessageW(frame, UWM_VIEWNOTIFY, VN_RANGESIZE, reinterpret_cast<LPARAM>(&range));
  SendMessageW(frame, UWM_VIEWNOTIFY, VN_RANGECOORDS, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(t.Pane(ID_INDICATOR_DIMENSIONS), L"100x50");
  EXPECT_EQ(t.Pane(ID_INDICATOR_COORDS), L"(10,20)-(110,70)");
  SendMessageW(frame, UWM_VIEWNOTIFY, VN_PIXELCOLOR, RGB(0, 0, 255));
  EXPECT_EQ(t.Pane(ID_INDICATOR_COLOR), L"RGB(0,0,255)");
  // This value stands for no colour and empties the pane. Widening it to LPARAM extends the sign,
  // and the frame's cast back to 32 bits restores the same value.
  SendMessageW(frame, UWM_VIEWNOTIFY, VN_PIXELCOLOR, static_cast<LPARAM>(int32_t(0x80000000)));
  EXPECT_EQ(t.Pane(ID_INDICATOR_COLOR), L"");
  // A code above 4 changes nothing.
  SendMessageW(frame, UWM_VIEWNOTIFY, 5, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(t.Pane(ID_INDICATOR_DIMENSIONS), L"100x50");
}

TEST(MainFrame, PlacementAndSplitterGoBackIntoTheSettingsUnlessMinimised) {
  TestFrame t;
  MoveWindow(t.frame->hwnd(), 30, 40, 700, 500, TRUE);
  t.frame->Splitter().SetColumnWidth(150);
  DestroyWindow(t.frame->hwnd());
  // MoveWindow takes a width and a height, so 30 + 700 and 40 + 500 give the far corner 730,540.
  // DestroyWindow handles WM_DESTROY before it returns, so the settings can be read straight away.
  EXPECT_EQ(t.settings.m_rcMainWnd, (Rect{30, 40, 730, 540}));
  EXPECT_EQ(t.settings.m_nSplitterPos, 150);

  TestFrame minimised;
  // A copy taken before minimising, to compare with what is left after the window is gone.
  const Rect before = minimised.settings.m_rcMainWnd;
  ShowWindow(minimised.frame->hwnd(), SW_MINIMIZE);
  PumpMessages(100);
  DestroyWindow(minimised.frame->hwnd());
  EXPECT_EQ(minimised.settings.m_rcMainWnd, before);
}

TEST(MainFrame, AcceleratorsCopyButNeitherPasteNorOpen) {
  TestFrame t;
  t.frame->AdoptPicture(SolidPicture(8, 6, 0x40), L"File", 26);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptied first, so that a picture left from earlier cannot make the Ctrl+C check pass.
  EmptyClipboard();
  CloseClipboard();

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // Accelerators read Ctrl from the thread's key state, not from the message, and the high bit
  // marks a key as held down.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  const auto press = [&t](WPARAM key) {
    MSG msg{t.frame->hwnd(), WM_KEYDOWN, key, 1};
    return t.frame->PreTranslateMessage(msg);
  };
  // The accelerator's command is sent, not posted, so the copy is finished by the time press
  // returns and no pumping is needed.
  EXPECT_TRUE(press('C'));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "Ctrl+C copied the picture";
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  press('V');
  press('O');
  // Gives anything the two keys might have posted time to run before the bitmap is compared. A
  // paste or an opened file would have replaced the handle.
  PumpMessages(50);
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before) << "Ctrl+V pastes nothing";
  // Lets Ctrl go again, as the key state belongs to the thread and would carry over into later
  // tests.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}
