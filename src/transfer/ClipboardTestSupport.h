#pragma once
// Test support: what the clipboard holds, read the way another program would.

#include <windows.h>

#include <cstring>
#include <string>

#include "image/PackedDib.h"
#include "ui/DeviceContext.h"

// The clipboard's CF_DIB as a block; empty when there is none.
inline PackedDib ClipboardDib() {
  PackedDib out;
  ClipboardSession session(nullptr);
  if (!session.open()) return out;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    GlobalLockGuard lock(data);
    if (lock.data() != nullptr) out.Assign(static_cast<const uint8_t*>(lock.data()), lock.size());
  }
  return out;
}

// The clipboard's CF_TEXT, read no further than its block; empty when there is none.
inline std::string ClipboardText() {
  std::string out;
  ClipboardSession session(nullptr);
  if (!session.open()) return out;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    GlobalLockGuard lock(data);
    if (lock.data() != nullptr) {
      const auto* text = static_cast<const char*>(lock.data());
      out.assign(text, strnlen(text, lock.size()));
    }
  }
  return out;
}
