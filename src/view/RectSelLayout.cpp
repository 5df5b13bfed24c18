/*
 * Turns counts of cells into client pixels by multiplying them by the one scaled cell size. Edges
 * worked out by different methods therefore meet exactly at any DPI, with no rounding gaps.
 */
#include "view/RectSelLayout.h"

#include "geometry/DpiScale.h"

namespace {

constexpr int kCellAt96Dpi = 8;
constexpr int kCellsPerBlock = 4;
constexpr int kBlockStride = 6;  // a block, then the button arm of two cells
constexpr int kOutlineCell = 2;  // the outline's cell boundary inside each block

}  // namespace

Rect RectSelLayout::InPixels(const Rect& cells) const {
  return Rect{cells.left * cell, cells.top * cell, cells.right * cell, cells.bottom * cell};
}

// The remainder picks the block's column and the quotient its row: with a cell of 8, block 3 is
// column 1, row 1 and starts at (48, 48).
Point RectSelLayout::BlockOrigin(int block) const {
  return Point{(block % 2) * kBlockStride * cell, (block / 2) * kBlockStride * cell};
}

Rect RectSelLayout::CellRect(int block, int row, int column) const {
  const Point origin = BlockOrigin(block);
  return Rect{origin.x + column * cell, origin.y + row * cell, origin.x + (column + 1) * cell,
              origin.y + (row + 1) * cell};
}

Rect RectSelLayout::InsideOutline() const {
  const int near = kOutlineCell * cell;
  // The far edge lies two cells into block 3: (6 + 2) * 8 = 64.
  const int far = (kBlockStride + kOutlineCell) * cell;
  return Rect{near, near, far, far};
}

Rect RectSelLayout::OutsideOutline() const {
  const Rect inside = InsideOutline();
  return Rect{inside.left - 1, inside.top - 1, inside.right + 1, inside.bottom + 1};
}

RectSelLayout RectSelLayoutForDpi(int dpi) {
  static_assert(kCellsPerBlock + 2 == kBlockStride);
  return RectSelLayout{ScaleToDpi(kCellAt96Dpi, dpi)};
}
