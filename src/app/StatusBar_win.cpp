/*
 * Wraps the common-controls status bar so that callers name panes by indicator ID while the
 * control is addressed by part index. CommandToIndex translates between them through kIndicators,
 * whose order is also the order in which LayoutPanes measures and sets the parts. Create has to
 * succeed before texts can be set; until then the pane methods do nothing or return empty results.
 * A new DPI changes the font first, then the part widths, then the bar's size.
 */
#include "app/StatusBar.h"

#include <commctrl.h>

#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/ResourceLanguage.h"
#include "ui/Window.h"

const std::array<UINT, 6> StatusBar::kIndicators = {
    ID_INDICATOR_DIMENSIONS, ID_INDICATOR_COORDS,   ID_INDICATOR_COLOR,
    ID_INDICATOR_BITS,       ID_INDICATOR_FILESIZE, ID_INDICATOR_PROGRESS};

bool StatusBar::Create(HWND frame, UINT id) {
  // Created without a size, since the control works out its own height and width when it handles
  // WM_SIZE.
  hwnd_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0,
                          frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                          Window::Instance(), nullptr);
  if (hwnd_ == nullptr) return false;
  return LayoutPanes(WindowDpi(frame));
}

void StatusBar::ApplyDpi(int dpi) {
  if (hwnd_ == nullptr) return;
  GdiFont font = CreateMessageFontForDpi(dpi);
  if (font) {
    // WM_SETFONT does not hand over ownership, so font_ keeps the font for as long as the bar
    // draws with it. The bar is given the new one before font_ lets go of the old. If no font
    // could be made, the current one stays.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
  }
  LayoutPanes(dpi);
  Resize();
}

// Each pane is as wide as its template text in the bar's font, plus the pane borders.
bool StatusBar::LayoutPanes(int dpi) {
  WindowDc dc(hwnd_);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  // WM_GETFONT returns null while a control uses the system font; a stock font is measured in that
  // case.
  SelectGuard selectFont(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  int borders[3] = {};
  SendMessageW(hwnd_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  int right = 0;
  int edges[kIndicators.size()];
  for (size_t i = 0; i < kIndicators.size(); ++i) {
    const std::wstring text = LoadResString(kIndicators[i]);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    // SB_SETPARTS wants right edges, not widths, so the sum runs on: panes of 70 and 90 pixels
    // give 70 and 160. In the borders array, element 1 is the vertical border and element 2 the
    // gap between parts.
    right += size.cx + 2 * SystemMetricForDpi(SM_CXEDGE, dpi) + 2 * borders[2] + borders[1];
    edges[i] = right;
  }
  return SendMessageW(hwnd_, SB_SETPARTS, kIndicators.size(), reinterpret_cast<LPARAM>(edges)) !=
         FALSE;
}

int StatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < kIndicators.size(); ++i) {
    if (kIndicators[i] == id) return static_cast<int>(i);
  }
  return -1;
}

void StatusBar::SetPaneText(UINT id, const std::wstring& text, Drawing drawing) {
  const int index = CommandToIndex(id);
  if (hwnd_ == nullptr || index < 0) return;
  if (drawing == Drawing::kNow) {
    SendMessageW(hwnd_, SB_SETTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
    // Paints before returning, so the text shows even if the caller goes on working without
    // handling messages.
    UpdateWindow(hwnd_);
    return;
  }
  // An unchanged text needs no repaint.
  if (PaneText(id) == text) return;
  // The bar draws a new text before it returns (under Wine); with drawing switched off it only
  // takes the text. Switching drawing off also drops what was invalid, so that is put back with
  // the pane for the next paint.
  GdiRegion pending(CreateRectRgn(0, 0, 0, 0));
  // An empty region is not an error: keep is then true, nothing old is put back, and only this
  // pane is invalidated below. If the region could not be fetched, the whole bar is repainted.
  const bool keep = pending && GetUpdateRgn(hwnd_, pending.get(), FALSE) != ERROR;
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd_, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  if (keep) {
    InvalidateRgn(hwnd_, pending.get(), TRUE);
  } else {
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  const RECT pane = PaneRect(id);
  InvalidateRect(hwnd_, &pane, TRUE);
}

std::wstring StatusBar::PaneText(UINT id) const {
  const int index = CommandToIndex(id);
  if (hwnd_ == nullptr || index < 0) return {};
  // Only the low word is the length; the high word holds the drawing style.
  const LRESULT length = LOWORD(SendMessageW(hwnd_, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0));
  // SB_GETTEXTW also writes a terminating null, so there is room for one more character, which the
  // resize below takes off: "8Bits" needs six and ends as five.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(hwnd_, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

RECT StatusBar::PaneRect(UINT id) const {
  RECT rect{};
  const int index = CommandToIndex(id);
  if (hwnd_ != nullptr && index >= 0) {
    SendMessageW(hwnd_, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  }
  return rect;
}

void StatusBar::Resize() {
  // The bar fits itself to its parent on WM_SIZE, so the zero sizes passed here do not matter.
  if (hwnd_ != nullptr) SendMessageW(hwnd_, WM_SIZE, 0, 0);
}
