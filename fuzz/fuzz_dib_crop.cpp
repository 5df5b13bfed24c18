// Cropping a block whose fields nobody has checked: the first 16 bytes are the rectangle
// (left, top, right, bottom), the rest is the block.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "geometry/Rect.h"
#include "image/Bytes.h"
#include "image/PackedDib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  const Rect rect{LoadI32(data), LoadI32(data + 4), LoadI32(data + 8), LoadI32(data + 12)};
  PackedDib block;
  if (size > 16 && !block.Assign(data + 16, size - 16)) return 0;

  DibLayout layout;
  const bool readable = DibLayoutOf(block, layout);
  PackedDib cropped;
  const bool croppedOk = DibCrop(block, rect, cropped);
  FUZZ_CHECK(!croppedOk || readable);
  if (!croppedOk) {
    FUZZ_CHECK(cropped.empty());
    return 0;
  }
  DibLayout croppedLayout;
  FUZZ_CHECK(DibLayoutOf(cropped, croppedLayout));
  FUZZ_CHECK(croppedLayout.totalBytes == cropped.size());
  FUZZ_CHECK(croppedLayout.bitCount == layout.bitCount);
  // A crop with no rows has height 0, which carries no row order.
  FUZZ_CHECK(croppedLayout.height == 0 || croppedLayout.topDown == layout.topDown);
  FUZZ_CHECK(croppedLayout.width <= layout.width && croppedLayout.height <= layout.height);
  return 0;
}
