#include "app/StatusTexts.h"

#include <algorithm>

#include "geometry/Truncation.h"
#include "geometry/TextFormat.h"

std::string DimensionsText(const Rect& r) {
  if (r.IsEmpty()) return {};
  return Format("%lldx%lld", static_cast<long long>(r.Width()), static_cast<long long>(r.Height()));
}

std::string CoordinatesText(const Rect& r) {
  if (r.IsEmpty()) return {};
  return Format("(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
}

std::string PixelColorText(int32_t color) {
  if (color < 0) return {};
  const uint32_t c = static_cast<uint32_t>(color);
  return Format("RGB(%u,%u,%u)", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

constexpr int64_t kBmpHeadersBytes = 14 + 40;

int64_t ColorTableBytes(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
  }
}

}  // namespace

std::optional<int64_t> BmpFileSizeOf(const BitmapDescription& bitmap, const Rect& sizeRect) {
  if (bitmap.width <= 0) return std::nullopt;
  // Rows times row length in 64 bits: a 32-bit product overflows for pictures of a few
  // gigabytes' worth of rows, well within what a range over a tall capture can ask for.
  const int64_t rowsBytes = sizeRect.Height() * bitmap.widthBytes;
  const double data =
      static_cast<double>(rowsBytes) * static_cast<double>(sizeRect.Width()) / bitmap.width;
  // Far beyond any real file; keeps the sums below from overflowing.
  constexpr int64_t kLimit = int64_t{1} << 62;
  const int64_t dataBytes = std::clamp(TruncToInt64(data), -kLimit, kLimit);
  return dataBytes + kBmpHeadersBytes + ColorTableBytes(bitmap.bitsPerPixel);
}

std::string FileSizeText(const std::optional<BitmapDescription>& bitmap, const Rect& sizeRect) {
  if (!bitmap) return {};
  const std::optional<int64_t> bytes = BmpFileSizeOf(*bitmap, sizeRect);
  if (!bytes) return {};
  return Format("%lldKB", static_cast<long long>(*bytes / 1024));
}
