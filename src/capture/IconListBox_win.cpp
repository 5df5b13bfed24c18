/*
 * Paints a list box whose items pair a string, kept by the window, with an icon handle, kept in
 * m_aIcons under the same index. Attaching measures first, which sets the icon size that DrawItem
 * needs for its layout. The pairing relies on items being appended through AddIconItem to an
 * unsorted list and not removed singly.
 */
#include "capture/IconListBox.h"

#include <algorithm>
#include <string>

#include "ui/DeviceContext.h"
#include "ui/Handles.h"

// After WM_DESTROY the vector is already empty, so no icon is destroyed twice.
CIconListBox::~CIconListBox() { DestroyOwnedIcons(); }

int CIconListBox::AddIconItem(std::wstring_view text, HICON icon) {
  if (hwnd() == nullptr) return -1;
  // Room first, so that an item never exists without its icon slot.
  m_aIcons.reserve(m_aIcons.size() + 1);
  // A string_view need not end in a null, which LB_ADDSTRING relies on.
  const std::wstring itemText(text);
  const LRESULT index =
      SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText.c_str()));
  // LB_ERR and LB_ERRSPACE are both negative; no slot is added for a refused item.
  if (index < 0) return -1;
  m_aIcons.push_back(icon);
  return static_cast<int>(index);
}

void CIconListBox::MeasureItem(MEASUREITEMSTRUCT& measure) {
  m_cxIcon = GetSystemMetrics(SM_CXICON);
  m_cyIcon = GetSystemMetrics(SM_CYICON);
  // Leaves one pixel above and below: a 32-pixel icon gives a height of 34.
  measure.itemHeight = static_cast<UINT>(m_cyIcon + 2);
}

void CIconListBox::OnSubclassed() {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd()));
  MeasureItem(measure);
  SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(measure.itemHeight));
}

void CIconListBox::DrawItem(const DRAWITEMSTRUCT& draw) {
  HDC dc = draw.hDC;
  if (m_nTextHeight == 0) {
    SIZE size{};
    if (GetTextExtentPoint32W(dc, L"W", 1, &size)) m_nTextHeight = size.cy;
  }
  const LRESULT count = SendMessageW(draw.hwndItem, LB_GETCOUNT, 0, 0);
  // An empty list box can ask for item -1 to show its focus.
  if (count <= 0 || draw.itemID == static_cast<UINT>(-1) ||
      draw.itemID >= static_cast<UINT>(count)) {
    return;
  }

  COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF foreground = RGB(0, 0, 0);
  // Tested before the selection, so a disabled list shows no selected colours.
  if (!IsWindowEnabled(draw.hwndItem)) {
    background = GetSysColor(COLOR_INACTIVECAPTION);
    foreground = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  } else if (draw.itemState & ODS_SELECTED) {
    background = GetSysColor(COLOR_ACTIVECAPTION);
    foreground = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  const RECT& item = draw.rcItem;
  const int itemHeight = item.bottom - item.top;
  GdiBrush brush(CreateSolidBrush(background));
  FillRect(dc, &item, brush.get());

  const LRESULT length = SendMessageW(draw.hwndItem, LB_GETTEXTLEN, draw.itemID, 0);
  if (length > 0) {
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, and may overstate the
    // length, so `copied` decides what is drawn.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(draw.hwndItem, LB_GETTEXT, draw.itemID,
                                        reinterpret_cast<LPARAM>(text.data()));
    if (copied > 0) {
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      const COLORREF oldColor = SetTextColor(dc, foreground);
      TextOutW(dc, item.left + m_cxIcon + 2 * kMargin, item.top + (itemHeight - m_nTextHeight) / 2,
               text.c_str(), static_cast<int>(copied));
      // The DC is the caller's, so its colour and mode are put back.
      SetTextColor(dc, oldColor);
      SetBkMode(dc, oldMode);
    }
  }

  if (draw.itemID < m_aIcons.size() && m_aIcons[draw.itemID] != nullptr) {
    DrawIcon(dc, kMargin, item.top + (itemHeight - m_cyIcon) / 2, m_aIcons[draw.itemID]);
  }
}

LRESULT CIconListBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The default handling runs first, so the icons outlast the window's own teardown.
  const LRESULT result = DefaultHandling(message, wParam, lParam);
  if (message == WM_DESTROY) DestroyOwnedIcons();
  return result;
}

void CIconListBox::DestroyOwnedIcons() {
  if (m_bOwnsIcons) {
    // An icon shown by several items is still destroyed once.
    std::sort(m_aIcons.begin(), m_aIcons.end());
    // Sorting breaks the match with the items, which is acceptable only because the vector is
    // cleared below.
    m_aIcons.erase(std::unique(m_aIcons.begin(), m_aIcons.end()), m_aIcons.end());
    for (HICON icon : m_aIcons) {
      if (icon != nullptr) DestroyIcon(icon);
    }
  }
  // Either way the handles are no longer this list's to draw.
  m_aIcons.clear();
}
