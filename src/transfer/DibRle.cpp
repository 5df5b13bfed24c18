#include "transfer/DibRle.h"

#include <algorithm>
#include <cstring>

namespace {

// Where the stream paints next. `x` never passes the width, so no count or move can make
// it wrap; `y` may pass the last line, which ends the decoding.
struct Cursor {
  uint32_t x = 0;
  uint32_t y = 0;
};

class RleRows {
 public:
  RleRows(const DibLayout& layout, uint32_t colors, uint8_t* rows)
      : bitCount_(layout.bitCount),
        width_(static_cast<uint32_t>(layout.width)),
        height_(layout.height),
        rowBytes_(layout.rowBytes),
        rows_(rows) {
    const uint32_t limit = bitCount_ == 8 ? 256u : 16u;
    for (uint32_t i = 0; i < 256; ++i)
      map_[i] = static_cast<uint8_t>(i < colors && i < limit ? i : 0);
  }

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  bool FourBits() const { return bitCount_ == 4; }

  // Paints `count` pixels from the cursor with `index`, cut at the right edge.
  void Fill(Cursor& at, uint32_t count, uint8_t index) {
    const uint32_t end = std::min(width_, at.x + count);
    uint8_t* row = Row(at.y);
    const uint8_t value = map_[index];
    if (bitCount_ == 8) {
      std::memset(row + at.x, value, end - at.x);
    } else {
      for (uint32_t x = at.x; x < end; ++x) Put4(row, x, value);
    }
    at.x = end;
  }

  void Put(Cursor& at, uint8_t index) {
    if (at.x >= width_) return;
    uint8_t* row = Row(at.y);
    if (bitCount_ == 8) {
      row[at.x] = map_[index];
    } else {
      Put4(row, at.x, map_[index]);
    }
    ++at.x;
  }

 private:
  uint8_t* Row(uint32_t y) { return rows_ + size_t{y} * rowBytes_; }

  static void Put4(uint8_t* row, uint32_t x, uint8_t index) {
    uint8_t& byte = row[x / 2];
    byte = (x % 2 == 0) ? static_cast<uint8_t>((byte & 0x0F) | (index << 4))
                        : static_cast<uint8_t>((byte & 0xF0) | index);
  }

  int bitCount_;
  uint32_t width_;
  uint32_t height_;
  size_t rowBytes_;
  uint8_t* rows_;
  uint8_t map_[256];
};

}  // namespace

void DecodeRleRows(const uint8_t* stream, size_t length, const DibLayout& layout, uint32_t colors,
                   uint8_t* rows) {
  std::memset(rows, 0, layout.imageBytes);
  if ((layout.bitCount != 8 && layout.bitCount != 4) || layout.width <= 0 || stream == nullptr) {
    return;
  }
  RleRows out(layout, colors, rows);
  const bool fourBits = out.FourBits();
  Cursor at;
  size_t next = 0;
  while (at.y < out.height() && length - next >= 2) {
    const uint8_t count = stream[next];
    const uint8_t value = stream[next + 1];
    next += 2;
    if (count > 0) {
      if (!fourBits) {
        out.Fill(at, count, value);
      } else {
        // Two indices in turn: painted pixel by pixel, or as one colour when both are equal.
        const uint8_t high = static_cast<uint8_t>(value >> 4);
        const uint8_t low = static_cast<uint8_t>(value & 0x0F);
        if (high == low) {
          out.Fill(at, count, high);
        } else {
          for (uint32_t i = 0; i < count && at.x < out.width(); ++i)
            out.Put(at, i % 2 == 0 ? high : low);
        }
      }
      continue;
    }
    if (value == 0) {  // end of line
      at.x = 0;
      ++at.y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and up
      if (length - next < 2) break;
      at.x = std::min(out.width(), at.x + stream[next]);
      at.y += stream[next + 1];
      next += 2;
    } else {  // absolute run of `value` indices
      const size_t bytes = fourBits ? (size_t{value} + 1) / 2 : value;
      const size_t present = std::min(bytes, length - next);
      const uint8_t* indices = stream + next;
      for (size_t i = 0; i < present && at.x < out.width(); ++i) {
        if (!fourBits) {
          out.Put(at, indices[i]);
        } else {
          out.Put(at, static_cast<uint8_t>(indices[i] >> 4));
          if (2 * i + 1 < value) out.Put(at, static_cast<uint8_t>(indices[i] & 0x0F));
        }
      }
      next += std::min(bytes + bytes % 2, length - next);
    }
  }
}
