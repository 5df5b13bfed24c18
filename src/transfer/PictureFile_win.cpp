#include "transfer/PictureFile.h"

#include <vector>

#include "transfer/DibReader.h"

GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GdiBitmap{};
  LARGE_INTEGER size{};
  // The largest picture the program holds, its table and both headers fit well below this.
  constexpr LONGLONG kLargestFile = 0x7FFFFFFF;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kLargestFile) {
    return GdiBitmap{};
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return GdiBitmap{};
  }
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size()) {
    return GdiBitmap{};
  }
  ExternalDibInfo info;
  if (!ParseBmpFile(bytes.data(), bytes.size(), info)) return GdiBitmap{};
  void* rows = nullptr;
  GdiBitmap section(CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                                     DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return GdiBitmap{};
  CopyExternalRows(bytes.data(), info, static_cast<uint8_t*>(rows));
  GdiFlush();
  return section;
}

bool WriteBmpFile(const PackedDib& block, const std::wstring& path) {
  uint8_t header[kBmpFileHeaderSize];
  DibLayout layout;
  if (!DibBmpFileHeaderFor(block, header) || !DibLayoutOf(block, layout)) return false;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const auto writeAll = [&file](const void* data, size_t size) {
    DWORD written = 0;
    return WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) != FALSE &&
           written == size;
  };
  const bool written = writeAll(header, sizeof(header)) && writeAll(block.data(), layout.totalBytes);
  return file.Close() && written;
}
