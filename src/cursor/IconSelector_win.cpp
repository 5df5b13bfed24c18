/*
 * Draws a row of icon slots with a scroll bar under it and turns clicks and scrolling into a new
 * selection or position. The scroll bar holds the only copy of the scroll position, so painting,
 * clicking and SetCurSel read it back through ScrollPosition. WM_CREATE makes the bar, and WM_SIZE
 * works out how many slots fit before it sets the bar's range; adding an image sets the range
 * again from the new count. Painting goes through DrawStrip, from WM_PAINT or at once from
 * RedrawNow after a click or scroll.
 */
#include "cursor/IconSelector.h"

#include <windowsx.h>

#include "ui/DeviceContext.h"
#include "ui/Dpi.h"

namespace {

constexpr wchar_t kClassName[] = L"ZephicIconSelector";
constexpr int kScrollBarId = 1;
// Two dark lines at the left and top plus one light line at the right and bottom. A client 200
// pixels wide leaves a band of 197, in columns 2 to 198.
constexpr int kBorder = 3;
constexpr int kBandOrigin = 2;
constexpr int kSlotGap = 8;

// A sunken edge on the client rectangle: light below and right, dark above and left. LineTo
// stops one pixel short of its end point, which the corners rely on.
void DrawSunkenBorder(HDC dc, const RECT& r) {
  GdiPen highlight(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
  GdiPen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
  if (!highlight || !shadow) return;
  {
    SelectGuard pen(dc, highlight.get());
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top);
  }
  {
    SelectGuard pen(dc, GetStockObject(BLACK_PEN));
    // Starts one pixel above the bottom row, whose corner pixel belongs to the light line.
    MoveToEx(dc, r.left, r.bottom - 2, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
  }
  {
    SelectGuard pen(dc, shadow.get());
    MoveToEx(dc, r.left + 1, r.bottom - 3, nullptr);
    LineTo(dc, r.left + 1, r.top + 1);
    LineTo(dc, r.right - 2, r.top + 1);
  }
}

// Both thumb codes count as Thumb, so the strip follows a drag as well as its end. Codes not
// listed, such as SB_ENDSCROLL, become Other and move nothing.
StripScrollRequest RequestOf(WORD code) {
  switch (code) {
    case SB_LINELEFT: return StripScrollRequest::LineLeft;
    case SB_LINERIGHT: return StripScrollRequest::LineRight;
    case SB_PAGELEFT: return StripScrollRequest::PageLeft;
    case SB_PAGERIGHT: return StripScrollRequest::PageRight;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return StripScrollRequest::Thumb;
    default: return StripScrollRequest::Other;
  }
}

}  // namespace

CIconSelector::~CIconSelector() { RemoveAll(); }

StripMetrics CIconSelector::Metrics(int dpi) {
  return StripMetrics{SystemMetricForDpi(SM_CXICON, dpi), SystemMetricForDpi(SM_CYICON, dpi),
                      SystemMetricForDpi(SM_CYHSCROLL, dpi), ScaleToDpi(kSlotGap, dpi)};
}

StripMetrics CIconSelector::Metrics() const { return Metrics(WindowDpi(hwnd())); }

bool CIconSelector::Create(HWND parent, const RECT& rect, int id) {
  WNDCLASSEXW wc{};
  // The second press of a double click arrives as WM_LBUTTONDBLCLK, but its release is still
  // WM_LBUTTONUP, so the parent is notified twice.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  if (!RegisterWindowClass(wc)) return false;
  // For a child window the menu argument carries the control ID, which OnLButtonUp reads back with
  // GetDlgCtrlID.
  return CreateWindowOfClass(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr;
}

RECT CIconSelector::FitRect(const RECT& place, int dpi) {
  const Rect fitted =
      FitStripRect(Rect{place.left, place.top, place.right, place.bottom}, Metrics(dpi));
  return RECT{fitted.left, fitted.top, fitted.right, fitted.bottom};
}

int CIconSelector::AddIcon(IconHandle icon) {
  if (!icon) return 0;
  m_aIcons.push_back(std::move(icon));
  if (m_nCurSel < 0) m_nCurSel = 0;
  UpdateScrollBar();
  if (HasWindow()) InvalidateRect(hwnd(), nullptr, TRUE);
  return 1;
}

void CIconSelector::RemoveAll() {
  m_aIcons.clear();
  m_aIcons.shrink_to_fit();
  // Back to -1, so that the next image added selects itself.
  m_nCurSel = -1;
}

// The parent is not told of this change; only a click sends kClicked.
void CIconSelector::SetCurSel(int n) {
  if (n < 0 || n >= GetCount()) return;
  m_nCurSel = n;
  if (m_wndScrollBar != nullptr) {
    SetScrollPos(m_wndScrollBar, SB_CTL, ScrollPositionShowing(n, ScrollPosition(), m_nVisible),
                 TRUE);
  }
  if (HasWindow()) InvalidateRect(hwnd(), nullptr, TRUE);
}

HICON CIconSelector::GetIcon(int n) const {
  if (n < 0 || n >= GetCount()) return nullptr;
  return m_aIcons[static_cast<size_t>(n)].get();
}

int CIconSelector::ScrollPosition() const {
  return m_wndScrollBar != nullptr ? GetScrollPos(m_wndScrollBar, SB_CTL) : 0;
}

void CIconSelector::UpdateScrollBar() {
  if (m_wndScrollBar == nullptr || !IsWindow(m_wndScrollBar)) return;
  const int count = GetCount();
  if (m_nVisible < count) {
    // The last position still fills the strip: 10 images in 4 slots give a range of 0 to 6, and
    // position 6 shows images 6 to 9.
    SetScrollRange(m_wndScrollBar, SB_CTL, 0, count - m_nVisible, TRUE);
    EnableWindow(m_wndScrollBar, TRUE);
  } else {
    SetScrollPos(m_wndScrollBar, SB_CTL, 0, TRUE);
    EnableWindow(m_wndScrollBar, FALSE);
  }
}

void CIconSelector::DrawStrip(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const StripMetrics metrics = Metrics();
  const int width = client.right - kBorder;
  const int height = metrics.BandHeight();
  if (width > 0) {
    // Drawn off screen first so the band never flickers through white.
    GdiBitmap band(CreateCompatibleBitmap(dc, width, height));
    MemoryDc memoryDC(CreateCompatibleDC(dc));
    if (band && memoryDC) {
      // Declared after the bitmap and its context, so it is destroyed before them; GDI does not
      // delete a bitmap that is still selected.
      SelectGuard select(memoryDC.get(), band.get());
      PatBlt(memoryDC.get(), 0, 0, width, height, WHITENESS);
      int index = ScrollPosition();
      // Runs to the band's width and not to m_nVisible, so a slot cut by the right edge is still
      // drawn in part.
      for (int x = 0; x < width && index < GetCount(); x += metrics.SlotWidth(), ++index) {
        if (index == m_nCurSel) {
          const RECT slot{x, 0, x + metrics.SlotWidth(), height};
          // Filled before the icon is drawn, so the highlight shows through the icon's transparent
          // pixels.
          FillRect(memoryDC.get(), &slot, GetSysColorBrush(COLOR_ACTIVECAPTION));
        }
        // At the slot's size, which is the icon size of the strip's monitor, not the system's.
        DrawIconEx(memoryDC.get(), x + metrics.IconInset(), metrics.IconInset(), GetIcon(index),
                   metrics.iconWidth, metrics.iconHeight, 0, nullptr, DI_NORMAL);
      }
      BitBlt(dc, kBandOrigin, kBandOrigin, width, height, memoryDC.get(), 0, 0, SRCCOPY);
    }
  }
  DrawSunkenBorder(dc, client);
}

void CIconSelector::RedrawNow() {
  WindowDc dc(hwnd());
  if (dc) DrawStrip(dc.get());
}

LRESULT CIconSelector::OnCreate() {
  // The 10 by 10 size is provisional until OnSize places the bar. If the bar cannot be made the
  // strip still works without scrolling, with ScrollPosition giving 0.
  m_wndScrollBar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0,
                                   10, 10, hwnd(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)),
                                   Instance(), nullptr);
  if (m_wndScrollBar != nullptr) {
    SetScrollPos(m_wndScrollBar, SB_CTL, 0, FALSE);
    SetScrollRange(m_wndScrollBar, SB_CTL, 0, GetCount(), FALSE);
  }
  return 0;
}

void CIconSelector::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const StripMetrics metrics = Metrics();
  // The leading :: is needed because the member VisibleSlots() hides the layout function of that
  // name.
  m_nVisible = ::VisibleSlots(width, metrics);
  if (m_wndScrollBar == nullptr) return;
  // The bar's bottom edge comes to height - 1, which leaves the last row to the light border line.
  MoveWindow(m_wndScrollBar, kBandOrigin, kBandOrigin + metrics.BandHeight(), width - kBorder,
             height - metrics.BandHeight() - kBorder, TRUE);
  UpdateScrollBar();
}

void CIconSelector::OnPaint() {
  PaintDc dc(hwnd());
  DrawStrip(dc.get());
}

void CIconSelector::OnHScroll(WORD request, int thumb, HWND bar) {
  if (bar == nullptr || bar != m_wndScrollBar) return;
  int minimum = 0;
  int maximum = 0;
  GetScrollRange(bar, SB_CTL, &minimum, &maximum);
  const int current = ScrollPosition();
  const std::optional<int> wanted =
      ScrollRequestPosition(RequestOf(request), current, thumb, m_nVisible, minimum, maximum);
  if (wanted && *wanted != current) {
    // The new position must be set before the redraw, because DrawStrip reads it from the bar.
    SetScrollPos(bar, SB_CTL, *wanted, TRUE);
    RedrawNow();
  }
}

void CIconSelector::OnLButtonUp(int x, int y) {
  const StripMetrics metrics = Metrics();
  if (y >= metrics.BandHeight()) return;
  const std::optional<int> picked =
      ClickedImage(x, y, ScrollPosition(), m_nVisible, GetCount(), metrics);
  if (picked && *picked != m_nCurSel) {
    m_nCurSel = *picked;
    RedrawNow();
  }
  // Sent for each release in the band, even if the selection stays as it was. The selection is
  // updated first, so the parent can read it with GetCurSel while handling the message.
  SendMessageW(GetParent(hwnd()), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd())), kClicked),
               reinterpret_cast<LPARAM>(hwnd()));
}

LRESULT CIconSelector::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // A result of -1 stops the window's creation, so no scroll bar is made then.
      if (DefaultHandling(message, wParam, lParam) == -1) return -1;
      return OnCreate();
    case WM_SIZE: {
      const LRESULT result = DefaultHandling(message, wParam, lParam);
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_PAINT: OnPaint(); return 0;
    case WM_HSCROLL: {
      const WORD request = LOWORD(wParam);
      if (RequestOf(request) == StripScrollRequest::Other) return 0;
      OnHScroll(request, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;
    }
    case WM_LBUTTONUP: OnLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
    case WM_DESTROY:
      RemoveAll();
      // The system destroys the child bar after this message, so its handle is dropped before it
      // goes stale.
      m_wndScrollBar = nullptr;
      break;
    default: break;
  }
  return DefaultHandling(message, wParam, lParam);
}
