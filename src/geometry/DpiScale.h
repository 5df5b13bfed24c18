#pragma once
// Pixel sizes of the interface at another display DPI. The program's own sizes (bars, cells,
// button places, gaps) are written for 96 DPI; each is scaled to the DPI of the window it is
// drawn in. Pictures, control rectangles and pointer positions are never scaled: they stay in
// physical screen pixels at every DPI.

#include <cstdint>

#include "geometry/Rect.h"

// The DPI the program's pixel sizes are written for (100 %).
constexpr int kBaseDpi = 96;

// The DPI a scaling uses: `dpi` itself, or kBaseDpi when the platform reported nothing usable
// (zero or negative).
int UsableDpi(int dpi);

// value × dpi ÷ 96, rounded to the nearest integer with halves away from zero, so that a size
// and its negative scale alike; saturates at the int32 range instead of overflowing.
int32_t ScaleToDpi(int32_t value, int dpi);

// Each edge scaled on its own: rectangles that touch at 96 DPI still touch after scaling.
Rect ScaleRectToDpi(const Rect& rect, int dpi);

// The DPI of the drawn art that suits a display: the interface's bitmaps exist at 96, 144 and
// 192 DPI (1×, 1.5× and 2×); a display gets the nearest, ties going to the larger art.
int ArtDpiFor(int dpi);

// One bitmap strip of the interface in its three drawn sizes: resource numbers and the cell
// of one image at 96 DPI.
struct ScaledArt {
  int id96 = 0;
  int id144 = 0;
  int id192 = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};

// The strip to load for a display and the size of one image in it.
struct ArtChoice {
  int resourceId = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  friend bool operator==(const ArtChoice&, const ArtChoice&) = default;
};

ArtChoice PickArt(const ScaledArt& art, int dpi);

// Like PickArt, but never an image larger than maxWidth × maxHeight while a smaller drawing
// fits (the arrow buttons' faces are only a little larger than their arrows).
ArtChoice PickArtWithin(const ScaledArt& art, int dpi, int maxWidth, int maxHeight);
