/*
 * Draws an owner-drawn button's face, image and edges into a memory bitmap, then copies the result
 * to the item's DC. SetImageList stores the image and its size, which DrawItem uses to centre it.
 * The pressed state comes from the item at each drawing, so none is kept here. When the window is
 * destroyed the list is forgotten, and the object can be attached to a new button.
 */
#include "view/ImageButton.h"

#include "ui/DeviceContext.h"
#include "ui/Handles.h"

namespace {

// The platform draws a line up to, not including, its last point; the edges below rely on it.
void DrawEdgeLine(HDC dc, HGDIOBJ pen, POINT from, POINT corner, POINT to) {
  SelectGuard use(dc, pen);
  const POINT points[3] = {from, corner, to};
  Polyline(dc, points, 3);
}

}  // namespace

void CImageButton::SetImageList(HIMAGELIST list, int index) {
  m_pImageList = list;
  m_nImage = index;
  IMAGEINFO info{};
  if (list != nullptr && ImageList_GetImageInfo(list, index, &info)) {
    m_cxImage = info.rcImage.right - info.rcImage.left;
    m_cyImage = info.rcImage.bottom - info.rcImage.top;
  } else {
    m_cxImage = 0;
    m_cyImage = 0;
  }
  if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, TRUE);
}

void CImageButton::DrawItem(const DRAWITEMSTRUCT& item) {
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  if (item.hDC == nullptr || width <= 0 || height <= 0) return;

  GdiPen highlight(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
  GdiPen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
  MemoryDc memory(CreateCompatibleDC(item.hDC));
  // Made from the item's DC, because a new memory DC holds a monochrome bitmap and would give a
  // canvas without colours.
  GdiBitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
  if (!highlight || !shadow || !memory || !canvas) return;
  SelectGuard useCanvas(memory.get(), canvas.get());
  if (!useCanvas.ok()) return;
  HDC dc = memory.get();

  // Everything is drawn in the canvas, whose origin is the item's top-left corner.
  const RECT r{0, 0, width, height};
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const int shift = pressed ? 1 : 0;

  // FillRect leaves out the right and bottom edges: at 16 x 16 the raised face covers pixels 1 to
  // 13 and the pressed one 2 to 14, both ways.
  const RECT face = pressed ? RECT{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1}
                            : RECT{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));

  if (m_pImageList != nullptr) {
    // For a 13-pixel image on a 31-pixel-wide button this gives 9, or 10 when pressed.
    const int x = (width - m_cxImage) / 2 + r.left + shift;
    const int y = (height - m_cyImage) / 2 + r.top + shift;
    ImageList_Draw(m_pImageList, m_nImage, dc, x, y, ILD_NORMAL);
  }

  HGDIOBJ black = GetStockObject(BLACK_PEN);
  if (pressed) {
    // Must come before the shadow line, which paints over its two ends, the bottom-left and
    // top-right corners.
    DrawEdgeLine(dc, highlight.get(), {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                 {r.right - 1, r.top - 1});
    DrawEdgeLine(dc, shadow.get(), {r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top});
    DrawEdgeLine(dc, black, {r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1},
                 {r.right - 1, r.top + 1});
  } else {
    // The raised lines share no pixel: at 16 x 16 the highlight ends at (0, 14), the shadow at (1,
    // 14) and the black line at (0, 15).
    DrawEdgeLine(dc, highlight.get(), {r.right - 2, r.top}, {r.left, r.top},
                 {r.left, r.bottom - 1});
    DrawEdgeLine(dc, shadow.get(), {r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2},
                 {r.left, r.bottom - 2});
    DrawEdgeLine(dc, black, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                 {r.left - 1, r.bottom - 1});
  }

  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, dc, 0, 0, SRCCOPY);
}

void CImageButton::OnSubclassed() {
  const ULONG_PTR style = GetClassLongPtrW(hwnd(), GCL_STYLE);
  if ((style & CS_DBLCLKS) != 0) {
    // Without this bit the second press arrives as WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
    SetClassLongPtrW(hwnd(), GCL_STYLE, static_cast<LONG_PTR>(style & ~ULONG_PTR{CS_DBLCLKS}));
  }
}

LRESULT CImageButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultHandling(message, wParam, lParam);
  if (message == WM_DESTROY) {
    // The list belongs to the dialog, which destroys it with its window.
    m_pImageList = nullptr;
    // The stored image size may stay, since DrawItem reads it only while there is a list.
    m_nImage = 0;
  }
  return result;
}
