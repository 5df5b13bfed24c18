/*
 * Turns a packed DIB, or the bytes of a PNG or BMP file, into the one pixel form the change report
 * compares. File bytes are decoded to a block first, and a block of another depth goes through 24
 * bits before its rows are copied. The result is built aside and moved out last, so a failure
 * leaves the caller's picture empty.
 */
#include "report/ComparedPicture.h"

#include <new>

#include "image/ColorConvert.h"
#include "transfer/DibReader.h"
#include "transfer/PngReader.h"

bool ComparedPictureFromDib(const PackedDib& block, ComparedPicture& out) {
  out = ComparedPicture{};
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  // Every depth of the model has one way to 24 bits; going through it keeps the colours exactly
  // as the program's conversions see them.
  PackedDib converted;
  const PackedDib* source = &block;
  if (layout.bitCount != 24) {
    if (!DibTo24Bits(block, converted, nullptr) || !DibLayoutOf(converted, layout)) return false;
    source = &converted;
  }
  const size_t width = size_t(layout.width);
  const size_t height = layout.height;
  ComparedPicture picture;
  try {
    picture.pixels.resize(width * height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  picture.width = layout.width;
  picture.height = int32_t(layout.height);
  const uint8_t* rows = source->data() + layout.pixelOffset;
  for (uint32_t y = 0; y < layout.height; ++y) {
    // DIB rows are padded to four bytes, so the step is rowBytes, not 3 * width.
    const uint8_t* row = rows + layout.MemoryRowOf(y) * layout.rowBytes;
    uint32_t* to = picture.pixels.data() + size_t(y) * width;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* p = row + 3 * x;
      // Bytes 10, 20, 30 give 0x001E140A.
      to[x] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    }
  }
  out = std::move(picture);
  return true;
}

bool DecodeComparedPicture(std::span<const uint8_t> bytes, ComparedPicture& out) {
  out = ComparedPicture{};
  PackedDib block;
  const bool read = HasPngSignature(bytes.data(), bytes.size())
                        ? ReadPngFile(bytes.data(), bytes.size(), block)
                        : ReadBmpFile(bytes.data(), bytes.size(), block);
  return read && ComparedPictureFromDib(block, out);
}
