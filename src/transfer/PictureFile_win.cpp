/*
 * Turns picture files and clipboard bytes into DIB sections, and writes blocks out as BMP or PNG
 * files. On the way in, a parser first yields a header and colour table, a section is created from
 * them, and the rows then go straight into the section's memory; a failure at any stage gives an
 * empty GdiBitmap. On the way out, the bytes pass through a PendingFile by Begin and Append, and
 * Completed finishes and commits it or reports the reason.
 */
#include "transfer/PictureFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include "image/DibGdi.h"
#include "image/PngEncode.h"
#include "transfer/DibReader.h"
#include "transfer/FileReplace.h"
#include "transfer/PngReader.h"

namespace {

// The whole file, or false when it cannot be read or is larger than any picture file the
// program takes.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes) {
  // Sharing for reading only makes the open fail while another program holds the file open for
  // writing, and keeps writers out until the handle closes, so the size taken below stays true.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // The largest picture the program holds, its table and both headers fit well below this.
  constexpr LONGLONG kLargestFile = 0x7FFFFFFF;
  // An empty file is refused here, so the parsers get at least one byte. The upper limit also lets
  // the size fit the DWORD that ReadFile takes.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kLargestFile) {
    return false;
  }
  try {
    // The size comes from the file and may be close to 2 GB, so running out of memory counts as an
    // unreadable file.
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return false;
  }
  DWORD read = 0;
  // A read that succeeds but returns fewer bytes than the size is a failure too.
  return ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
         read == bytes.size();
}

// Creates the section from the header and table in `info`, then copies the rows out of `data`,
// which must be the bytes that `info` was parsed from. The memory behind `rows` belongs to the
// section and goes with it.
GdiBitmap SectionFromExternalDib(HDC refDC, const uint8_t* data, const ExternalDibInfo& info) {
  void* rows = nullptr;
  GdiBitmap section(
      CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                       DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return GdiBitmap{};
  CopyExternalRows(data, info, static_cast<uint8_t*>(rows));
  // GDI batches calls per thread; the batch is emptied before a section whose bits were written
  // directly goes to the caller.
  GdiFlush();
  return section;
}

// Sets `error`, when given, and fails.
bool Failed(DWORD* error, DWORD reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Commits a file written to its end, or fails with the reason the writing stopped.
bool Completed(PendingFile& file, bool written, DWORD* error) {
  // The chain stops at the first step that fails, so Error() is asked right after that step. On
  // success `error` is left untouched, not set to 0.
  if (written && file.Finish() && file.Commit()) return true;
  return Failed(error, file.Error());
}

}  // namespace

GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return GdiBitmap{};
  ExternalDibInfo info;
  if (!ParseBmpFile(bytes.data(), bytes.size(), info)) return GdiBitmap{};
  // The section gets its own copy of the rows, so the file's bytes may go when this returns.
  return SectionFromExternalDib(refDC, bytes.data(), info);
}

GdiBitmap LoadPictureFileAsSection(HDC refDC, const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return GdiBitmap{};
  if (HasPngSignature(bytes.data(), bytes.size())) {
    // No place for a reason is passed on: callers of the file loaders learn only that there is no
    // picture.
    return SectionFromPngBytes(refDC, bytes.data(), bytes.size());
  }
  ExternalDibInfo info;
  if (!ParseBmpFile(bytes.data(), bytes.size(), info)) return GdiBitmap{};
  return SectionFromExternalDib(refDC, bytes.data(), info);
}

GdiBitmap SectionFromPngBytes(HDC refDC, const uint8_t* data, size_t size, PictureRefusal* why) {
  PictureRefusal ignored = PictureRefusal::kNone;
  // The reference always has a target, so the code below sets the reason without testing `why`. It
  // starts as kNone to clear what an earlier call left there.
  PictureRefusal& refusal = why != nullptr ? *why : ignored;
  refusal = PictureRefusal::kNone;
  PngImageInfo info;
  if (!ParsePngFile(data, size, info)) {
    // ParsePngFile gives one false for every cause, so the header is looked at again to tell an
    // oversized picture from a damaged one.
    refusal = PngTooLarge(data, size) ? PictureRefusal::kTooLarge : PictureRefusal::kUnreadable;
    return GdiBitmap{};
  }
  void* rows = nullptr;
  GdiBitmap section(
      CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                       DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) {
    refusal = PictureRefusal::kNoMemory;
    return GdiBitmap{};
  }
  // A good header does not promise good data. When the data breaks off, the partly filled section
  // is dropped.
  if (!DecodePngRows(data, size, info, static_cast<uint8_t*>(rows))) {
    refusal = PictureRefusal::kUnreadable;
    return GdiBitmap{};
  }
  GdiFlush();
  return section;
}

namespace {

// Common path of the three clipboard entry points; `parse` decides whether the bytes are read by
// the rules of CF_DIB or of CF_DIBV5.
GdiBitmap SectionFromClipboardDib(HDC refDC, const uint8_t* data, size_t size,
                                  bool (*parse)(const uint8_t*, size_t, ExternalDibInfo&),
                                  bool onlyWithAlpha, PictureRefusal* why) {
  PictureRefusal ignored = PictureRefusal::kNone;
  PictureRefusal& refusal = why != nullptr ? *why : ignored;
  refusal = PictureRefusal::kNone;
  ExternalDibInfo info;
  if (!parse(data, size, info)) {
    refusal =
        ExternalDibTooLarge(data, size) ? PictureRefusal::kTooLarge : PictureRefusal::kUnreadable;
    return GdiBitmap{};
  }
  // Tested before a section is created, so an opaque block costs no more than its parsing.
  if (onlyWithAlpha && !info.composesAlpha) return GdiBitmap{};
  GdiBitmap section = SectionFromExternalDib(refDC, data, info);
  // The parser has accepted the bytes by now, so what failed is the creation of the section.
  if (!section) refusal = PictureRefusal::kNoMemory;
  return section;
}

}  // namespace

GdiBitmap SectionFromDibBytes(HDC refDC, const uint8_t* data, size_t size, PictureRefusal* why) {
  return SectionFromClipboardDib(refDC, data, size, ParseExternalDib, false, why);
}

GdiBitmap SectionFromDibV5Bytes(HDC refDC, const uint8_t* data, size_t size, PictureRefusal* why) {
  return SectionFromClipboardDib(refDC, data, size, ParseClipboardDibV5, false, why);
}

GdiBitmap SectionFromTransparentDibV5Bytes(HDC refDC, const uint8_t* data, size_t size,
                                           PictureRefusal* why) {
  return SectionFromClipboardDib(refDC, data, size, ParseClipboardDibV5, true, why);
}

bool WriteBmpFile(const PackedDib& block, const std::wstring& path, DWORD* error) {
  uint8_t header[kBmpFileHeaderSize];
  DibLayout layout;
  // Both checks come before Begin, so a block outside the model never causes a temporary file.
  if (!DibBmpFileHeaderFor(block, header) || !DibLayoutOf(block, layout)) {
    return Failed(error, ERROR_INVALID_DATA);
  }
  PendingFile file;
  const bool written =
      file.Begin(path) && file.Append(header) && file.Append({block.data(), layout.totalBytes});
  return Completed(file, written, error);
}

bool WriteBmpFileParts(std::span<const uint8_t> headerAndTable, std::span<const uint8_t> rows,
                       const std::wstring& path, DWORD* error) {
  DibLayout layout;
  // The order counts: the size is tested before the header is read, and the two parts must have
  // exactly the sizes the header implies. A row of zero bytes is refused because it is a divisor
  // below.
  if (headerAndTable.size() < kDibHeaderSize ||
      !DibComputeLayout(ReadDibHeader(headerAndTable.data()), layout) ||
      layout.pixelOffset != headerAndTable.size() || layout.imageBytes != rows.size() ||
      layout.rowBytes == 0) {
    return Failed(error, ERROR_INVALID_DATA);
  }
  uint8_t header[kBmpFileHeaderSize];
  MakeBmpFileHeader(header, layout.totalBytes, layout.pixelOffset);
  // The rows pass through a buffer small enough to stay in the cache, where what lies after
  // each row's last pixel is cleared: a section's own rows may hold anything there.
  constexpr size_t kStagingBytes = size_t{1} << 20;
  // A row of 1920 pixels at 24 bits takes 5760 bytes, so 1048576 / 5760 gives 182 rows a pass. A
  // row longer than the buffer would give 0, which is raised to 1.
  const size_t rowsPerPass = std::max<size_t>(1, kStagingBytes / layout.rowBytes);
  std::vector<uint8_t> staging;
  try {
    staging.resize(std::min(rows.size(), rowsPerPass * layout.rowBytes));
  } catch (const std::bad_alloc&) {
    return Failed(error, ERROR_OUTOFMEMORY);
  }
  PendingFile file;
  bool written = file.Begin(path) && file.Append(header) && file.Append(headerAndTable);
  // With 1080 rows at 182 a pass, the sixth pass starts at row 910 and takes the remaining 170. A
  // failed Append ends the loop.
  for (size_t row = 0; written && row < layout.height; row += rowsPerPass) {
    const size_t count = std::min<size_t>(rowsPerPass, layout.height - row);
    DibCopyRowsClearingPadding(rows.data() + row * layout.rowBytes, staging.data(), count, layout);
    written = file.Append({staging.data(), count * layout.rowBytes});
  }
  return Completed(file, written, error);
}

bool WritePictureFile(const PackedDib& block, const std::wstring& path, PictureFileType type,
                      DWORD* error) {
  if (type == PictureFileType::kBmp) return WriteBmpFile(block, path, error);
  std::vector<uint8_t> png;
  bool encoded = false;
  try {
    // The whole PNG is encoded in memory before a file is begun, so a failure here touches nothing
    // on disk.
    encoded = DibEncodePng(block, png);
  } catch (const std::bad_alloc&) {
    return Failed(error, ERROR_OUTOFMEMORY);
  }
  if (!encoded) return Failed(error, ERROR_INVALID_DATA);
  PendingFile file;
  return Completed(file, file.Begin(path) && file.Append(png), error);
}
