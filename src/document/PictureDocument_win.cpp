#include <algorithm>
#include <cstring>
#include <optional>

#include "capture/Grab.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cursor/StampIcon.h"
#include "document/PictureDocument.h"
#include "image/ColorConvert.h"
#include "image/DibGdi.h"
#include "image/IndexedConvert.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"
#include "ui/DeviceContext.h"

namespace {

// The screen: the device every picture of the program is shown on.
class ScreenDc : public WindowDc {
 public:
  ScreenDc() : WindowDc(nullptr) {}
};

// The picture a block makes on the screen's device, with its palette.
PictureBitmap PictureFromDib(HDC dc, const PackedDib& block) {
  PictureBitmap picture;
  picture.bitmap = DibCreateSection(dc, block);
  if (picture.bitmap) picture.palette = DibPaletteFromSection(dc, picture.bitmap.get());
  return picture;
}

bool ApplyTransform(PictureTransform transform, const PackedDib& source, PackedDib& result,
                    ProgressSink* progress) {
  switch (transform) {
    case PictureTransform::kRotateClockwise: return DibRotate(source, -90, result, progress);
    case PictureTransform::kRotateCounterClockwise: return DibRotate(source, 90, result, progress);
    case PictureTransform::kRotate180: return DibRotate(source, 180, result, progress);
    case PictureTransform::kMirror: return DibMirror(source, result, progress);
    case PictureTransform::kFlip: return DibFlip(source, result, progress);
    case PictureTransform::kNegative: return DibNegative(source, result, progress);
    case PictureTransform::kGreyscale: return DibGreyscale(source, result, progress);
  }
  return false;
}

std::optional<OrientationStepKind> GeometricStep(PictureTransform transform) {
  switch (transform) {
    case PictureTransform::kRotateClockwise: return OrientationStepKind::kRotateClockwise;
    case PictureTransform::kRotateCounterClockwise:
      return OrientationStepKind::kRotateCounterClockwise;
    case PictureTransform::kRotate180: return OrientationStepKind::kRotate180;
    case PictureTransform::kMirror: return OrientationStepKind::kMirror;
    case PictureTransform::kFlip: return OrientationStepKind::kFlip;
    case PictureTransform::kNegative:
    case PictureTransform::kGreyscale: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// ---- new pictures --------------------------------------------------------------------------

bool PictureDocument::Capture(HWND target, bool drawCursor, const WindowSource& windows) {
  PictureBitmap grabbed;
  const bool copied = GrabWindow(target, grabbed.bitmap, grabbed.palette, drawCursor ? 1 : 0);
  SetPicture(std::move(grabbed));
  snapshot_ = RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  return copied;
}

bool PictureDocument::Adopt(GdiBitmap bitmap, PictureOrigin origin) {
  if (!bitmap) return false;
  PictureBitmap picture;
  picture.bitmap = std::move(bitmap);
  {
    ScreenDc dc;
    picture.palette = DibPaletteFromSection(dc.get(), picture.bitmap.get());
  }
  const Rect bounds = picture.Bounds();
  SetPicture(std::move(picture));
  AdoptPictureSnapshot(snapshot_, bounds.right, bounds.bottom, origin);
  return true;
}

void PictureDocument::SetPicture(PictureBitmap picture) {
  converted_.reset();
  captured_ = std::move(picture);
  orientation_ = kIdentityOrientation;
}

void PictureDocument::ReplaceCurrent(PictureBitmap picture) {
  converted_ = std::move(picture);
}

// ---- commands ------------------------------------------------------------------------------

bool PictureDocument::Convert(int bits, std::span<const uint8_t> fixedPalette,
                              ProgressSink* progress) {
  if (!HasPicture()) return false;
  ScreenDc dc;
  PackedDib source, expanded, result;
  if (!DibFromBitmap(dc.get(), CurrentBitmap(), CurrentPalette(), source) ||
      !DibTo24Bits(source, expanded, progress)) {
    return false;
  }
  source.Reset();
  bool converted = false;
  if (bits == 1 || bits == 4 || bits == 8) {
    converted = DibToIndexed(expanded, result, fixedPalette, bits, progress);
  } else if (bits == 16 || bits == 24 || bits == 32) {
    converted = DibToDirect(expanded, result, bits, progress);
  }
  if (!converted) return false;
  expanded.Reset();
  PictureBitmap picture = PictureFromDib(dc.get(), result);
  if (!picture) return false;
  ReplaceCurrent(std::move(picture));
  return true;
}

bool PictureDocument::Transform(PictureTransform transform, ProgressSink* progress) {
  if (!HasPicture()) return false;
  const Rect before = Current().Bounds();
  ScreenDc dc;
  PackedDib source, result;
  if (!DibFromBitmap(dc.get(), CurrentBitmap(), CurrentPalette(), source) ||
      !ApplyTransform(transform, source, result, progress)) {
    return false;
  }
  source.Reset();
  PictureBitmap picture = PictureFromDib(dc.get(), result);
  if (!picture) return false;
  ReplaceCurrent(std::move(picture));
  if (const std::optional<OrientationStepKind> step = GeometricStep(transform)) {
    ComposeOrientation(OrientationStepFor(*step, before.right, before.bottom));
  }
  return true;
}

void PictureDocument::Undo() {
  converted_.reset();
  orientation_ = kIdentityOrientation;
}

bool PictureDocument::Stamp(HICON icon, int x, int y) {
  if (!HasPicture() || icon == nullptr) return false;
  ScreenDc dc;
  return StampIcon(dc.get(), CurrentBitmap(), icon, x, y);
}

// ---- coordinates ---------------------------------------------------------------------------

Rect PictureDocument::ControlRect(uint32_t index) const {
  return MapRectFromCapture(LookupControlRect(snapshot_, index));
}

void PictureDocument::ComposeOrientation(const OrientationMapping& step) {
  orientation_ = ::ComposeOrientation(orientation_, step);
}

Rect PictureDocument::MapRectFromCapture(const Rect& capture) const {
  return ::MapRectFromCapture(orientation_, capture);
}

bool PictureDocument::MapRectToCapture(Rect& rect) const {
  return ::MapRectToCapture(orientation_, rect);
}

bool PictureDocument::MapPointToCapture(Point& point) const {
  return ::MapPointToCapture(orientation_, point);
}

// ---- crops ---------------------------------------------------------------------------------

bool PictureDocument::ReadLinesOf(const Rect& rect, PackedDib& lines, Rect& inLines) const {
  const Rect bounds = Current().Bounds();
  if (bounds.IsEmpty()) return false;
  const Rect normal{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                    std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  if (normal.IsEmpty()) return false;
  const int64_t top = std::clamp<int64_t>(normal.top, 0, bounds.bottom);
  const int64_t bottom = std::clamp<int64_t>(normal.bottom, 0, bounds.bottom);
  if (top >= bottom) return false;  // wholly above or below: nothing to copy
  ScreenDc dc;
  if (!DibFromBitmapLines(dc.get(), CurrentBitmap(), CurrentPalette(), static_cast<uint32_t>(top),
                          static_cast<uint32_t>(bottom), lines)) {
    return false;
  }
  inLines = Rect{normal.left, static_cast<int32_t>(normal.top - top), normal.right,
                 static_cast<int32_t>(normal.bottom - top)};
  return true;
}

bool PictureDocument::CropToDib(const Rect& rect, PackedDib& out) const {
  out.Reset();
  PackedDib lines;
  Rect inLines;
  if (!ReadLinesOf(rect, lines, inLines)) return false;
  const Rect bounds = Current().Bounds();
  if (inLines.left <= 0 && inLines.right >= bounds.right) {
    // The lines are the crop already.
    out = std::move(lines);
    return true;
  }
  return DibCrop(lines, inLines, out);
}

GlobalMemory PictureDocument::CropToGlobal(const Rect& rect) const {
  PackedDib lines;
  Rect inLines;
  if (!ReadLinesOf(rect, lines, inLines)) return GlobalMemory{};
  DibLayout layout;
  if (!DibCropLayout(lines, inLines, layout)) return GlobalMemory{};
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, layout.totalBytes));
  if (!block) return GlobalMemory{};
  {
    GlobalLockGuard lock(block.get());
    if (lock.data() == nullptr ||
        !DibCropInto(lines, inLines, static_cast<uint8_t*>(lock.data()), layout.totalBytes)) {
      return GlobalMemory{};
    }
  }
  return block;
}
