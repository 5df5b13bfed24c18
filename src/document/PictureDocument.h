#pragma once
// The picture document: what a capture produces and what the picture commands change, with
// every step as a plain call that needs no window, so the main window and the command line
// run the same steps.
//
// It holds the picture as captured, pasted or loaded (kept for undo), the picture the latest
// conversion or transform made (the current picture, when there is one), the control snapshot
// of the capture, the orientation mapping from capture coordinates to the current picture,
// and the previous range (in capture coordinates). A failed step changes nothing.
//
// Beside the pictures it keeps the marks (numbers, frames, spotlights, redactions) as a layer
// of their own, in capture coordinates, never in the pixels: they follow every turn and
// mirror, survive conversions and Undo, and are drawn into every crop that is copied or saved
// and into the picture the view shows. A new picture drops them.
//
// GDI needs a reference device for palettes and DIB sections; the document uses the screen's.
//
// On a large picture fresh memory costs more than the commands' own work (a page fault for every
// 4 KiB touched first), so the commands write their result straight into the bits of the DIB
// section that holds it, and keep what they used for the next command of the same size: the
// block the picture is read into, and the converted picture a command or Undo replaces (the
// spare, written over by a later result of the same layout). Both go when a picture of another
// size comes in, and a large picture keeps neither.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "capture/ControlSnapshot.h"
#include "capture/WindowSource.h"
#include "document/PictureBitmap.h"
#include "geometry/OrientationMapping.h"
#include "geometry/Rect.h"
#include "image/PackedDib.h"
#include "image/Progress.h"
#include "marks/Marks.h"
#include "shot/PictureStep.h"
#include "text/PathText.h"
#include "ui/Handles.h"

// The transforms of the picture. Quarter turns, mirror and flip move pixels (and the
// orientation mapping); negative and greyscale change colours only.
enum class PictureTransform {
  kRotateClockwise,
  kRotateCounterClockwise,
  kRotate180,
  kMirror,
  kFlip,
  kNegative,
  kGreyscale,
};

class PictureDocument {
 public:
  PictureDocument() = default;
  PictureDocument(const PictureDocument&) = delete;
  PictureDocument& operator=(const PictureDocument&) = delete;

  // ---- new pictures ----

  // Grabs `target` (a top-level window or the desktop window), with the cursor when
  // `drawCursor`, and records its controls through `windows`. False, with the picture and the
  // snapshot held before unchanged, when the pixel copy fails or the window is gone.
  [[nodiscard]] bool Capture(HWND target, bool drawCursor, const WindowSource& windows);
  // The same, with the elements without a window of their own that `elements` tells.
  [[nodiscard]] bool Capture(HWND target, bool drawCursor, const WindowSource& windows,
                             ElementSource& elements);

  // Takes a pasted, opened or dropped picture; the snapshot shrinks to one pseudo-control
  // covering it. False, changing nothing, for a null bitmap.
  bool Adopt(GdiBitmap bitmap, PictureOrigin origin);

  // Replaces the picture and drops the converted one; the orientation starts anew. The
  // snapshot is left as it is: callers that replace the picture also say where it came from.
  void SetPicture(PictureBitmap picture);

  // ---- commands ----

  // Converts the current picture to `bits` (1, 4, 8 with `fixedPalette` or a popularity
  // palette when empty; 16, 24 or 32). False, with the pictures unchanged, when there is no
  // picture or the conversion fails (no memory included).
  [[nodiscard]] bool Convert(int bits, std::span<const uint8_t> fixedPalette,
                             ProgressSink* progress);

  // Transforms the current picture; geometric transforms compose the orientation mapping.
  [[nodiscard]] bool Transform(PictureTransform transform, ProgressSink* progress);

  // Runs one step of the shared vocabulary: a conversion with its palette, or a transform.
  [[nodiscard]] bool Apply(const PictureStep& step, ProgressSink* progress);

  // Drops the converted picture and the orientation.
  void Undo();

  // Draws `icon` into the current picture centred on (x, y) of it.
  bool Stamp(HICON icon, int x, int y);

  // ---- what is held ----

  bool HasPicture() const { return bool(captured_); }
  bool HasConverted() const { return bool(converted_); }
  const PictureBitmap& Current() const { return converted_ ? converted_ : captured_; }
  const PictureBitmap& Captured() const { return captured_; }
  HBITMAP CurrentBitmap() const { return Current().bitmap.get(); }
  HPALETTE CurrentPalette() const { return Current().palette.get(); }
  // (0, 0, width, height) of the picture as captured; empty without one.
  Rect CapturedRect() const { return captured_.Bounds(); }

  const ControlSnapshot& Snapshot() const { return snapshot_; }
  // The rectangle of snapshot entry `index` in current picture coordinates.
  Rect ControlRect(uint32_t index) const;

  const OrientationMapping& Orientation() const { return orientation_; }
  void ComposeOrientation(const OrientationMapping& step);
  Rect MapRectFromCapture(const Rect& capture) const;
  bool MapRectToCapture(Rect& rect) const;
  bool MapPointToCapture(Point& point) const;

  // The previous range, in capture coordinates.
  const Rect& PrevRange() const { return prevRange_; }
  void SetPrevRange(const Rect& capture) { prevRange_ = capture; }

  // ---- marks ----

  // In capture coordinates, in the order they were added.
  const std::vector<Mark>& Marks() const { return marks_; }
  bool HasMarks() const { return !marks_.empty(); }
  void AddMark(Mark mark);
  void SetMarks(std::vector<Mark> marks);
  // Takes snapshot entry `control` out of every mark; a mark left without a target goes.
  // True when anything was removed.
  bool RemoveMarksOf(int32_t control);
  // Whether a mark names snapshot entry `control`.
  bool HasMarksOn(int32_t control) const;
  void ClearMarks();

  // What the view shows: the current picture, or with marks a copy of it with the marks drawn,
  // made again only after the picture or the marks changed. Null bitmap when there is no
  // picture or the marked copy cannot be made (the view then shows the picture without
  // marks).
  const PictureBitmap& Shown();

  // ---- crops for copy and save ----

  // `rect` (current picture coordinates, clipped to the picture) of the current picture as a
  // packed DIB in memory / in a clipboard-ready global block. Only the lines the rectangle
  // covers are read, and the crop is written straight into the result: at most two copies of
  // the pixels, and a full-width rectangle only one (read straight into the result). Empty/false
  // when the rectangle misses the picture or memory runs out.
  [[nodiscard]] bool CropToDib(const Rect& rect, PackedDib& out) const;
  GlobalMemory CropToGlobal(const Rect& rect) const;

  // Writes the crop of `rect` to a file of `type`, complete or not at all (transfer/
  // PictureFile.h). Whole lines of a BMP are written from where the picture keeps them,
  // without a copy in memory; everything else goes through CropToDib. False as CropToDib, or
  // when the file cannot be written, with the system's reason in `error` when it is given.
  [[nodiscard]] bool SaveCrop(const Rect& rect, const std::wstring& path, PictureFileType type,
                              DWORD* error = nullptr) const;

 private:
  // Grabs `target` and records its controls with `record`; the picture and snapshot replace
  // the ones held only when the grab worked and the window is still there.
  using RecordSnapshot = std::function<ControlSnapshot()>;
  bool CaptureWith(HWND target, bool drawCursor, const RecordSnapshot& record);
  void ReplaceCurrent(PictureBitmap picture);
  // Something the view shows changed: the marked copy must be made again.
  void Changed() { ++changes_; }
  // The crop without the marks.
  bool CropPixels(const Rect& rect, PackedDib& out) const;
  void ReleaseScratch();
  // Drops what is kept for reuse when the picture is too large for keeping it to pay.
  void LimitScratch();
  // The lines [top, bottom) of the current picture that rect's rows cover, and the rectangle
  // within them; false when nothing of the picture is covered.
  bool LinesOf(const Rect& rect, uint32_t& top, uint32_t& bottom, Rect& inLines) const;
  // Those lines read into a block of their own.
  bool ReadLinesOf(const Rect& rect, PackedDib& lines, Rect& inLines) const;

  PictureBitmap captured_;
  PictureBitmap converted_;
  // Kept between commands for reuse; never shown. See the note at the top.
  PictureBitmap spare_;
  PackedDib source_;
  PackedDib expanded_;
  ControlSnapshot snapshot_;
  OrientationMapping orientation_ = kIdentityOrientation;
  Rect prevRange_;
  std::vector<Mark> marks_;
  // Counts the changes to what is shown; the marked copy remembers the count it was made at.
  uint64_t changes_ = 0;
  PictureBitmap shown_;
  uint64_t shownAt_ = ~uint64_t{0};
};
