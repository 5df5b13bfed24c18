/*
 * Integer arithmetic that turns sizes written for 96 DPI into sizes for a given display and picks
 * the drawn bitmap to go with them. Every DPI passes through UsableDpi, so zero or negative input
 * behaves as 96.
 */
#include "geometry/DpiScale.h"

#include <limits>

int UsableDpi(int dpi) {
  return dpi > 0 ? dpi : kBaseDpi;
}

int32_t ScaleToDpi(int32_t value, int dpi) {
  // The product is formed in 64 bits so that the range checks below see the true value before it
  // is narrowed.
  const int64_t product = int64_t{value} * UsableDpi(dpi);
  const int64_t half = kBaseDpi / 2;
  // Integer division truncates toward zero, so negatives are rounded as positives and negated
  // back: -15 at 144 gives -((2160 + 48) / 96) = -23.
  const int64_t scaled =
      product >= 0 ? (product + half) / kBaseDpi : -((-product + half) / kBaseDpi);
  if (scaled > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (scaled < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

Rect ScaleRectToDpi(const Rect& rect, int dpi) {
  return Rect{ScaleToDpi(rect.left, dpi), ScaleToDpi(rect.top, dpi), ScaleToDpi(rect.right, dpi),
              ScaleToDpi(rect.bottom, dpi)};
}

int ArtDpiFor(int dpi) {
  // Midpoints between the art sizes: 120 between 96 and 144, 168 between 144 and 192.
  const int usable = UsableDpi(dpi);
  if (usable < 120) return 96;
  if (usable < 168) return 144;
  return 192;
}

ArtChoice PickArt(const ScaledArt& art, int dpi) {
  const int artDpi = ArtDpiFor(dpi);
  const int id = artDpi == 96 ? art.id96 : artDpi == 144 ? art.id144 : art.id192;
  // The generator rounds the scaled cells as ScaleToDpi does.
  return ArtChoice{id, ScaleToDpi(art.cellWidth, artDpi), ScaleToDpi(art.cellHeight, artDpi)};
}

ArtChoice PickArtWithin(const ScaledArt& art, int dpi, int maxWidth, int maxHeight) {
  // Steps down by 48, from 192 to 144, and ends at 96, which is returned even when it exceeds the
  // limits.
  for (int artDpi = ArtDpiFor(dpi); artDpi > kBaseDpi; artDpi -= kBaseDpi / 2) {
    const ArtChoice choice = PickArt(art, artDpi);
    if (choice.cellWidth <= maxWidth && choice.cellHeight <= maxHeight) return choice;
  }
  return PickArt(art, kBaseDpi);
}
