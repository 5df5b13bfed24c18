#include "view/RectSelDlg.h"

#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Window.h"
#include "view/SelectionLogic.h"

namespace {

// Indexes of the images in bitmap IDB_ARROWS.
enum Arrow { kArrowUp = 0, kArrowDown = 1, kArrowRight = 2, kArrowLeft = 3 };

struct ArrowButton {
  int id;
  Arrow arrow;
  RECT place;  // client rectangle
};

// In the order the buttons are bound. They form a cross through the 80 x 80 client area; the
// four squares between its arms hold the magnifier blocks.
constexpr ArrowButton kArrowButtons[8] = {
    {IDC_TOP_DOWN, kArrowDown, {32, 16, 48, 32}},
    {IDC_LEFT_LEFT, kArrowLeft, {0, 32, 16, 48}},
    {IDC_LEFT_RIGHT, kArrowRight, {16, 32, 32, 48}},
    {IDC_BOTTOM_DOWN, kArrowDown, {32, 64, 48, 80}},
    {IDC_BOTTOM_UP, kArrowUp, {32, 48, 48, 64}},
    {IDC_RIGHT_LEFT, kArrowLeft, {48, 32, 64, 48}},
    {IDC_RIGHT_RIGHT, kArrowRight, {64, 32, 80, 48}},
    {IDC_TOP_UP, kArrowUp, {32, 0, 48, 16}},
};

constexpr int kClientSize = 80;
constexpr int kArrowImageWidth = 13;
constexpr int kImageListGrowth = 4;
constexpr COLORREF kArrowMaskColour = RGB(255, 0, 255);
constexpr COLORREF kNoColoursYet = RGB(255, 255, 0);

// Top-left, top-right, bottom-left, bottom-right corner of the range; 4 x 4 cells of 8 x 8.
constexpr POINT kBlockOrigins[4] = {{0, 0}, {48, 0}, {0, 48}, {48, 48}};
constexpr int kCellsPerSide = 4;
constexpr int kCellSize = 8;

// The cells show two pixels on each side of every corner point, so the outline falls between
// the second and third cell: black on the pixels just outside the range, white on its outermost.
constexpr RECT kOutsideOutline{15, 15, 65, 65};
constexpr RECT kInsideOutline{16, 16, 64, 64};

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

  // Without the bitmap the buttons show no arrows but still work by their IDs.
  m_imlArrows.reset(ImageList_LoadImageW(Window::Instance(), MAKEINTRESOURCEW(IDB_ARROWS),
                                         kArrowImageWidth, kImageListGrowth, kArrowMaskColour,
                                         IMAGE_BITMAP, 0));
  for (size_t i = 0; i < m_btnArrows.size(); ++i) {
    m_btnArrows[i].SetImageList(m_imlArrows.get(), kArrowButtons[i].arrow);
  }

  for (const ArrowButton& button : kArrowButtons) {
    const RECT& r = button.place;
    MoveWindow(Item(button.id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  PlaceWindow();
  return TRUE;
}

// Opens at the saved corner pulled onto the work area of the picture view's monitor, sized so
// that the client area is exactly 80 x 80 whatever the frame's metrics. The size comes from the
// window rectangle, the measure MoveWindow takes: the window manager's visible frame bounds
// leave out invisible borders, and sizing by them would cut the client area short by those
// borders.
void CRectSelDlg::PlaceWindow() {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd(), &window);
  GetClientRect(hwnd(), &client);
  const int width = (window.right - window.left) - (client.right - client.left) + kClientSize;
  const int height = (window.bottom - window.top) - (client.bottom - client.top) + kClientSize;
  RECT view{};
  GetWindowRect(m_pView != nullptr ? m_pView : hwnd(), &view);
  const Point at =
      SelectionFramePosition(m_ptPosition, width, height, RectOf(view), ListMonitors());
  MoveWindow(hwnd(), at.x, at.y, width, height, TRUE);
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
    default: return Dialog::HandleMessage(message, wParam, lParam);
  }
}

void CRectSelDlg::DrawMagnifier(HDC dc) const {
  if (dc == nullptr) return;
  // Opaque text output fills a rectangle in one colour without making a brush per cell.
  const COLORREF previousBack = GetBkColor(dc);
  for (size_t block = 0; block < 4; ++block) {
    const POINT origin = kBlockOrigins[block];
    for (int row = 0; row < kCellsPerSide; ++row) {
      for (int column = 0; column < kCellsPerSide; ++column) {
        const RECT cell{origin.x + kCellSize * column, origin.y + kCellSize * row,
                        origin.x + kCellSize * (column + 1), origin.y + kCellSize * (row + 1)};
        SetBkColor(dc, m_crCorner[16 * block + static_cast<size_t>(kCellsPerSide * row + column)]);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
      }
    }
  }
  SetBkColor(dc, previousBack);

  SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
  SelectGuard pen(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, kOutsideOutline.left, kOutsideOutline.top, kOutsideOutline.right,
            kOutsideOutline.bottom);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, kInsideOutline.left, kInsideOutline.top, kInsideOutline.right,
            kInsideOutline.bottom);
}

void CRectSelDlg::OnDestroy() {
  m_imlArrows.reset();
  RECT window{};
  if (GetWindowRect(hwnd(), &window)) m_ptPosition = Point{window.left, window.top};
}
