#include "view/RectSelDlg.h"

#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/Window.h"
#include "view/SelectionLogic.h"

namespace {

// Indexes of the images in bitmap IDB_ARROWS.
enum Arrow { kArrowUp = 0, kArrowDown = 1, kArrowRight = 2, kArrowLeft = 3 };

struct ArrowButton {
  int id;
  Arrow arrow;
  Rect cells;  // client rectangle in magnifier cells (8 pixels at 96 DPI)
};

// In the order the buttons are bound. They form a cross through the 10 x 10-cell client
// area; the four squares between its arms hold the magnifier blocks.
constexpr ArrowButton kArrowButtons[8] = {
    {IDC_TOP_DOWN, kArrowDown, {4, 2, 6, 4}},    {IDC_LEFT_LEFT, kArrowLeft, {0, 4, 2, 6}},
    {IDC_LEFT_RIGHT, kArrowRight, {2, 4, 4, 6}}, {IDC_BOTTOM_DOWN, kArrowDown, {4, 8, 6, 10}},
    {IDC_BOTTOM_UP, kArrowUp, {4, 6, 6, 8}},     {IDC_RIGHT_LEFT, kArrowLeft, {6, 4, 8, 6}},
    {IDC_RIGHT_RIGHT, kArrowRight, {8, 4, 10, 6}}, {IDC_TOP_UP, kArrowUp, {4, 0, 6, 2}},
};

constexpr ScaledArt kArrowArt{IDB_ARROWS, IDB_ARROWS_150, IDB_ARROWS_200, 13, 13};
constexpr int kImageListGrowth = 4;
constexpr COLORREF kArrowMaskColour = RGB(255, 0, 255);
constexpr COLORREF kNoColoursYet = RGB(255, 255, 0);
constexpr int kCellsPerSide = 4;

bool IsArrowButton(WORD id) {
  return id >= IDC_TOP_UP && id <= IDC_RIGHT_LEFT;
}

}  // namespace

CRectSelDlg::CRectSelDlg(Point& position) : Dialog(IDD_RECTSEL), m_ptPosition(position) {
  m_crCorner.fill(kNoColoursYet);
}

CRectSelDlg::~CRectSelDlg() {
  DestroyWindow();
}

bool CRectSelDlg::Create(UINT /*templateId*/, HWND view) {
  if (HasWindow()) return true;
  m_pView = view;
  return Dialog::Create(view);
}

void CRectSelDlg::SetCornerColors(const std::array<COLORREF, 64>& colours) {
  if (!HasWindow()) return;
  m_crCorner = colours;
  WindowDc dc(hwnd());
  if (dc) DrawMagnifier(dc.get());
}

BOOL CRectSelDlg::OnInitDialog() {
  for (size_t i = 0; i < m_btnArrows.size(); ++i) {
    m_btnArrows[i].Subclass(Item(kArrowButtons[i].id));
  }

  ApplyLayout(WindowDpi(hwnd()));
  PlaceWindow();
  return TRUE;
}

void CRectSelDlg::ApplyLayout(int dpi) {
  m_layout = RectSelLayoutForDpi(dpi);
  // Without the bitmap the buttons show no arrows but still work by their IDs.
  const ArtChoice art = PickArtWithin(kArrowArt, dpi, m_layout.ArrowRoom(), m_layout.ArrowRoom());
  ImageListHandle arrows(ImageList_LoadImageW(Window::Instance(), MAKEINTRESOURCEW(art.resourceId),
                                              art.cellWidth, kImageListGrowth, kArrowMaskColour,
                                              IMAGE_BITMAP, 0));
  for (size_t i = 0; i < m_btnArrows.size(); ++i) {
    m_btnArrows[i].SetImageList(arrows.get(), kArrowButtons[i].arrow);
  }
  m_imlArrows = std::move(arrows);

  for (const ArrowButton& button : kArrowButtons) {
    const Rect r = m_layout.InPixels(button.cells);
    MoveWindow(Item(button.id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

// Opens at the saved corner pulled onto the work area of the picture view's monitor.
void CRectSelDlg::PlaceWindow() {
  const SIZE size = WindowSizeForLayout();
  RECT view{};
  GetWindowRect(m_pView != nullptr ? m_pView : hwnd(), &view);
  const Point at =
      SelectionFramePosition(m_ptPosition, size.cx, size.cy, RectOf(view), ListMonitors());
  MoveWindow(hwnd(), at.x, at.y, size.cx, size.cy, TRUE);
}

// The window size whose client area is exactly the layout's size whatever the frame's metrics.
// It comes from the window rectangle, the measure MoveWindow takes: the window manager's
// visible frame bounds leave out invisible borders, and sizing by them would cut the client
// area short by those borders.
SIZE CRectSelDlg::WindowSizeForLayout() const {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd(), &window);
  GetClientRect(hwnd(), &client);
  const int size = m_layout.ClientSize();
  return SIZE{(window.right - window.left) - (client.right - client.left) + size,
              (window.bottom - window.top) - (client.bottom - client.top) + size};
}

void CRectSelDlg::SizeToLayout(int x, int y) {
  const SIZE size = WindowSizeForLayout();
  MoveWindow(hwnd(), x, y, size.cx, size.cy, TRUE);
}

// On a monitor of another DPI the frame takes the system's suggested place first, so that
// its borders have the new monitor's metrics, then the client area is fitted to the new cells.
void CRectSelDlg::OnDpiChanged(int dpi, const RECT& suggested) {
  SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyLayout(dpi);
  SizeToLayout(suggested.left, suggested.top);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool CRectSelDlg::OnCommand(WORD id, WORD code, HWND) {
  if (!IsArrowButton(id) || code != BN_CLICKED) return false;
  // Sent, not posted: the view has moved the edge and refreshed the magnifier before the click
  // returns, so one click is always one pixel.
  if (m_pView != nullptr) SendMessageW(m_pView, UWM_RANGE_NUDGE, 0, id);
  return true;
}

INT_PTR CRectSelDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintDc dc(hwnd());
      DrawMagnifier(dc.get());
      return TRUE;
    }
    case WM_DESTROY: OnDestroy(); return FALSE;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    default: return Dialog::HandleMessage(message, wParam, lParam);
  }
}

void CRectSelDlg::DrawMagnifier(HDC dc) const {
  if (dc == nullptr) return;
  // Opaque text output fills a rectangle in one colour without making a brush per cell.
  const COLORREF previousBack = GetBkColor(dc);
  for (int block = 0; block < 4; ++block) {
    for (int row = 0; row < kCellsPerSide; ++row) {
      for (int column = 0; column < kCellsPerSide; ++column) {
        const Rect r = m_layout.CellRect(block, row, column);
        const RECT cell{r.left, r.top, r.right, r.bottom};
        SetBkColor(dc, m_crCorner[static_cast<size_t>(16 * block + kCellsPerSide * row + column)]);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
      }
    }
  }
  SetBkColor(dc, previousBack);

  SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
  SelectGuard pen(dc, GetStockObject(BLACK_PEN));
  const Rect outside = m_layout.OutsideOutline();
  Rectangle(dc, outside.left, outside.top, outside.right, outside.bottom);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  const Rect inside = m_layout.InsideOutline();
  Rectangle(dc, inside.left, inside.top, inside.right, inside.bottom);
}

void CRectSelDlg::OnDestroy() {
  m_imlArrows.reset();
  RECT window{};
  if (GetWindowRect(hwnd(), &window)) m_ptPosition = Point{window.left, window.top};
}
