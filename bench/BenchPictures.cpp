/*
 * Paints two synthetic pictures pixel by pixel into a 24-bit memory block, with a coordinate hash
 * in place of a random generator, so that a given size yields the same picture on every run. Both
 * makers create a Canvas, check ok() before drawing, and hand the block over with Take() as the
 * last step. The screenshot is painted back to front, later fills covering earlier ones. The
 * photo, and the small one inside the screenshot, come from layered noise evaluated at each
 * pixel's position.
 */
#include "BenchPictures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgb = std::array<int, 3>;

// Mixes a position and a seed into 32 bits by wrapping unsigned arithmetic. It keeps no state, so
// pixels can be computed in any order, and another seed gives a different pattern over the same
// positions.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

class Canvas {
 public:
  // A failed allocation leaves the block empty, which is what ok() reports; drawing relies on the
  // layout filled in here.
  Canvas(int32_t width, int32_t height) {
    DibHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = 24;
    h.xPelsPerMeter = h.yPelsPerMeter = 3780;
    if (!DibAllocate(h, nullptr, dib_, layout_, true)) dib_.Reset();
  }
  bool ok() const { return !dib_.empty(); }
  int32_t width() const { return layout_.width; }
  int32_t height() const { return static_cast<int32_t>(layout_.height); }

  // Pixels outside the picture are dropped, so shapes may overhang its edges. Channels are clamped
  // here because callers pass values beyond 0..255, such as white ink plus 90 in a glyph's fringe.
  // Bytes are stored blue, green, red, and MemoryRowOf turns a row counted from the top into its
  // place in memory.
  void Put(int32_t x, int32_t y, const Rgb& c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = dib_.data() + layout_.pixelOffset +
                 layout_.MemoryRowOf(static_cast<uint32_t>(y)) * layout_.rowBytes + 3 * size_t(x);
    p[0] = static_cast<uint8_t>(std::clamp(c[2], 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(c[1], 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(c[0], 0, 255));
  }
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rgb& c) {
    for (int32_t y = std::max(0, y0); y < std::min(height(), y1); ++y) {
      for (int32_t x = std::max(0, x0); x < std::min(width(), x1); ++x) Put(x, y, c);
    }
  }
  // Moves the block out, so nothing may be drawn on the canvas afterwards.
  PackedDib Take() { return std::move(dib_); }

 private:
  PackedDib dib_;
  DibLayout layout_;
};

// t = 0 gives a and t = of gives b; of must not be 0. Division truncates: from 255 to 90 at 1 of 3
// is 255 - 165 / 3 = 200.
Rgb Mix(const Rgb& a, const Rgb& b, int t, int of) {
  return {a[0] + (b[0] - a[0]) * t / of, a[1] + (b[1] - a[1]) * t / of,
          a[2] + (b[2] - a[2]) * t / of};
}

// Smooth value noise in 0..1 with cells of `cell` pixels.
double ValueNoise(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
  // x and y must not be negative, or the remainders below would give negative fractions.
  const int32_t cx = x / cell, cy = y / cell;
  const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
  const auto corner = [&](int32_t i, int32_t j) {
    return (Hash(uint32_t(cx + i), uint32_t(cy + j), seed) & 0xFFFF) / 65535.0;
  };
  // This easing curve is flat at 0 and 1, so the slope does not jump at cell borders. Neighbouring
  // cells hash the same shared corners, which keeps the values continuous too.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
  const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
  return top + (bottom - top) * sy;
}

// The three weights add up to 1, so l runs from 20 to 235. Warmth pushes red and blue in opposite
// directions, while the grain of -2 to 2 is shared by all channels and changes brightness only.
// Red can reach 235 + 35 + 2 = 272, which Put clamps.
Rgb PhotoColour(int32_t x, int32_t y) {
  const double light = 0.55 * ValueNoise(x, y, 384, 1) + 0.3 * ValueNoise(x, y, 96, 2) +
                       0.15 * ValueNoise(x, y, 24, 3);
  const double warm = ValueNoise(x, y, 512, 4) - 0.5;
  const double green = ValueNoise(x, y, 200, 5) - 0.5;
  const int grain = int(Hash(uint32_t(x), uint32_t(y), 6) % 5) - 2;
  const double l = 20 + 215 * light;
  return {int(l + 70 * warm) + grain, int(l + 50 * green) + grain, int(l - 60 * warm) + grain};
}

// An anti-aliased text glyph: a few strokes in a cell of 7 x 13 pixels, edge pixels blended.
void Glyph(Canvas& c, int32_t x0, int32_t y0, uint32_t seed, const Rgb& ink, const Rgb& paper) {
  // The low five bits each switch on one stroke: 9 (binary 01001) draws the left upright and the
  // middle bar. When all five are clear, a small block is drawn so that no glyph is blank.
  const uint32_t h = Hash(seed, 17, 9);
  const auto stroke = [&](int32_t x, int32_t y, int32_t w, int32_t hgt) {
    c.Fill(x0 + x, y0 + y, x0 + x + w, y0 + y + hgt, ink);
    // Soft edges either side, as font smoothing leaves them, with a coloured fringe.
    for (int32_t j = y; j < y + hgt; ++j) {
      c.Put(x0 + x - 1, y0 + j, Mix(paper, Rgb{ink[0], ink[1] + 40, ink[2] + 90}, 1, 3));
      c.Put(x0 + x + w, y0 + j, Mix(paper, Rgb{ink[0] + 90, ink[1] + 30, ink[2]}, 2, 3));
    }
  };
  if (h & 1) stroke(1, 2, 1, 9);
  if (h & 2) stroke(4, 2, 1, 9);
  if (h & 4) stroke(1, 2, 4, 1);
  if (h & 8) stroke(1, 6, 4, 1);
  if (h & 16) stroke(1, 10, 4, 1);
  if ((h & 31) == 0) stroke(2, 4, 2, 5);
}

void Window(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t seed) {
  const Rgb frame{100, 100, 100}, white{255, 255, 255}, face{240, 240, 240};
  const Rgb shadow{160, 160, 160}, ink{0, 0, 0};
  // The whole rectangle is filled first; the later fills stay one pixel inside it, and what
  // remains visible is the frame.
  c.Fill(x0, y0, x1, y1, frame);
  // Title bar: a horizontal gradient with white caption text.
  for (int32_t x = x0 + 1; x < x1 - 1; ++x) {
    const Rgb t = Mix(Rgb{0, 84, 166}, Rgb{58, 150, 221}, x - x0, std::max(1, x1 - x0));
    c.Fill(x, y0 + 1, x + 1, y0 + 31, t);
  }
  for (int32_t i = 0; i < 24; ++i)
    Glyph(c, x0 + 12 + 8 * i, y0 + 9, seed + uint32_t(i), white, Rgb{20, 110, 190});
  // Menu bar and toolbar with bevelled buttons.
  c.Fill(x0 + 1, y0 + 31, x1 - 1, y0 + 81, face);
  for (int32_t i = 0; i < 10; ++i)
    Glyph(c, x0 + 10 + 40 * i, y0 + 35, seed * 7 + uint32_t(i), ink, face);
  // The last button ends at x0 + 8 + 30 * 15 + 26 = x0 + 484 whatever x1 is, so a narrower window
  // would have its toolbar drawn past its right edge.
  for (int32_t b = 0; b < 16; ++b) {
    const int32_t bx = x0 + 8 + 30 * b, by = y0 + 52;
    c.Fill(bx, by, bx + 26, by + 1, white);
    c.Fill(bx, by, bx + 1, by + 26, white);
    // Drawn after the white edges, so the shared corners take the shadow colour.
    c.Fill(bx, by + 25, bx + 26, by + 26, shadow);
    c.Fill(bx + 25, by, bx + 26, by + 26, shadow);
    const Rgb icon{int(Hash(uint32_t(b), 1, seed) % 256), int(Hash(uint32_t(b), 2, seed) % 256),
                   int(Hash(uint32_t(b), 3, seed) % 256)};
    c.Fill(bx + 6, by + 6, bx + 20, by + 20, icon);
  }
  // Client area: white, with a list of text lines and icons down the left third.
  c.Fill(x0 + 1, y0 + 81, x1 - 1, y1 - 1, white);
  const int32_t listRight = x0 + (x1 - x0) / 3;
  c.Fill(listRight, y0 + 81, listRight + 1, y1 - 1, shadow);
  for (int32_t y = y0 + 90, line = 0; y + 16 < y1; y += 20, ++line) {
    if (line % 2 == 1) c.Fill(x0 + 1, y - 2, listRight, y + 16, Rgb{245, 248, 252});
    c.Fill(x0 + 6, y, x0 + 22, y + 16, Rgb{230, 180, 60});
    for (int32_t i = 0; x0 + 30 + 8 * i < listRight - 8 && i < 30; ++i) {
      // A line holds at most 30 glyphs, so steps of 40 keep the seeds of different lines apart.
      // The paper colour must match the stripe, or the blended edges would show as a halo.
      Glyph(c, x0 + 30 + 8 * i, y + 2, seed * 31 + uint32_t(line * 40 + i), ink,
            line % 2 ? Rgb{245, 248, 252} : white);
    }
  }
  // Body text in the rest.
  for (int32_t y = y0 + 100, line = 0; y + 14 < y1 - 10; y += 18, ++line) {
    for (int32_t x = listRight + 20, i = 0; x + 8 < x1 - 20; x += 8, ++i) {
      if (Hash(uint32_t(i), uint32_t(line), seed) % 7 == 0) continue;  // spaces
      Glyph(c, x, y, seed * 131 + uint32_t(line * 1000 + i), ink, white);
    }
  }
}

}  // namespace

PackedDib MakeScreenshotPicture(int32_t width, int32_t height) {
  Canvas c(width, height);
  if (!c.ok()) return {};
  c.Fill(0, 0, width, height, Rgb{0, 120, 215});  // desktop
  Window(c, width / 20, height / 20, width * 11 / 20, height * 19 / 20, 1);
  Window(c, width * 12 / 20, height / 10, width * 19 / 20, height * 6 / 10, 2);
  // A colour gradient panel and a small photo inside the second window's area below it.
  const int32_t gx0 = width * 12 / 20, gy0 = height * 13 / 20, gx1 = width * 15 / 20;
  const int32_t gy1 = height * 19 / 20;
  for (int32_t y = gy0; y < gy1; ++y) {
    for (int32_t x = gx0; x < gx1; ++x) {
      // The end columns are exclusive, so a panel 576 wide runs from 0 to 255 * 575 / 576 = 254 in
      // red.
      c.Put(x, y,
            Rgb{255 * (x - gx0) / std::max(1, gx1 - gx0), 255 * (y - gy0) / std::max(1, gy1 - gy0),
                128});
    }
  }
  for (int32_t y = gy0; y < gy1; ++y) {
    for (int32_t x = gx1 + 10; x < width * 19 / 20; ++x) c.Put(x, y, PhotoColour(x, y));
  }
  return c.Take();
}

PackedDib MakePhotoPicture(int32_t width, int32_t height) {
  Canvas c(width, height);
  if (!c.ok()) return {};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) c.Put(x, y, PhotoColour(x, y));
  }
  return c.Take();
}
