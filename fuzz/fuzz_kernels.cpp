// Every colour-depth conversion and transform on a block whose fields nobody has checked. The
// first byte chooses the routine and its argument, the rest is the block.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "image/ColorConvert.h"
#include "image/IndexedConvert.h"
#include "image/PackedDib.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"

namespace {

// A successful routine hands out a block of the model whose size is exactly its layout's.
void CheckResult(bool ok, const PackedDib& out) {
  if (!ok) {
    FUZZ_CHECK(out.empty());
    return;
  }
  DibLayout layout;
  FUZZ_CHECK(DibLayoutOf(out, layout));
  FUZZ_CHECK(layout.totalBytes == out.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  PackedDib block;
  if (size > 1 && !block.Assign(data + 1, size - 1)) return 0;
  DibLayout layout;
  const bool readable = DibLayoutOf(block, layout);
  // Blocks without a single pixel byte can claim up to 2^31 empty rows; walking them finds
  // nothing and only costs time.
  if (readable && (layout.width == 0 || layout.height == 0)) return 0;

  PackedDib out;
  switch (choice % 12) {
    case 0: CheckResult(DibTo24Bits(block, out, nullptr), out); break;
    case 1: CheckResult(DibToIndexed(block, out, {}, 1, nullptr), out); break;
    case 2: CheckResult(DibToIndexed(block, out, {}, 4, nullptr), out); break;
    case 3: CheckResult(DibToIndexed(block, out, Standard16Palette(), 4, nullptr), out); break;
    case 4: CheckResult(DibToIndexed(block, out, {}, 8, nullptr), out); break;
    case 5: CheckResult(DibToDirect(block, out, 16 + 8 * (choice / 12 % 3), nullptr), out); break;
    case 6: CheckResult(DibGreyscale(block, out, nullptr), out); break;
    case 7: CheckResult(DibNegative(block, out, nullptr), out); break;
    case 8: CheckResult(DibMirror(block, out, nullptr), out); break;
    case 9: CheckResult(DibFlip(block, out, nullptr), out); break;
    case 10: {
      const int angles[] = {-90, 90, 180, 45};
      CheckResult(DibRotate(block, angles[choice / 12 % 4], out, nullptr), out);
      break;
    }
    default: {
      // In place: the block keeps its size and stays readable.
      const bool ok = choice / 12 % 2 ? DibGreyscale(block, nullptr) : DibNegative(block, nullptr);
      DibLayout after;
      FUZZ_CHECK(!ok || DibLayoutOf(block, after));
      break;
    }
  }
  return 0;
}
