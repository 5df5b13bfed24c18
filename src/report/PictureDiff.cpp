/*
 * Finds the pixels that differ between two pictures, boxes them, and paints the result.
 * ComparePictures walks the common area row by row and gathers changed pixels into 16-pixel cells;
 * connected cells become groups, and groups are merged until few boxes are left, which are then
 * sorted and named from the control map. One Cell type serves as grid cell, as the part found in
 * one row and as group, so bounds and counts are joined the same way at each stage.
 * DrawDiffPicture comes second: it needs the same two pictures and the PictureDiff made from them.
 */
#include "report/PictureDiff.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Side of the grid cells changed pixels are first gathered in.
constexpr int32_t kCell = 16;
// Grouping coarsens the grid until at most this many connected groups remain, so that the
// pairwise merging after it stays cheap whatever the pattern of changes.
constexpr size_t kMaxGroups = 64;

// Empty means pixels == 0. The bounds then start reversed, so the first part joined through min
// and max sets them exactly; until then they are no usable rectangle.
struct Cell {
  int32_t left = INT32_MAX;  // bounds of its changed pixels, right and bottom exclusive
  int32_t top = INT32_MAX;
  int32_t right = INT32_MIN;
  int32_t bottom = INT32_MIN;
  uint64_t pixels = 0;
};

// Cells lie row by row. At does not check its arguments, and its reference lasts only until the
// cells are replaced.
struct Grid {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<Cell> cells;
  Cell& At(int32_t cx, int32_t cy) { return cells[size_t(cy) * size_t(columns) + size_t(cx)]; }
};

// The counts are simply added, so a pixel must never reach the same total through two parts.
void AddToCell(Cell& cell, const Cell& part) {
  cell.left = std::min(cell.left, part.left);
  cell.top = std::min(cell.top, part.top);
  cell.right = std::max(cell.right, part.right);
  cell.bottom = std::max(cell.bottom, part.bottom);
  cell.pixels += part.pixels;
}

Rect BoxOf(const Cell& c) {
  return Rect{c.left, c.top, c.right, c.bottom};
}

// Bit i set where pixel i of the kCell pixels differs.
uint32_t ChunkMask(const uint32_t* a, const uint32_t* b) {
#if defined(__SSE2__)
  // Each step compares four whole 32-bit pixels, top byte included, and puts their four result
  // bits at positions i to i + 3.
  uint32_t same = 0;
  for (int32_t i = 0; i < kCell; i += 4) {
    // Unaligned loads, because a chunk may start at any pixel address.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i equal = _mm_cmpeq_epi32(x, y);
    same |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(equal))) << i;
  }
  // The inversion also sets the 16 bits above the chunk, which must be cleared or they would pass
  // for changed pixels. If only pixel 5 differs, same is 0xFFDF and the result 0x20.
  return ~same & ((1u << kCell) - 1);
#else
  uint32_t mask = 0;
  for (int32_t i = 0; i < kCell; ++i) mask |= uint32_t(a[i] != b[i]) << i;
  return mask;
#endif
}

// The ignored spans of row y, as [left, right) pairs.
void IgnoredSpans(std::span<const Rect> ignored, int32_t y, std::vector<Rect>& spans) {
  // The vector is reused from row to row. Only left and right matter to its readers from here on,
  // since the row is already matched.
  spans.clear();
  for (const Rect& r : ignored) {
    if (y >= r.top && y < r.bottom) spans.push_back(r);
  }
}

bool IsIgnored(const std::vector<Rect>& spans, int32_t x) {
  for (const Rect& r : spans) {
    if (x >= r.left && x < r.right) return true;
  }
  return false;
}

// Marks the changed pixels of one row chunk [x0, x1) in its cell.
void MarkChunk(const uint32_t* a, const uint32_t* b, int32_t x0, int32_t x1, int32_t y,
               const std::vector<Rect>& spans, Cell& cell) {
  Cell part;
  for (int32_t x = x0; x < x1; ++x) {
    if (a[x] == b[x] || (!spans.empty() && IsIgnored(spans, x))) continue;
    // x only rises, so the first changed pixel fixes the left edge and the last one leaves the
    // right edge just past itself.
    if (part.pixels == 0) part.left = x;
    part.right = x + 1;
    ++part.pixels;
  }
  // Without this return an unchanged row would still set top and bottom, and stretch the cell's
  // box over rows where nothing changed.
  if (part.pixels == 0) return;
  part.top = y;
  part.bottom = y + 1;
  AddToCell(cell, part);
}

// Connected groups of changed cells (neighbours across edges and corners), as boxes.
std::vector<Cell> Groups(Grid& grid) {
  // A flood fill with its own stack, so a large group costs no recursion depth.
  std::vector<Cell> groups;
  std::vector<uint8_t> seen(grid.cells.size(), 0);
  std::vector<std::pair<int32_t, int32_t>> stack;
  for (int32_t cy = 0; cy < grid.rows; ++cy) {
    for (int32_t cx = 0; cx < grid.columns; ++cx) {
      const size_t start = size_t(cy) * size_t(grid.columns) + size_t(cx);
      if (seen[start] || grid.cells[start].pixels == 0) continue;
      Cell group;
      seen[start] = 1;
      stack.assign(1, {cx, cy});
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        AddToCell(group, grid.At(x, y));
        for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, grid.rows - 1); ++ny) {
          for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, grid.columns - 1); ++nx) {
            const size_t n = size_t(ny) * size_t(grid.columns) + size_t(nx);
            if (seen[n] || grid.cells[n].pixels == 0) continue;
            // Marked when pushed, not when popped: otherwise two neighbours could both push the
            // cell and its pixels would be counted twice.
            seen[n] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      groups.push_back(group);
    }
  }
  return groups;
}

// The grid with cells of twice the side.
Grid Coarsen(Grid& grid) {
  Grid coarse;
  // Rounded up so that an odd last column or row keeps a cell: 13 columns become 7, and column 12
  // goes to 6.
  coarse.columns = (grid.columns + 1) / 2;
  coarse.rows = (grid.rows + 1) / 2;
  coarse.cells.resize(size_t(coarse.columns) * size_t(coarse.rows));
  for (int32_t cy = 0; cy < grid.rows; ++cy) {
    for (int32_t cx = 0; cx < grid.columns; ++cx) {
      const Cell& cell = grid.At(cx, cy);
      // The bounds stay exact to the pixel, so a coarser grid connects more cells but does not
      // loosen their boxes.
      if (cell.pixels != 0) AddToCell(coarse.At(cx / 2, cy / 2), cell);
    }
  }
  return coarse;
}

// The larger of the horizontal and vertical distances, or 0 when the boxes touch or overlap. For
// {5, 5, 10, 10} and {20, 5, 30, 8}, dx is 20 - 10 = 10 and dy is 5 - 8 = -3, so the gap is 10.
int64_t GapBetween(const Cell& a, const Cell& b) {
  const int64_t dx = int64_t{std::max(a.left, b.left)} - std::min(a.right, b.right);
  const int64_t dy = int64_t{std::max(a.top, b.top)} - std::min(a.bottom, b.bottom);
  return std::max<int64_t>({dx, dy, 0});
}

// Merges groups closer than `gap` until none are.
void MergeCloserThan(std::vector<Cell>& groups, int64_t gap) {
  // The search starts over after each merge, because the grown box may now be close to a group
  // already passed. Each merge removes one group, so it ends.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < groups.size() && !merged; ++i) {
      for (size_t j = i + 1; j < groups.size(); ++j) {
        if (GapBetween(groups[i], groups[j]) < gap) {
          AddToCell(groups[i], groups[j]);
          groups.erase(groups.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
      }
    }
  }
}

// Shared edges count as held.
bool Holds(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

uint32_t Faded(uint32_t pixel) {
  const uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
  // The weights add up to 256, so the shift by 10 leaves 0 to 63 and the grey runs from 192 for
  // black to 255 for white.
  const uint32_t grey = 192 + ((r * 77 + g * 150 + b * 29) >> 10);
  return grey | grey << 8 | grey << 16;
}

}  // namespace

int32_t DeepestControlHolding(const ControlMap& map, const Rect& box) {
  int32_t found = -1;
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const ControlMapEntry& e = map.entries[i];
    if (!Holds(e.rect, box)) continue;
    // The result is a position in entries, not the entry's own index field, which may skip
    // numbers.
    if (found < 0 || e.depth >= map.entries[size_t(found)].depth) found = int32_t(i);
  }
  return found;
}

PictureDiff ComparePictures(const ComparedPicture& before, const ComparedPicture& after,
                            const ControlMap* newMap, std::span<const Rect> ignore) {
  PictureDiff diff;
  diff.oldWidth = before.width;
  diff.oldHeight = before.height;
  diff.newWidth = after.width;
  diff.newHeight = after.height;
  const Rect common = diff.CommonArea();
  for (const Rect& r : ignore) {
    // Corners given in reverse are put in order first. Clipping keeps the later loops over these
    // rectangles inside the compared rows.
    const Rect inside = IntersectRects(NormalizeRect(r), common);
    if (!inside.IsEmpty()) diff.ignored.push_back(inside);
  }
  if (common.IsEmpty() || before.pixels.size() < size_t(before.width) * size_t(before.height) ||
      after.pixels.size() < size_t(after.width) * size_t(after.height)) {
    return diff;
  }
  const int32_t width = common.right;
  const int32_t height = common.bottom;
  Grid grid;
  grid.columns = (width + kCell - 1) / kCell;
  grid.rows = (height + kCell - 1) / kCell;
  grid.cells.resize(size_t(grid.columns) * size_t(grid.rows));
  std::vector<Rect> spans;
  // Only the common width is compared, while each picture's rows are stepped by its own width.
  const size_t rowBytes = size_t(width) * sizeof(uint32_t);
  const int32_t wholeChunks = width / kCell;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* a = before.pixels.data() + size_t(y) * size_t(before.width);
    const uint32_t* b = after.pixels.data() + size_t(y) * size_t(after.width);
    // Most rows of a changed picture are unchanged: one library compare settles them.
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    IgnoredSpans(diff.ignored, y, spans);
    const int32_t cy = y / kCell;
    for (int32_t c = 0; c < wholeChunks; ++c) {
      const int32_t x0 = c * kCell;
      uint32_t mask = ChunkMask(a + x0, b + x0);
      if (mask == 0) continue;
      for (const Rect& r : spans) {
        for (int32_t x = std::max(r.left, x0); x < std::min(r.right, x0 + kCell); ++x) {
          // With x0 = 16, an ignored span from 20 to 25 clears bits 4 to 8. Overlapping spans
          // clear the same bit again without harm.
          mask &= ~(1u << (x - x0));
        }
      }
      // Tested again because the spans may have cleared everything, and an empty mask has no first
      // or last bit to make a box from.
      if (mask == 0) continue;
      Cell part;
      part.left = x0 + std::countr_zero(mask);
      // The 32 is the width of the mask, not of the chunk. With x0 = 16 and mask 0x90, left is 16
      // + 4 = 20 and right is 16 + 32 - 24 = 24, just past pixel 23.
      part.right = x0 + 32 - std::countl_zero(mask);
      part.top = y;
      part.bottom = y + 1;
      part.pixels = uint64_t(std::popcount(mask));
      AddToCell(grid.At(c, cy), part);
    }
    // The grid has a column numbered wholeChunks only when the width is no multiple of 16, so this
    // test also guards the access.
    if (wholeChunks * kCell < width) {
      MarkChunk(a, b, wholeChunks * kCell, width, y, spans, grid.At(wholeChunks, cy));
    }
  }
  for (const Cell& cell : grid.cells) diff.changedPixels += cell.pixels;
  if (diff.changedPixels == 0) return diff;

  std::vector<Cell> groups = Groups(grid);
  // This ends at the latest with a single cell, which is one group.
  while (groups.size() > kMaxGroups) {
    grid = Coarsen(grid);
    groups = Groups(grid);
  }
  MergeCloserThan(groups, kChangedAreaGap);
  // Past the most boxes a reader can take in, the two closest become one, until few are left.
  while (groups.size() > kMaxChangedAreas) {
    size_t first = 0, second = 1;
    int64_t closest = INT64_MAX;
    for (size_t i = 0; i < groups.size(); ++i) {
      for (size_t j = i + 1; j < groups.size(); ++j) {
        const int64_t gap = GapBetween(groups[i], groups[j]);
        // Strictly less, so among equal gaps the earliest pair is merged.
        if (gap < closest) {
          closest = gap;
          first = i;
          second = j;
        }
      }
    }
    AddToCell(groups[first], groups[second]);
    groups.erase(groups.begin() + std::ptrdiff_t(second));
    // The joined box may now lie within the gap of a third one, so the spacing rule is restored
    // before counting again.
    MergeCloserThan(groups, kChangedAreaGap);
  }
  // Merging disturbs the order. No two boxes can share both top and left here, as they would
  // overlap and have been merged, so the order is fully determined.
  std::sort(groups.begin(), groups.end(), [](const Cell& l, const Cell& r) {
    return l.top != r.top ? l.top < r.top : l.left < r.left;
  });
  for (const Cell& group : groups) {
    ChangedArea area;
    area.box = BoxOf(group);
    area.pixels = group.pixels;
    if (newMap != nullptr) {
      area.control = DeepestControlHolding(*newMap, area.box);
      if (area.control >= 0) {
        area.path = newMap->entries[size_t(area.control)].path;
        area.ids = newMap->entries[size_t(area.control)].ids;
      }
    }
    diff.areas.push_back(std::move(area));
  }
  return diff;
}

bool DrawDiffPicture(const ComparedPicture& before, const ComparedPicture& after,
                     const PictureDiff& diff, PackedDib& out) {
  // Emptied before any check, so each failing return leaves out empty.
  out.Reset();
  // Sizes and pixel counts are checked, but not whether these are the very pixels the diff was
  // made from.
  const Rect common = diff.CommonArea();
  if (common.IsEmpty() || before.width != diff.oldWidth || before.height != diff.oldHeight ||
      after.width != diff.newWidth || after.height != diff.newHeight ||
      before.pixels.size() < size_t(before.width) * size_t(before.height) ||
      after.pixels.size() < size_t(after.width) * size_t(after.height)) {
    return false;
  }
  const int32_t width = common.right;
  const int32_t height = common.bottom;
  DibHeader header;
  header.width = width;
  header.height = -height;  // top row first, as the compared pixels
  header.bitCount = 24;
  DibLayout layout;
  PackedDib block;
  if (!DibAllocate(header, nullptr, block, layout, true)) return false;
  // Each row is composed here as 0x00RRGGBB first, so that the outlines can paint over it before
  // it is packed to three bytes a pixel.
  std::vector<uint32_t> row(static_cast<size_t>(width));
  std::vector<Rect> spans;
  auto put = [&](int32_t x, uint32_t color) { row[size_t(x)] = color; };
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* a = before.pixels.data() + size_t(y) * size_t(before.width);
    const uint32_t* b = after.pixels.data() + size_t(y) * size_t(after.width);
    IgnoredSpans(diff.ignored, y, spans);
    for (int32_t x = 0; x < width; ++x) {
      if (!spans.empty() && IsIgnored(spans, x)) {
        // Hatched, so that a reader sees what was left out rather than an unchanged area.
        put(x, ((x + y) & 7) < 2 ? 0xA0A0A0 : Faded(a[x]));
      } else {
        put(x, a[x] != b[x] ? kDiffChangedColor : Faded(a[x]));
      }
    }
    // Drawn after the row's pixels. Boxes from ComparePictures lie at least 16 apart, so a ring
    // two pixels wide covers no changed pixel of another box.
    for (const ChangedArea& area : diff.areas) {
      // A ring two pixels wide just outside the box, where it lies inside the picture; the
      // box's own pixels stay as they are.
      const Rect& box = area.box;
      const Rect ring{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
      if (y < ring.top || y >= ring.bottom) continue;
      const bool besideOnly = y >= box.top && y < box.bottom;
      for (int32_t x = std::max(ring.left, 0); x < std::min(ring.right, width); ++x) {
        if (besideOnly && x >= box.left && x < box.right) {
          // Jumps over the box; the loop's own step then lands on box.right. For a box from 36 to
          // 40 this paints 34, 35, 40 and 41.
          x = box.right - 1;
          continue;
        }
        put(x, kDiffBoxColor);
      }
    }
    uint8_t* to =
        block.data() + layout.pixelOffset + layout.MemoryRowOf(uint32_t(y)) * layout.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = row[size_t(x)];
      // A 24-bit row stores blue, green, red, and blue is the lowest byte of the colour.
      to[3 * x] = uint8_t(p);
      to[3 * x + 1] = uint8_t(p >> 8);
      to[3 * x + 2] = uint8_t(p >> 16);
    }
  }
  // Handed over only when complete.
  out = std::move(block);
  return true;
}
