/*
 * Paints marks into the pixels of a picture block: solid or pixelated redactions, spotlights that
 * dim everything outside their regions, frames, and numbered badges. DrawMarks first makes sure
 * the block stores blue, green and red as the first three bytes of a pixel, converting it to 24
 * bits if not, then wraps it in a Canvas that the drawing functions share. Marks are painted kind
 * by kind, not in list order, and badges come last. Rectangles may reach outside the picture, as
 * each function clips to the canvas before it touches a pixel.
 */
#include "marks/MarkDrawing.h"

#include <algorithm>
#include <limits>

#include "image/ChannelMasks.h"
#include "image/ColorConvert.h"
#include "marks/MarkFont.h"
#include "marks/MarkRaster.h"

namespace {

// The pixels of a checked 24- or 32-bit block, addressed from the top line.
class Canvas {
 public:
  // Keeps a pointer into the block but a copy of the layout, so the block must outlive the canvas
  // and must not be replaced while it is in use.
  Canvas(uint8_t* block, const DibLayout& layout)
      : pixels_(block + layout.pixelOffset),
        layout_(layout),
        pixelBytes_(static_cast<size_t>(layout.bitCount / 8)) {}

  int32_t Width() const { return layout_.width; }
  int32_t Height() const { return static_cast<int32_t>(layout_.height); }
  size_t PixelBytes() const { return pixelBytes_; }
  Rect Bounds() const { return Rect{0, 0, Width(), Height()}; }
  // MemoryRowOf maps the line counted from the top to its row in memory, so callers need not know
  // whether the block is bottom-up. The line is not checked here; callers clip first.
  uint8_t* Line(int32_t y) {
    return pixels_ + layout_.MemoryRowOf(static_cast<uint32_t>(y)) * layout_.rowBytes;
  }
  uint8_t* At(int32_t x, int32_t y) { return Line(y) + static_cast<size_t>(x) * pixelBytes_; }

 private:
  uint8_t* pixels_;
  DibLayout layout_;
  size_t pixelBytes_;
};

// Writes three bytes, so the fourth byte of a 32-bit pixel stays as it was.
void Put(uint8_t* p, MarkColor c) {
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

void Blend(uint8_t* p, MarkColor c, int32_t coverage) {
  if (coverage <= 0) return;
  p[0] = BlendChannel(p[0], c.blue, coverage);
  p[1] = BlendChannel(p[1], c.green, coverage);
  p[2] = BlendChannel(p[2], c.red, coverage);
}

void FillRect(Canvas& canvas, const Rect& rect, MarkColor color) {
  const Rect r = IntersectRects(NormalizeRect(rect), canvas.Bounds());
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* p = canvas.At(r.left, y);
    for (int32_t x = r.left; x < r.right; ++x, p += canvas.PixelBytes()) Put(p, color);
  }
}

// Coordinates are computed in 64 bits and brought back here: a value beyond the 32-bit range stops
// at its end instead of wrapping round to the other side of the picture.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

Rect Inflate(const Rect& r, int64_t by) {
  return Rect{Saturate(r.left - by), Saturate(r.top - by), Saturate(r.right + by),
              Saturate(r.bottom + by)};
}

// The ring lies outside the target, `gap` pixels away. For a target from 10 to 20 with gap 2 and
// width 3, inner runs from 8 to 22 and outer from 5 to 25. The top and bottom strips take the full
// outer width and the side strips only the inner height, so the corners are painted once.
void DrawFrame(Canvas& canvas, const Mark& mark) {
  for (const MarkTarget& target : mark.targets) {
    const Rect rect = NormalizeRect(target.rect);
    if (rect.IsEmpty()) continue;
    const Rect inner = Inflate(rect, mark.gap);
    const Rect outer = Inflate(rect, int64_t{mark.gap} + mark.width);
    FillRect(canvas, Rect{outer.left, outer.top, outer.right, inner.top}, mark.color);
    FillRect(canvas, Rect{outer.left, inner.bottom, outer.right, outer.bottom}, mark.color);
    FillRect(canvas, Rect{outer.left, inner.top, inner.left, inner.bottom}, mark.color);
    FillRect(canvas, Rect{inner.right, inner.top, outer.right, inner.bottom}, mark.color);
  }
}

// Expects a normalized rectangle and a block size above zero, since the size is a divisor.
void Pixelate(Canvas& canvas, const Rect& rect, int32_t block) {
  // Blocks start at the rectangle's own corner, so they follow the control, not the picture.
  const Rect visible = IntersectRects(rect, canvas.Bounds());
  if (visible.IsEmpty()) return;
  const int64_t size = block;
  // The last block start at or before the visible edge, still on the rectangle's own grid. With a
  // left edge of -10, blocks of 8 and visible pixels from 0, this gives -10 + 10 / 8 * 8 = -2, so
  // the first block shows as 0 to 6.
  const int64_t firstY = rect.top + (visible.top - int64_t{rect.top}) / size * size;
  const int64_t firstX = rect.left + (visible.left - int64_t{rect.left}) / size * size;
  const size_t bytes = canvas.PixelBytes();
  for (int64_t by = firstY; by < visible.bottom; by += size) {
    const int32_t top = static_cast<int32_t>(std::max<int64_t>(by, visible.top));
    const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(by + size, visible.bottom));
    for (int64_t bx = firstX; bx < visible.right; bx += size) {
      const int32_t left = static_cast<int32_t>(std::max<int64_t>(bx, visible.left));
      const int32_t right = static_cast<int32_t>(std::min<int64_t>(bx + size, visible.right));
      uint64_t sum[3] = {0, 0, 0};
      for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* p = canvas.At(left, y);
        for (int32_t x = left; x < right; ++x, p += bytes) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      // Not zero: the first block reaches past the visible edge and later ones start before its
      // end, so each clipped block holds at least one pixel.
      const uint64_t count = uint64_t(right - left) * uint64_t(bottom - top);
      // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4. The sums are in
      // memory order, blue first, while MarkColor starts with red. Only the visible pixels count
      // towards the mean.
      const MarkColor mean{static_cast<uint8_t>((sum[2] + count / 2) / count),
                           static_cast<uint8_t>((sum[1] + count / 2) / count),
                           static_cast<uint8_t>((sum[0] + count / 2) / count)};
      FillRect(canvas, Rect{left, top, right, bottom}, mean);
    }
  }
}

void DrawRedact(Canvas& canvas, const Mark& mark) {
  for (const MarkTarget& target : mark.targets) {
    const Rect rect = NormalizeRect(target.rect);
    if (rect.IsEmpty()) continue;
    if (mark.style == RedactStyle::kFill) {
      FillRect(canvas, rect, mark.color);
    } else {
      Pixelate(canvas, rect, mark.block);
    }
  }
}

// Dims the pixels [from, to) of one line.
void DimRun(uint8_t* p, int32_t count, size_t bytes, const uint8_t* dim, bool grey) {
  // The plain mean of the three channels is at most 765 / 3 = 255, so it fits the table; (30, 60,
  // 90) becomes dim[60] in all three.
  if (grey) {
    for (int32_t i = 0; i < count; ++i, p += bytes) {
      const uint8_t g = dim[(unsigned{p[0]} + p[1] + p[2]) / 3];
      p[0] = g;
      p[1] = g;
      p[2] = g;
    }
  } else if (bytes == 3) {
    // 24-bit pixels follow each other without a gap, so the run can be treated as plain bytes;
    // with 32 bits the fourth byte has to be stepped over.
    for (size_t i = 0; i < size_t(count) * 3; ++i) p[i] = dim[p[i]];
  } else {
    for (int32_t i = 0; i < count; ++i, p += bytes) {
      p[0] = dim[p[0]];
      p[1] = dim[p[1]];
      p[2] = dim[p[2]];
    }
  }
}

void DrawSpotlight(Canvas& canvas, const Mark& mark) {
  uint8_t dim[256];
  const int32_t keep = ((100 - mark.dim) * kFullCoverage + 50) / 100;
  // Each possible channel value is blended with black once, so a pixel costs table lookups instead
  // of a blend per channel.
  for (int v = 0; v < 256; ++v) dim[v] = BlendChannel(0, static_cast<uint8_t>(v), keep);
  std::vector<Rect> regions;
  for (const MarkTarget& target : mark.targets) {
    const Rect r = IntersectRects(NormalizeRect(target.rect), canvas.Bounds());
    if (!r.IsEmpty()) regions.push_back(r);
  }
  // Sorting by left edge lets a single pass over the regions merge overlaps on each line.
  std::sort(regions.begin(), regions.end(),
            [](const Rect& a, const Rect& b) { return a.left < b.left; });
  // The regions are one light: a line is dimmed between the merged runs they cover on it.
  const size_t bytes = canvas.PixelBytes();
  for (int32_t y = 0; y < canvas.Height(); ++y) {
    uint8_t* line = canvas.Line(y);
    int32_t x = 0;
    for (const Rect& r : regions) {
      if (y < r.top || y >= r.bottom || r.right <= x) continue;
      if (r.left > x) DimRun(line + size_t(x) * bytes, r.left - x, bytes, dim, mark.grey);
      x = r.right;
    }
    if (x < canvas.Width()) {
      DimRun(line + size_t(x) * bytes, canvas.Width() - x, bytes, dim, mark.grey);
    }
  }
}

void DrawBadge(Canvas& canvas, const Badge& badge, const Mark& mark) {
  const Rect visible = IntersectRects(badge.place, canvas.Bounds());
  if (!badge.shown || visible.IsEmpty()) return;
  // A rim of one eleventh of the height, but at least one and a half pixels: height 33 gives 3,
  // height 11 gives 1.5.
  const int64_t rim = std::max<int64_t>(kFixedOne * 3 / 2, badge.height * kFixedOne / 11);
  const Stadium outer = StadiumInBox(badge.place, 0);
  const Stadium inner = StadiumInBox(badge.place, rim);
  for (int32_t y = visible.top; y < visible.bottom; ++y) {
    uint8_t* p = canvas.At(visible.left, y);
    for (int32_t x = visible.left; x < visible.right; ++x, p += canvas.PixelBytes()) {
      // The outer shape is laid down in the ring colour and the inner one over it, so the ring is
      // what stays visible between them. Partial coverage softens both edges.
      Blend(p, mark.ringColor, StadiumCoverage(outer, x, y));
      Blend(p, mark.color, StadiumCoverage(inner, x, y));
    }
  }
  // The label on whole pixels, so that its cells stay sharp.
  const int32_t cell = BadgeCellSize(badge.height);
  const int64_t glyphs = int64_t(badge.label.size());
  // Spacing goes between glyphs only, hence one taken off at the end; with it the label would sit
  // left of the centre.
  const int64_t textWidth = (glyphs * (kGlyphColumns + kGlyphSpacing) - kGlyphSpacing) * cell;
  const int64_t textHeight = int64_t{kGlyphRows} * cell;
  const int64_t originX = badge.place.left + (badge.place.Width() - textWidth) / 2;
  const int64_t originY = badge.place.top + (badge.place.Height() - textHeight) / 2;
  for (int64_t g = 0; g < glyphs; ++g) {
    const uint8_t* rows = MarkGlyph(badge.label[size_t(g)]);
    // A character without a glyph leaves its place blank, because the positions come from the
    // index g.
    if (rows == nullptr) continue;
    const int64_t left = originX + g * (kGlyphColumns + kGlyphSpacing) * cell;
    for (int32_t row = 0; row < kGlyphRows; ++row) {
      for (int32_t column = 0; column < kGlyphColumns; ++column) {
        // The leftmost column is the highest of the kGlyphColumns bits in a row.
        if ((rows[row] >> (kGlyphColumns - 1 - column) & 1) == 0) continue;
        const int64_t x = left + int64_t{column} * cell;
        const int64_t y = originY + int64_t{row} * cell;
        FillRect(canvas, Rect{Saturate(x), Saturate(y), Saturate(x + cell), Saturate(y + cell)},
                 mark.textColor);
      }
    }
  }
}

// Uncompressed 32-bit pixels are blue, green, red by definition; otherwise the masks must describe
// that same byte order, or Put and Blend would write into the wrong channels.
bool HasMasks888(const PackedDib& block, const DibLayout& layout) {
  if (layout.compression == kBiRgb) return true;
  const ChannelMasks masks = DibChannelMasksOf(block.data(), layout);
  return masks.redMask == 0xFF0000u && masks.greenMask == 0xFF00u && masks.blueMask == 0xFFu;
}

}  // namespace

bool MarksDrawInPlace(const PackedDib& block) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  if (layout.bitCount == 24) return true;
  return layout.bitCount == 32 && HasMasks888(block, layout);
}

bool DrawMarks(PackedDib& picture, const std::vector<Mark>& marks, const MarkLayout& layout) {
  DibLayout dib;
  if (!DibLayoutOf(picture, dib)) return false;
  bool any = false;
  // With no valid mark that has a target, the picture is returned untouched and is not converted
  // for nothing.
  for (const Mark& mark : marks) any = any || (CheckMark(mark) && !mark.targets.empty());
  if (!any) return true;
  if (!MarksDrawInPlace(picture)) {
    // Converted into a block of its own, so a failure leaves the caller's picture as it was.
    PackedDib wide;
    if (!DibTo24Bits(picture, wide, nullptr)) return false;
    picture = std::move(wide);
    // The new block has its own pixel offset, row size and depth, so the layout has to be read
    // again before the canvas is made.
    if (!DibLayoutOf(picture, dib)) return false;
  }
  Canvas canvas(picture.data(), dib);
  // Redactions go first, so pixelation averages the picture itself and not the colour of a frame;
  // frames follow the spotlights and so are not dimmed by them.
  for (MarkKind kind : {MarkKind::kRedact, MarkKind::kSpotlight, MarkKind::kFrame}) {
    for (const Mark& mark : marks) {
      if (mark.kind != kind || !CheckMark(mark)) continue;
      switch (kind) {
        case MarkKind::kRedact: DrawRedact(canvas, mark); break;
        case MarkKind::kSpotlight: DrawSpotlight(canvas, mark); break;
        case MarkKind::kFrame: DrawFrame(canvas, mark); break;
        case MarkKind::kNumber: break;
      }
    }
  }
  for (const Badge& badge : layout.badges) {
    // The layout comes in separately from the marks, so the index is checked before it is used.
    if (badge.mark < marks.size() && marks[badge.mark].kind == MarkKind::kNumber) {
      DrawBadge(canvas, badge, marks[badge.mark]);
    }
  }
  return true;
}

bool DrawMarks(PackedDib& picture, const std::vector<Mark>& marks, int32_t numberStart) {
  DibLayout dib;
  if (!DibLayoutOf(picture, dib)) return false;
  MarkLayout layout;
  // The layout is worked out before a pixel is changed, so a failure here leaves the picture as it
  // was.
  if (!LayOutMarks(marks, dib.width, static_cast<int32_t>(dib.height), numberStart, layout)) {
    return false;
  }
  return DrawMarks(picture, marks, layout);
}
