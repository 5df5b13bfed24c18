#include "transfer/Clipboard.h"

#include <cstring>
#include <vector>

#include "image/PackedDib.h"
#include "image/PngEncode.h"
#include "resource.h"
#include "transfer/DibReader.h"
#include "transfer/PictureFile.h"
#include "ui/ProgramMessage.h"
#include "ui/DeviceContext.h"

namespace {

// Other programs hold the clipboard for a few milliseconds up to a few hundred; about half a
// second of tries covers them without leaving the user waiting on a clipboard that stays
// taken.
constexpr int kOpenAttempts = 10;
constexpr DWORD kRetryDelayMs = 60;

class HeldClipboard {
 public:
  explicit HeldClipboard(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      if (attempt != 0) Sleep(kRetryDelayMs);
      if (OpenClipboard(owner)) {
        open_ = true;
        return;
      }
    }
  }
  ~HeldClipboard() {
    if (open_) CloseClipboard();
  }
  HeldClipboard(const HeldClipboard&) = delete;
  HeldClipboard& operator=(const HeldClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

GlobalMemory GlobalCopyOf(const void* data, size_t size) {
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size));
  if (!block) return block;
  GlobalLockGuard lock(block.get());
  if (lock.data() == nullptr) return GlobalMemory{};
  std::memcpy(lock.data(), data, size);
  return block;
}

// The PNG form of a locked clipboard block; null when the picture is too large or cannot be
// encoded (the copy then offers CF_DIB alone).
GlobalMemory PngBlockOf(HGLOBAL dib) {
  GlobalLockGuard lock(dib);
  if (lock.data() == nullptr) return GlobalMemory{};
  const auto* bytes = static_cast<const uint8_t*>(lock.data());
  DibLayout layout;
  if (!DibLayoutOf(bytes, lock.size(), layout) || layout.imageBytes > kLargestClipboardPngPixels) {
    return GlobalMemory{};
  }
  std::vector<uint8_t> png;
  if (!DibEncodePng(bytes, lock.size(), DefaultPngSettings(), png)) return GlobalMemory{};
  return GlobalCopyOf(png.data(), png.size());
}

// Hands `block` to the clipboard as `format`; the block stays with its owner when refused.
bool Offer(UINT format, GlobalMemory& block) {
  if (!block || SetClipboardData(format, block.get()) == nullptr) return false;
  block.release();  // the clipboard owns it now
  return true;
}

}  // namespace

UINT PngClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"PNG");
  return format;
}

ClipboardResult PutPictureOnClipboard(HWND owner, GlobalMemory dib) {
  if (!dib) return ClipboardResult::kRefused;
  // Compressed before the clipboard is opened: other programs are not kept waiting on it.
  GlobalMemory png = PngBlockOf(dib.get());
  HeldClipboard clipboard(owner);
  if (!clipboard.open()) return ClipboardResult::kBusy;
  if (!EmptyClipboard() || !Offer(CF_DIB, dib)) return ClipboardResult::kRefused;
  if (png) Offer(PngClipboardFormat(), png);  // CF_DIB already carries the picture
  return ClipboardResult::kDone;
}

ClipboardResult PutTextOnClipboard(HWND owner, const std::string& text) {
  const std::wstring wide(text.begin(), text.end());  // the size text is ASCII
  GlobalMemory narrowBlock = GlobalCopyOf(text.c_str(), text.size() + 1);
  GlobalMemory wideBlock = GlobalCopyOf(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  HeldClipboard clipboard(owner);
  if (!clipboard.open()) return ClipboardResult::kBusy;
  if (!EmptyClipboard() || !Offer(CF_TEXT, narrowBlock)) return ClipboardResult::kRefused;
  Offer(CF_UNICODETEXT, wideBlock);
  return ClipboardResult::kDone;
}

bool PutDibOnClipboard(GlobalMemory block) {
  if (!block) return false;
  HeldClipboard clipboard(nullptr);
  return clipboard.open() && EmptyClipboard() && Offer(CF_DIB, block);
}

bool ClipboardOffersPicture() {
  // Asked on every idle turn of the frame: this does not open the clipboard, so it never
  // keeps another program from it.
  return IsClipboardFormatAvailable(PngClipboardFormat()) || IsClipboardFormatAvailable(CF_DIBV5) ||
         IsClipboardFormatAvailable(CF_DIB);
}

GdiBitmap BitmapFromClipboard(HWND owner, HDC refDC, PasteProblem& problem) {
  problem = PasteProblem::kNone;
  HeldClipboard clipboard(owner);
  if (!clipboard.open()) {
    problem = PasteProblem::kBusy;
    return GdiBitmap{};
  }
  // A CF_DIBV5 with transparency is the richest form after "PNG", wherever it is listed. Else
  // the DIB form listed first is the one the other program placed: the system lists a format
  // it converts to after the format it converts from, and its conversion is no richer, costs
  // time and memory on a large picture, and is not always faithful (run-length and OS/2
  // bitmaps among others). The program's own copies place no CF_DIBV5, so on a clipboard it
  // owns that form is the system's and is not looked at.
  const bool ownCopy = owner != nullptr && GetClipboardOwner() == owner;
  UINT firstDib = 0;
  for (UINT f = EnumClipboardFormats(0); f != 0 && firstDib == 0; f = EnumClipboardFormats(f)) {
    if (f == CF_DIB || f == CF_DIBV5) firstDib = f;
  }
  const UINT otherDib = firstDib == CF_DIB ? UINT{CF_DIBV5} : UINT{CF_DIB};
  constexpr UINT kTransparentDibV5 = 0xFFFFFFFFu;  // CF_DIBV5, taken only with transparency
  const UINT formats[] = {PngClipboardFormat(), ownCopy ? 0u : kTransparentDibV5, firstDib,
                          ownCopy && otherDib == CF_DIBV5 ? 0u : otherDib};
  PictureRefusal worst = PictureRefusal::kNone;
  for (const UINT format : formats) {
    const UINT asked = format == kTransparentDibV5 ? UINT{CF_DIBV5} : format;
    if (format == 0 || !IsClipboardFormatAvailable(asked)) continue;
    // Listed but not handed over (a delayed rendering that failed) counts as unreadable.
    HANDLE data = GetClipboardData(asked);
    GlobalLockGuard lock(data);
    if (data == nullptr || lock.data() == nullptr) {
      if (worst == PictureRefusal::kNone) worst = PictureRefusal::kUnreadable;
      continue;
    }
    // The block belongs to another program: only what lies within its real size is read.
    const auto* bytes = static_cast<const uint8_t*>(lock.data());
    PictureRefusal refusal = PictureRefusal::kNone;
    GdiBitmap section;
    switch (format) {
      case CF_DIB: section = SectionFromDibBytes(refDC, bytes, lock.size(), &refusal); break;
      case CF_DIBV5: section = SectionFromDibV5Bytes(refDC, bytes, lock.size(), &refusal); break;
      case kTransparentDibV5:
        section = SectionFromTransparentDibV5Bytes(refDC, bytes, lock.size(), &refusal);
        break;
      default: section = SectionFromPngBytes(refDC, bytes, lock.size(), &refusal); break;
    }
    if (section) return section;
    if (refusal == PictureRefusal::kNone) continue;  // opaque: read in its turn below
    // The reason told is the one the user can act on first: a size, then memory.
    if (refusal == PictureRefusal::kTooLarge || worst == PictureRefusal::kNone ||
        (refusal == PictureRefusal::kNoMemory && worst == PictureRefusal::kUnreadable)) {
      worst = refusal;
    }
  }
  switch (worst) {
    case PictureRefusal::kNone: problem = PasteProblem::kNoPicture; break;
    case PictureRefusal::kUnreadable: problem = PasteProblem::kUnreadable; break;
    case PictureRefusal::kTooLarge: problem = PasteProblem::kTooLarge; break;
    case PictureRefusal::kNoMemory: problem = PasteProblem::kNoMemory; break;
  }
  return GdiBitmap{};
}

void ReportPasteProblem(HWND owner, PasteProblem problem) {
  switch (problem) {
    case PasteProblem::kNone:
    case PasteProblem::kNoPicture: return;  // paste is offered only with a picture
    case PasteProblem::kBusy: ShowProgramMessage(owner, IDS_CLIPBOARD_BUSY, {}); return;
    case PasteProblem::kUnreadable: ShowProgramMessage(owner, IDS_PASTE_UNREADABLE, {}); return;
    case PasteProblem::kTooLarge: ShowProgramMessage(owner, IDS_PASTE_TOO_LARGE, {}); return;
    case PasteProblem::kNoMemory: ShowProgramMessage(owner, IDS_NOT_ENOUGH_MEMORY, {}); return;
  }
}

void ReportClipboardResult(HWND owner, ClipboardResult result) {
  switch (result) {
    case ClipboardResult::kDone: return;
    case ClipboardResult::kBusy: ShowProgramMessage(owner, IDS_CLIPBOARD_BUSY, {}); return;
    case ClipboardResult::kRefused: ShowProgramMessage(owner, IDS_CLIPBOARD_REFUSED, {}); return;
  }
}
