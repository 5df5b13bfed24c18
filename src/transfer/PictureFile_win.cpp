#include "transfer/PictureFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include "image/DibGdi.h"
#include "image/PngEncode.h"
#include "transfer/DibReader.h"
#include "transfer/PngReader.h"

namespace {

// The whole file, or false when it cannot be read or is larger than any picture file the
// program takes.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // The largest picture the program holds, its table and both headers fit well below this.
  constexpr LONGLONG kLargestFile = 0x7FFFFFFF;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kLargestFile) {
    return false;
  }
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return false;
  }
  DWORD read = 0;
  return ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
         read == bytes.size();
}

GdiBitmap SectionFromExternalDib(HDC refDC, const uint8_t* data, const ExternalDibInfo& info) {
  void* rows = nullptr;
  GdiBitmap section(
      CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                       DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return GdiBitmap{};
  CopyExternalRows(data, info, static_cast<uint8_t*>(rows));
  GdiFlush();
  return section;
}

bool WriteWholeFile(const std::wstring& path, const uint8_t* data, size_t size) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const bool whole = size <= MAXDWORD &&
                     WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) &&
                     written == size;
  return file.Close() && whole;
}

bool WriteAll(const FileHandle& file, const void* data, size_t size) {
  DWORD written = 0;
  return size <= MAXDWORD &&
         WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) != FALSE &&
         written == size;
}

}  // namespace

GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return GdiBitmap{};
  ExternalDibInfo info;
  if (!ParseBmpFile(bytes.data(), bytes.size(), info)) return GdiBitmap{};
  return SectionFromExternalDib(refDC, bytes.data(), info);
}

GdiBitmap LoadPictureFileAsSection(HDC refDC, const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return GdiBitmap{};
  if (HasPngSignature(bytes.data(), bytes.size())) {
    return SectionFromPngBytes(refDC, bytes.data(), bytes.size());
  }
  ExternalDibInfo info;
  if (!ParseBmpFile(bytes.data(), bytes.size(), info)) return GdiBitmap{};
  return SectionFromExternalDib(refDC, bytes.data(), info);
}

GdiBitmap SectionFromPngBytes(HDC refDC, const uint8_t* data, size_t size) {
  PngImageInfo info;
  if (!ParsePngFile(data, size, info)) return GdiBitmap{};
  void* rows = nullptr;
  GdiBitmap section(
      CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                       DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return GdiBitmap{};
  if (!DecodePngRows(data, size, info, static_cast<uint8_t*>(rows))) return GdiBitmap{};
  GdiFlush();
  return section;
}

GdiBitmap SectionFromDibBytes(HDC refDC, const uint8_t* data, size_t size) {
  ExternalDibInfo info;
  if (!ParseExternalDib(data, size, info)) return GdiBitmap{};
  return SectionFromExternalDib(refDC, data, info);
}

bool WriteBmpFile(const PackedDib& block, const std::wstring& path) {
  uint8_t header[kBmpFileHeaderSize];
  DibLayout layout;
  if (!DibBmpFileHeaderFor(block, header) || !DibLayoutOf(block, layout)) return false;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const bool written =
      WriteAll(file, header, sizeof(header)) && WriteAll(file, block.data(), layout.totalBytes);
  return file.Close() && written;
}

bool WriteBmpFileParts(std::span<const uint8_t> headerAndTable, std::span<const uint8_t> rows,
                       const std::wstring& path) {
  DibLayout layout;
  if (headerAndTable.size() < kDibHeaderSize ||
      !DibComputeLayout(ReadDibHeader(headerAndTable.data()), layout) ||
      layout.pixelOffset != headerAndTable.size() || layout.imageBytes != rows.size() ||
      layout.rowBytes == 0) {
    return false;
  }
  uint8_t header[kBmpFileHeaderSize];
  MakeBmpFileHeader(header, layout.totalBytes, layout.pixelOffset);
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bool written = WriteAll(file, header, sizeof(header)) &&
                 WriteAll(file, headerAndTable.data(), headerAndTable.size());
  // The rows pass through a buffer small enough to stay in the cache, where what lies after
  // each row's last pixel is cleared: a section's own rows may hold anything there.
  constexpr size_t kStagingBytes = size_t{1} << 20;
  const size_t rowsPerPass = std::max<size_t>(1, kStagingBytes / layout.rowBytes);
  std::vector<uint8_t> staging;
  try {
    staging.resize(std::min(rows.size(), rowsPerPass * layout.rowBytes));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t row = 0; written && row < layout.height; row += rowsPerPass) {
    const size_t count = std::min<size_t>(rowsPerPass, layout.height - row);
    DibCopyRowsClearingPadding(rows.data() + row * layout.rowBytes, staging.data(), count, layout);
    written = WriteAll(file, staging.data(), count * layout.rowBytes);
  }
  return file.Close() && written;
}

bool WritePngFileParts(std::span<const uint8_t> headerAndTable, std::span<const uint8_t> rows,
                       const std::wstring& path) {
  std::vector<uint8_t> png;
  return DibEncodePngParts(headerAndTable, rows, png) &&
         WriteWholeFile(path, png.data(), png.size());
}

bool WritePictureFile(const PackedDib& block, const std::wstring& path, PictureFileType type) {
  if (type == PictureFileType::kBmp) return WriteBmpFile(block, path);
  std::vector<uint8_t> png;
  if (!DibEncodePng(block, png)) return false;
  return WriteWholeFile(path, png.data(), png.size());
}
