#include "transfer/Clipboard.h"

#include <cstring>

#include "transfer/DibReader.h"
#include "ui/DeviceContext.h"

bool PutDibOnClipboard(GlobalMemory block) {
  if (!block) return false;
  ClipboardSession clipboard(nullptr);
  if (!clipboard.open() || !EmptyClipboard()) return false;
  if (SetClipboardData(CF_DIB, block.get()) == nullptr) return false;
  block.release();  // the clipboard owns it now
  return true;
}

int PutTextOnClipboard(const std::string& text) {
  ClipboardSession clipboard(nullptr);
  if (!clipboard.open() || !EmptyClipboard()) return 0;
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1));
  if (block) {
    {
      GlobalLockGuard lock(block.get());
      if (lock.data() != nullptr) std::memcpy(lock.data(), text.c_str(), text.size() + 1);
    }
    if (SetClipboardData(CF_TEXT, block.get()) != nullptr) block.release();
  }
  return 1;
}

bool ClipboardOffersDib() {
  ClipboardSession clipboard(nullptr);
  if (!clipboard.open()) return false;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (format == CF_DIB) return true;
  }
  return false;
}

GdiBitmap BitmapFromClipboardDib(HDC refDC) {
  ClipboardSession clipboard(nullptr);
  if (!clipboard.open()) return GdiBitmap{};
  HANDLE data = GetClipboardData(CF_DIB);
  if (data == nullptr) return GdiBitmap{};
  GlobalLockGuard lock(data);
  if (lock.data() == nullptr) return GdiBitmap{};
  // The block belongs to another program: only what lies within its real size is read.
  const auto* bytes = static_cast<const uint8_t*>(lock.data());
  ExternalDibInfo info;
  if (!ParseExternalDib(bytes, lock.size(), info)) return GdiBitmap{};
  void* rows = nullptr;
  GdiBitmap section(CreateDIBSection(refDC, reinterpret_cast<const BITMAPINFO*>(info.headerAndTable.data()),
                                     DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return GdiBitmap{};
  CopyExternalRows(bytes, info, static_cast<uint8_t*>(rows));
  GdiFlush();
  return section;
}
