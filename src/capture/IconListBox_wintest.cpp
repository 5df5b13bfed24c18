/*
 * Tests the icon list box on a real list window inside a host window. ListFixture creates the list
 * and attaches the box, the tests add items, and drawing is judged by reading pixels back from the
 * window after Repaint. SolidIcon supplies an icon of one known colour, so a single pixel tells
 * whether it was drawn, and InkBox finds where the text landed.
 */
#include "capture/IconListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/ControlTestHost.h"
#include "ui/DeviceContext.h"
#include "ui/Handles.h"
#include "ui/WinTestSupport.h"

namespace {

// Has to differ from the background colours, or a missing icon would go unnoticed.
constexpr COLORREF kIconColor = RGB(0, 128, 255);

// A standard-size icon of one opaque colour.
IconHandle SolidIcon(COLORREF color) {
  const int cx = GetSystemMetrics(SM_CXICON);
  const int cy = GetSystemMetrics(SM_CYICON);
  WindowDc screen(nullptr);
  GdiBitmap colour(CreateCompatibleBitmap(screen.get(), cx, cy));
  GdiBitmap mask(CreateBitmap(cx, cy, 1, 1, nullptr));
  {
    MemoryDc dc(CreateCompatibleDC(screen.get()));
    GdiBrush brush(CreateSolidBrush(color));
    const RECT all{0, 0, cx, cy};
    {
      // The inner block takes the colour bitmap out of the DC before the mask goes in; the outer
      // one frees both before CreateIconIndirect reads them.
      SelectGuard select(dc.get(), colour.get());
      FillRect(dc.get(), &all, brush.get());
    }
    SelectGuard select(dc.get(), mask.get());
    // Black means 0 in the mask, and 0 lets the colour bitmap replace what is behind it.
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // opaque
  }
  ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
  // CreateIconIndirect copies both bitmaps, so the local ones may be deleted on return.
  return IconHandle(CreateIconIndirect(&info));
}

// The order of the members matters: the list needs the host as its parent, and the constructor
// attaches the box to a finished list. On the way out the box goes before the host.
struct ListFixture {
  ControlTestHost host{{60, 60, 460, 360}};
  HWND list = CreateWindowExW(0, L"ListBox", L"",
                              WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                  LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                              0, 0, 300, 250, host.hwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000)),
                              Window::Instance(), nullptr);
  CIconListBox box;
  ListFixture() { box.Subclass(list); }

  void Repaint() {
    // Invalidating alone would leave the painting for later; UpdateWindow has it done before
    // pixels are read.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    PumpMessages(30);
  }
  RECT ItemRect(int index) const {
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

// The columns and rows in `area` whose pixels differ from `background`, as a bounding box;
// empty when all match.
RECT InkBox(HWND window, RECT area, COLORREF background) {
  WindowDc dc(window);
  // Starts inside out, so the first differing pixel sets all four sides: one at (5, 7) gives {5,
  // 7, 6, 8}. With no difference it stays inverted.
  RECT ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (GetPixel(dc.get(), x, y) == background) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  return ink;
}

}  // namespace

TEST(IconListBox, ItemsAreAsHighAsAnIconAndKeepTheirOrder) {
  ListFixture f;
  // Already in place through Subclass, before the test calls MeasureItem itself.
  EXPECT_EQ(SendMessageW(f.list, LB_GETITEMHEIGHT, 0, 0), GetSystemMetrics(SM_CYICON) + 2);
  MEASUREITEMSTRUCT measure{};
  f.box.MeasureItem(measure);
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYICON) + 2));

  f.box.SetOwnsIcons(false);
  const wchar_t* texts[] = {L"first", L"second", L"third"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.box.AddIconItem(texts[i], nullptr), i);
    wchar_t text[32] = {};
    SendMessageW(f.list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, texts[i]);
  }
  // Never attached to a window, so there is nothing to add to.
  CIconListBox detached;
  EXPECT_EQ(detached.AddIconItem(L"nowhere", nullptr), -1);
}

TEST(IconListBox, DrawsColoursByStateWithTheIconAndTextInPlace) {
  ListFixture f;
  IconHandle icon = SolidIcon(kIconColor);
  // `icon` destroys the handle itself, so the list must not do so too.
  f.box.SetOwnsIcons(false);
  ASSERT_EQ(f.box.AddIconItem(L"WWW", icon.get()), 0);
  ASSERT_EQ(f.box.AddIconItem(L"WWW", nullptr), 1);
  SendMessageW(f.list, LB_SETCURSEL, 0, 0);

  const int cxIcon = GetSystemMetrics(SM_CXICON);
  const int cyIcon = GetSystemMetrics(SM_CYICON);
  int textHeight = 0;
  {
    WindowDc dc(f.list);
    // The text height depends on the font, so the list's own is selected before measuring.
    SelectGuard font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(f.list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), L"W", 1, &size);
    textHeight = size.cy;
  }

  struct Case {
    const char* what;
    bool enabled;
    int item;
    COLORREF background;
    bool hasIcon;
  };
  // The selection stays on item 0 throughout, so the third row shows that the disabled colour wins
  // over the selected one.
  const Case cases[] = {
      {"selected", true, 0, GetSysColor(COLOR_ACTIVECAPTION), true},
      {"not selected, no icon", true, 1, GetSysColor(COLOR_WINDOW), false},
      {"disabled, selected", false, 0, GetSysColor(COLOR_INACTIVECAPTION), true},
      {"disabled", false, 1, GetSysColor(COLOR_INACTIVECAPTION), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnableWindow(f.list, c.enabled);
    f.Repaint();
    const RECT item = f.ItemRect(c.item);
    const int height = item.bottom - item.top;
    const int iconTop = item.top + (height - cyIcon) / 2;
    WindowDc dc(f.list);
    // Near the right end of the item, well clear of the icon and the short text.
    EXPECT_EQ(GetPixel(dc.get(), item.right - 2, item.top + 1), c.background);
    EXPECT_EQ(GetPixel(dc.get(), CIconListBox::kMargin + cxIcon / 2, iconTop + cyIcon / 2),
              c.hasIcon ? kIconColor : c.background);
    // The icon sits at the margin, not at the item's left edge.
    EXPECT_EQ(GetPixel(dc.get(), CIconListBox::kMargin - 1, iconTop + cyIcon / 2), c.background);

    const int textLeft = item.left + cxIcon + 2 * CIconListBox::kMargin;
    const int textTop = item.top + (height - textHeight) / 2;
    // Starts where the icon ends, so icon pixels are not taken for text. With a 32-pixel icon that
    // is x = 36, while the text should start at 40.
    const RECT textArea{cxIcon + CIconListBox::kMargin, item.top, item.right, item.bottom};
    const RECT ink = InkBox(f.list, textArea, c.background);
    EXPECT_GE(ink.left, textLeft);
    // A glyph's first pixel may lie slightly right of the point where the text was placed.
    EXPECT_LE(ink.left, textLeft + 2);
    EXPECT_GE(ink.top, textTop);
    EXPECT_LE(ink.bottom, textTop + textHeight);
  }
}

TEST(IconListBox, DestroysOnlyIconsItOwns) {
  struct Case {
    bool owns;
    bool aliveAfterwards;
  };
  const Case cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owns);
    IconHandle icon = SolidIcon(kIconColor);
    const HICON handle = icon.get();
    {
      ListFixture f;
      f.box.SetOwnsIcons(c.owns);
      // An owning list takes the handle over through release(), otherwise IconHandle would destroy
      // it a second time. In the other case IconHandle keeps it and frees it at the end of the
      // turn.
      ASSERT_EQ(f.box.AddIconItem(L"a", c.owns ? icon.release() : handle), 0);
      ASSERT_EQ(f.box.AddIconItem(L"b", handle), 1);  // the same icon twice
      // Sends WM_DESTROY while the box is still attached, which is when owned icons are destroyed.
      DestroyWindow(f.list);
    }
    ICONINFO info{};
    // GetIconInfo fails for a destroyed icon, which makes it a test for a live handle.
    const bool alive = GetIconInfo(handle, &info) != FALSE;
    if (alive) {
      // On success GetIconInfo hands out new bitmaps that the caller has to delete.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(alive, c.aliveAfterwards);
  }
}
