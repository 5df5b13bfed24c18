// The run-length decoder over arbitrary streams. The first four bytes choose the picture:
// 8 or 4 bits (odd first byte: 4), width 1 to 256, height 1 to 64, and the entries of the
// source's table (1 to 256); the rest is the stream. The rows are a buffer of exactly the
// picture's size, so a write outside it is a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "transfer/DibRle.h"

namespace {

unsigned PixelAt(const std::vector<uint8_t>& rows, const DibLayout& layout, uint32_t x,
                 uint32_t y) {
  const uint8_t* row = rows.data() + size_t{y} * layout.rowBytes;
  if (layout.bitCount == 8) return row[x];
  return x % 2 == 0 ? unsigned(row[x / 2] >> 4) : unsigned(row[x / 2] & 0x0F);
}

std::vector<uint8_t> Decode(const uint8_t* stream, size_t length, const DibLayout& layout,
                            uint32_t colors) {
  // Arrives holding garbage, as a DIB section's buffer does.
  std::vector<uint8_t> rows(layout.imageBytes, 0xA5);
  DecodeRleRows(stream, length, layout, colors, rows.data());
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  DibHeader header;
  header.bitCount = (data[0] & 1) != 0 ? 4 : 8;
  header.width = 1 + data[1];
  header.height = 1 + data[2] % 64;
  const uint32_t colors = 1u + data[3];
  DibLayout layout;
  FUZZ_CHECK(DibComputeLayout(header, layout));
  const uint8_t* stream = data + 4;
  const size_t length = size - 4;

  const std::vector<uint8_t> whole = Decode(stream, length, layout, colors);
  FUZZ_CHECK(whole.size() == layout.imageBytes);
  const size_t usedBytes = (size_t(layout.width) * size_t(layout.bitCount) + 7) / 8;
  for (uint32_t y = 0; y < layout.height; ++y) {
    const uint8_t* row = whole.data() + size_t{y} * layout.rowBytes;
    // Nothing after the last pixel: no padding byte and no spare nibble is written.
    for (size_t i = usedBytes; i < layout.rowBytes; ++i) FUZZ_CHECK(row[i] == 0);
    if (layout.bitCount == 4 && layout.width % 2 != 0) FUZZ_CHECK((row[usedBytes - 1] & 0x0F) == 0);
    for (uint32_t x = 0; x < uint32_t(layout.width); ++x) {
      FUZZ_CHECK(PixelAt(whole, layout, x, y) < colors);
    }
  }

  // The stream cut anywhere paints a part of the same picture and leaves the rest at 0.
  const size_t cutLength = ((size_t{data[0]} >> 1) | (size_t{data[2]} << 7)) % (length + 1);
  const std::vector<uint8_t> cut = Decode(stream, cutLength, layout, colors);
  for (uint32_t y = 0; y < layout.height; ++y) {
    for (uint32_t x = 0; x < uint32_t(layout.width); ++x) {
      const unsigned pixel = PixelAt(cut, layout, x, y);
      FUZZ_CHECK(pixel == 0 || pixel == PixelAt(whole, layout, x, y));
    }
  }
  return 0;
}
