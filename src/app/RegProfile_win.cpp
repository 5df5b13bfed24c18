/*
 * Reads and writes 32-bit integers through two nested registry keys: the root that Open sets, and
 * a section key opened on demand. GetInt and SetInt both go through SelectSection, which keeps the
 * last section open until another name is asked for. Without an open root, reads give the default
 * and writes fail.
 */
#include "app/RegProfile.h"

#include <cstring>

#include "ui/WideText.h"

namespace {

// Opens the key or creates it; an empty RegistryKey stands for failure, whatever the cause.
RegistryKey CreateKey(HKEY parent, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return RegistryKey();
  }
  return RegistryKey(key);
}

}  // namespace

bool CRegProfile::Open(HKEY root, const wchar_t* path) {
  if (root_ || root == nullptr || path == nullptr) return false;
  RegistryKey key = CreateKey(root, path);
  if (!key) return false;
  root_ = std::move(key);
  return true;
}

bool CRegProfile::SelectSection(const char* section) {
  if (!root_ || section == nullptr) return false;
  if (section_ && sectionName_ == section) return true;
  // The old section is dropped before the new one is tried. If that fails, none is selected, so a
  // later call opens its key afresh and cannot land in the wrong section.
  section_.reset();
  sectionName_.clear();
  RegistryKey key = CreateKey(root_.get(), WidenAscii(section).c_str());
  if (!key) return false;
  section_ = std::move(key);
  sectionName_ = section;
  return true;
}

int32_t CRegProfile::GetInt(const char* section, const char* name, int32_t defaultValue) {
  if (name == nullptr || !SelectSection(section)) return defaultValue;
  BYTE buffer[4] = {};
  DWORD size = sizeof(buffer);
  // A value longer than the buffer fails here with ERROR_MORE_DATA; a shorter one succeeds and is
  // caught by the size check below.
  if (RegQueryValueExW(section_.get(), WidenAscii(name).c_str(), nullptr, nullptr, buffer, &size) !=
      ERROR_SUCCESS) {
    return defaultValue;
  }
  // A shorter value would leave part of the word unwritten: it has no 32-bit reading either.
  if (size != sizeof(buffer)) return defaultValue;
  // The bytes are taken in stored order: 78 56 34 12 reads as 0x12345678.
  uint32_t value = 0;
  std::memcpy(&value, buffer, sizeof(value));
  return static_cast<int32_t>(value);
}

bool CRegProfile::SetInt(const char* section, const char* name, int32_t value) {
  if (name == nullptr || !SelectSection(section)) return false;
  const DWORD word = static_cast<DWORD>(value);
  return RegSetValueExW(section_.get(), WidenAscii(name).c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&word), sizeof(word)) == ERROR_SUCCESS;
}

void CRegProfile::Close() {
  section_.reset();
  sectionName_.clear();
  root_.reset();
}
