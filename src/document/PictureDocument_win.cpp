#include <algorithm>
#include <cstring>
#include <optional>

#include "capture/Grab.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cursor/StampIcon.h"
#include "document/PictureDocument.h"
#include "image/ChannelMasks.h"
#include "image/ColorConvert.h"
#include "image/DibDestination.h"
#include "image/DibGdi.h"
#include "image/IndexedConvert.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"
#include "marks/MarkDrawing.h"
#include "marks/MarkOrientation.h"
#include "transfer/PictureFile.h"
#include "ui/DeviceContext.h"

namespace {

// The screen: the device every picture of the program is shown on.
class ScreenDc : public WindowDc {
 public:
  ScreenDc() : WindowDc(nullptr) {}
};

// Whether a 16- or 32-bit section holds its channels where `want` says.
bool SameChannels(const DIBSECTION& ds, const ChannelMasks& want) {
  uint32_t have[3] = {ds.dsBitfields[0], ds.dsBitfields[1], ds.dsBitfields[2]};
  if (ds.dsBmih.biCompression == BI_RGB) {
    // The fixed layouts of BI_RGB, whatever GDI left in the masks.
    const bool sixteen = ds.dsBmih.biBitCount == 16;
    have[0] = sixteen ? 0x7C00 : 0xFF0000;
    have[1] = sixteen ? 0x03E0 : 0x00FF00;
    have[2] = sixteen ? 0x001F : 0x0000FF;
  } else if (ds.dsBmih.biCompression != BI_BITFIELDS) {
    return false;
  }
  return have[0] == want.redMask && have[1] == want.greenMask && have[2] == want.blueMask;
}

// A result written straight into the bits of the DIB section that will hold it: the spare
// section when it has the result's layout (its pages were touched by an earlier command, so
// writing them costs no page faults), else a new one. A section that was handed rows but not
// taken, because the kernel failed, goes back to the spare.
class SectionDestination : public DibDestination {
 public:
  SectionDestination(HDC dc, PictureBitmap& spare) : dc_(dc), spare_(spare) {}
  ~SectionDestination() override {
    if (section_ && !spare_) spare_.bitmap = std::move(section_);
  }
  SectionDestination(const SectionDestination&) = delete;
  SectionDestination& operator=(const SectionDestination&) = delete;

  uint8_t* RowsFor(const uint8_t* head, const DibLayout& layout) override {
    section_.reset();
    void* bits = spare_ ? ReusableBits(spare_.bitmap.get(), head, layout) : nullptr;
    if (bits != nullptr) {
      section_ = std::move(spare_.bitmap);
      spare_.reset();
    } else {
      section_.reset(CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(head),
                                      DIB_RGB_COLORS, &bits, nullptr, 0));
      if (!section_ || bits == nullptr) {
        section_.reset();
        return nullptr;
      }
    }
    // Drawing that GDI may still hold back on the section must land before the rows change.
    GdiFlush();
    return static_cast<uint8_t*>(bits);
  }

  // The finished picture with its palette.
  PictureBitmap Take() {
    PictureBitmap picture;
    picture.bitmap = std::move(section_);
    if (picture.bitmap) picture.palette = DibPaletteFromSection(dc_, picture.bitmap.get());
    return picture;
  }

 private:
  // The bits of `section` when it can hold a result headed by `head` as it is, after its colour
  // table has been set to the head's; null otherwise.
  void* ReusableBits(HBITMAP section, const uint8_t* head, const DibLayout& layout) const {
    DIBSECTION ds{};
    if (GetObjectW(section, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBits == nullptr) {
      return nullptr;
    }
    const DibHeader want = ReadDibHeader(head);
    const BITMAPINFOHEADER& have = ds.dsBmih;
    if (have.biWidth != want.width || have.biHeight != want.height ||
        have.biBitCount != want.bitCount || have.biXPelsPerMeter != want.xPelsPerMeter ||
        have.biYPelsPerMeter != want.yPelsPerMeter) {
      return nullptr;
    }
    const uint8_t* table = head + kDibHeaderSize;
    if (want.bitCount == 16 || want.bitCount == 32) {
      // Compared by where the channels sit, not by the compression named: GDI reports a 16-bit
      // section made as BI_RGB as BI_BITFIELDS with the 5-5-5 masks, so every 16-bit result
      // would otherwise need fresh pages.
      if (!SameChannels(ds, DibChannelMasksOf(head, layout))) return nullptr;
    } else if (have.biCompression != want.compression) {
      return nullptr;
    } else if (layout.colorCount > 0) {
      MemoryDc memDC(CreateCompatibleDC(dc_));
      if (!memDC) return nullptr;
      SelectGuard select(memDC.get(), section);
      const UINT count = static_cast<UINT>(layout.colorCount);
      if (!select.ok() || SetDIBColorTable(memDC.get(), 0, count,
                                           reinterpret_cast<const RGBQUAD*>(table)) != count) {
        return nullptr;
      }
    }
    return ds.dsBm.bmBits;
  }

  HDC dc_;
  PictureBitmap& spare_;
  GdiBitmap section_;
};

// Whether a block is 24 bits without masks: the form every conversion starts from.
bool Is24BitRgb(const PackedDib& block) {
  DibLayout layout;
  return DibLayoutOf(block, layout) && layout.bitCount == 24 && layout.compression == kBiRgb;
}

bool ApplyTransform(PictureTransform transform, const PackedDib& source, DibDestination& result,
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

bool PictureDocument::CaptureWith(HWND target, bool drawCursor, const RecordSnapshot& record) {
  PictureBitmap grabbed;
  if (!IsWindow(target) ||
      !GrabWindow(target, grabbed.bitmap, grabbed.palette, drawCursor ? 1 : 0) || !grabbed.bitmap) {
    return false;
  }
  ControlSnapshot snapshot = record();
  // A window closed while it was read gave pixels of whatever lay there by then.
  if (!IsWindow(target)) return false;
  SetPicture(std::move(grabbed));
  snapshot_ = std::move(snapshot);
  return true;
}

bool PictureDocument::Capture(HWND target, bool drawCursor, const WindowSource& windows) {
  return CaptureWith(target, drawCursor, [&] {
    return RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()));
  });
}

bool PictureDocument::Capture(HWND target, bool drawCursor, const WindowSource& windows,
                              ElementSource& elements) {
  return CaptureWith(target, drawCursor, [&] {
    return RecordControls(windows, WindowIdOf(target), RectOf(GetScreenArea()), elements);
  });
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
  const Rect before = captured_.Bounds();
  converted_.reset();
  captured_ = std::move(picture);
  orientation_ = kIdentityOrientation;
  // Marks belong to the controls of the picture they were put on.
  marks_.clear();
  Changed();
  // What was kept for reuse only pays off for pictures of the same size; a picture of another
  // size would have it sit in memory for nothing.
  if (captured_.Bounds() != before) ReleaseScratch();
}

void PictureDocument::ReplaceCurrent(PictureBitmap picture) {
  // The picture replaced is kept as the spare: the next command of the same layout writes
  // into it instead of into fresh pages.
  if (converted_) spare_ = std::move(converted_);
  converted_ = std::move(picture);
  Changed();
}

void PictureDocument::ReleaseScratch() {
  spare_.reset();
  source_.Reset();
  expanded_.Reset();
}

void PictureDocument::LimitScratch() {
  // Reuse trades memory for speed: the kept blocks can hold three times the picture again.
  // Past this size (64 MiB at 32 bits a pixel) the memory counts for more than the page faults
  // saved, so a large picture keeps nothing between commands. Commands keep the pixel count.
  constexpr uint64_t kMostPixelsKeptForReuse = uint64_t{16} << 20;
  const Rect bounds = captured_.Bounds();
  const uint64_t pixels =
      uint64_t(std::max(bounds.right, 0)) * uint64_t(std::max(bounds.bottom, 0));
  if (pixels > kMostPixelsKeptForReuse) ReleaseScratch();
}

// ---- commands ------------------------------------------------------------------------------

bool PictureDocument::Convert(int bits, std::span<const uint8_t> fixedPalette,
                              ProgressSink* progress) {
  if (!HasPicture()) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  ScreenDc dc;
  if (!DibReadBitmapInto(dc.get(), CurrentBitmap(), CurrentPalette(), source_)) return false;
  // A 24-bit picture is its own expansion; only other depths need the block in between.
  const PackedDib* expanded = &source_;
  if (!Is24BitRgb(source_)) {
    DibBlockDestination into(expanded_);
    if (!DibTo24Bits(source_, into, progress)) return false;
    expanded = &expanded_;
  }
  SectionDestination result(dc.get(), spare_);
  const bool converted = bits <= 8 ? DibToIndexed(*expanded, result, fixedPalette, bits, progress)
                                   : DibToDirect(*expanded, result, bits, progress);
  if (!converted) return false;
  PictureBitmap picture = result.Take();
  if (!picture) return false;
  ReplaceCurrent(std::move(picture));
  LimitScratch();
  return true;
}

bool PictureDocument::Transform(PictureTransform transform, ProgressSink* progress) {
  if (!HasPicture()) return false;
  const Rect before = Current().Bounds();
  ScreenDc dc;
  if (!DibReadBitmapInto(dc.get(), CurrentBitmap(), CurrentPalette(), source_)) return false;
  SectionDestination result(dc.get(), spare_);
  if (!ApplyTransform(transform, source_, result, progress)) return false;
  PictureBitmap picture = result.Take();
  if (!picture) return false;
  ReplaceCurrent(std::move(picture));
  LimitScratch();
  if (const std::optional<OrientationStepKind> step = GeometricStep(transform)) {
    ComposeOrientation(OrientationStepFor(*step, before.right, before.bottom));
  }
  return true;
}

void PictureDocument::Undo() {
  if (converted_) spare_ = std::move(converted_);
  orientation_ = kIdentityOrientation;
  Changed();
  LimitScratch();
}

bool PictureDocument::Stamp(HICON icon, int x, int y) {
  if (!HasPicture() || icon == nullptr) return false;
  ScreenDc dc;
  Changed();
  return StampIcon(dc.get(), CurrentBitmap(), icon, x, y);
}

// ---- marks ---------------------------------------------------------------------------------

void PictureDocument::AddMark(Mark mark) {
  marks_.push_back(std::move(mark));
  Changed();
}

void PictureDocument::SetMarks(std::vector<Mark> marks) {
  marks_ = std::move(marks);
  Changed();
}

bool PictureDocument::RemoveMarksOf(int32_t control) {
  bool removed = false;
  for (Mark& mark : marks_) {
    removed = std::erase_if(mark.targets,
                            [control](const MarkTarget& t) { return t.control == control; }) > 0 ||
              removed;
  }
  std::erase_if(marks_, [](const Mark& mark) { return mark.targets.empty(); });
  if (removed) Changed();
  return removed;
}

bool PictureDocument::HasMarksOn(int32_t control) const {
  return std::any_of(marks_.begin(), marks_.end(), [control](const Mark& mark) {
    return std::any_of(mark.targets.begin(), mark.targets.end(),
                       [control](const MarkTarget& t) { return t.control == control; });
  });
}

void PictureDocument::ClearMarks() {
  if (marks_.empty()) return;
  marks_.clear();
  Changed();
}

const PictureBitmap& PictureDocument::Shown() {
  if (marks_.empty() || !HasPicture()) {
    shown_.reset();
    return Current();
  }
  if (shownAt_ == changes_ && shown_) return shown_;
  shown_.reset();
  shownAt_ = changes_;
  PackedDib marked;
  if (!CropToDib(Current().Bounds(), marked)) return shown_;
  ScreenDc dc;
  shown_.bitmap = DibCreateSection(dc.get(), marked);
  if (shown_.bitmap) shown_.palette = DibPaletteFromSection(dc.get(), shown_.bitmap.get());
  return shown_;
}

// ---- coordinates ---------------------------------------------------------------------------

bool PictureDocument::Apply(const PictureStep& step, ProgressSink* progress) {
  using K = PictureStep::Kind;
  switch (step.kind) {
    case K::kBits: return Convert(step.bits, StepPalette(step), progress);
    case K::kGreyscale: return Transform(PictureTransform::kGreyscale, progress);
    case K::kNegative: return Transform(PictureTransform::kNegative, progress);
    case K::kRotateClockwise: return Transform(PictureTransform::kRotateClockwise, progress);
    case K::kRotateCounterClockwise:
      return Transform(PictureTransform::kRotateCounterClockwise, progress);
    case K::kRotate180: return Transform(PictureTransform::kRotate180, progress);
    case K::kMirror: return Transform(PictureTransform::kMirror, progress);
    case K::kFlip: return Transform(PictureTransform::kFlip, progress);
  }
  return false;
}

Rect PictureDocument::ControlRect(uint32_t index) const {
  return MapRectFromCapture(LookupControlRect(snapshot_, index));
}

void PictureDocument::ComposeOrientation(const OrientationMapping& step) {
  orientation_ = ::ComposeOrientation(orientation_, step);
  Changed();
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

bool PictureDocument::LinesOf(const Rect& rect, uint32_t& top, uint32_t& bottom,
                              Rect& inLines) const {
  const Rect bounds = Current().Bounds();
  if (bounds.IsEmpty()) return false;
  const Rect normal{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                    std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  if (normal.IsEmpty()) return false;
  const int64_t first = std::clamp<int64_t>(normal.top, 0, bounds.bottom);
  const int64_t last = std::clamp<int64_t>(normal.bottom, 0, bounds.bottom);
  if (first >= last) return false;  // wholly above or below: nothing to copy
  top = static_cast<uint32_t>(first);
  bottom = static_cast<uint32_t>(last);
  inLines = Rect{normal.left, static_cast<int32_t>(normal.top - first), normal.right,
                 static_cast<int32_t>(normal.bottom - first)};
  return true;
}

bool PictureDocument::ReadLinesOf(const Rect& rect, PackedDib& lines, Rect& inLines) const {
  uint32_t top = 0, bottom = 0;
  if (!LinesOf(rect, top, bottom, inLines)) return false;
  ScreenDc dc;
  return DibFromBitmapLines(dc.get(), CurrentBitmap(), CurrentPalette(), top, bottom, lines);
}

bool PictureDocument::CropToDib(const Rect& rect, PackedDib& out) const {
  if (!CropPixels(rect, out)) return false;
  if (marks_.empty()) return true;
  // The crop's corner in the current picture: the rectangle as DibCrop clips it.
  const Rect scope = IntersectRects(NormalizeRect(rect), Current().Bounds());
  if (!DrawMarks(out, MarksInPicture(marks_, orientation_, scope))) {
    out.Reset();
    return false;
  }
  return true;
}

bool PictureDocument::CropPixels(const Rect& rect, PackedDib& out) const {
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

bool PictureDocument::SaveCrop(const Rect& rect, const std::wstring& path, PictureFileType type,
                               DWORD* error) const {
  uint32_t top = 0, bottom = 0;
  Rect inLines;
  if (type == PictureFileType::kBmp && marks_.empty() && LinesOf(rect, top, bottom, inLines) &&
      inLines.left <= 0 && inLines.right >= Current().Bounds().right) {
    ScreenDc dc;
    std::vector<uint8_t> headerAndTable;
    std::span<const uint8_t> rows;
    if (DibViewSectionLines(dc.get(), CurrentBitmap(), CurrentPalette(), top, bottom,
                            headerAndTable, rows)) {
      return WriteBmpFileParts(headerAndTable, rows, path, error);
    }
  }
  PackedDib cropped;
  if (!CropToDib(rect, cropped)) {
    if (error != nullptr) *error = ERROR_OUTOFMEMORY;
    return false;
  }
  return WritePictureFile(cropped, path, type, error);
}

GlobalMemory PictureDocument::CropToGlobal(const Rect& rect) const {
  if (!marks_.empty()) {
    // The marks are drawn into a crop in memory first; the block is a copy of it.
    PackedDib marked;
    if (!CropToDib(rect, marked)) return GlobalMemory{};
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, marked.size()));
    if (!block) return GlobalMemory{};
    {
      GlobalLockGuard lock(block.get());
      if (lock.data() == nullptr) return GlobalMemory{};
      std::memcpy(lock.data(), marked.data(), marked.size());
    }
    return block;
  }
  uint32_t top = 0, bottom = 0;
  Rect inLines;
  if (!LinesOf(rect, top, bottom, inLines)) return GlobalMemory{};
  if (inLines.left <= 0 && inLines.right >= Current().Bounds().right) {
    // Whole lines: GDI writes them straight into the clipboard block, the only copy. The
    // block is cleared as it is made (fresh pages come cleared, so that costs nothing), as
    // the crop in memory is.
    GlobalMemory block;
    std::optional<GlobalLockGuard> lock;
    ScreenDc dc;
    const bool read = DibReadBitmapLinesInto(
        dc.get(), CurrentBitmap(), CurrentPalette(), top, bottom, [&](size_t bytes) -> uint8_t* {
          block.reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes));
          if (!block) return nullptr;
          lock.emplace(block.get());
          return static_cast<uint8_t*>(lock->data());
        });
    lock.reset();
    return read ? std::move(block) : GlobalMemory{};
  }
  PackedDib lines;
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
