#pragma once
// The selection-frame window's client area at a display DPI. Everything is measured in
// magnifier cells (8 pixels at 96 DPI): the client area is 10 × 10 cells, the arrow buttons
// 2 × 2 cells in a cross through the middle, the four corner blocks 4 × 4 cells between its
// arms. So buttons, cells and the outline stay on one grid at every scale, and the outline
// always runs between the second and third cell of each block.

#include "geometry/Rect.h"

struct RectSelLayout {
  int cell = 8;  // client pixels per magnified picture pixel

  int ClientSize() const { return 10 * cell; }
  // A place given in cells, in client pixels.
  Rect InPixels(const Rect& cells) const;
  // The top-left corner of block 0 to 3: the range's top-left, top-right, bottom-left and
  // bottom-right corner.
  Point BlockOrigin(int block) const;
  Rect CellRect(int block, int row, int column) const;
  // The outline as two hollow rectangles one pixel wide: black on the pixels just outside
  // the range, white on its outermost pixels.
  Rect OutsideOutline() const;
  Rect InsideOutline() const;
  // The largest arrow image a 2 × 2-cell button shows with its edges left free.
  int ArrowRoom() const { return 2 * cell - 3; }
};

RectSelLayout RectSelLayoutForDpi(int dpi);
