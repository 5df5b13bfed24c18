/*
 * Gives the running gtest test a registry key of its own, whose path comes from the suite and test
 * names. Constructor and destructor both go through Remove, while Store and Read open a section
 * below that key for one call and close it again. HasKey differs: it takes a full path from
 * root(), not a section name.
 */
#pragma once
// Test support: a throw-away key under the current user, removed before and after use, so a
// test starts from a known state whatever earlier runs left behind.

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

class ScratchRegistryKey {
 public:
  // current_test_info() is null outside a running test, so the object has to be created in a test
  // body or its fixture, not as a global.
  ScratchRegistryKey() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = L"Software\\ZephicTests\\";
    // Slashes come from parameterised tests: All/Sizes.Fits/3 gives the single key name
    // All_Sizes.Fits_3.
    for (const char* p : {test->test_suite_name(), ".", test->name()}) {
      for (; *p != '\0'; ++p) path_.push_back(static_cast<wchar_t>(*p == '/' ? '_' : *p));
    }
    Remove();
  }
  ~ScratchRegistryKey() { Remove(); }
  // A copy would delete the key in its destructor while the other object still uses it.
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  HKEY root() const { return HKEY_CURRENT_USER; }
  const std::wstring& path() const { return path_; }
  std::wstring Below(const wchar_t* section) const { return path_ + L"\\" + section; }

  struct Value {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
  };

  // Stores raw bytes of any type under `section`, creating the keys as needed.
  void Store(const wchar_t* section, const wchar_t* name, DWORD type,
             const std::vector<BYTE>& bytes) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root(), Below(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const LSTATUS status =
        RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    // ASSERT_EQ returns from the function when it fails, so the key is closed before the status is
    // checked.
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
  }
  void StoreDword(const wchar_t* section, const wchar_t* name, DWORD value) const {
    Store(section, name, REG_DWORD, DwordBytes(value));
  }

  Value Read(const wchar_t* section, const wchar_t* name) const {
    Value value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root(), Below(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return value;
    }
    DWORD size = 0;
    // The first query passes no buffer and only fetches the size; the second fills the bytes,
    // which are then cut to the count it reported. A stored value of zero length still counts as
    // existing.
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
      value.bytes.resize(size);
      value.exists = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size) ==
                     ERROR_SUCCESS;
      value.bytes.resize(size);
    }
    RegCloseKey(key);
    return value;
  }

  bool HasKey(const std::wstring& path) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root(), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  static std::vector<BYTE> DwordBytes(DWORD value) {
    // Lowest byte first, as REG_DWORD is laid out: 0x00123456 becomes 56 34 12 00.
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
  }

 private:
  // The tree call empties the key; the key itself goes with the second.
  void Remove() const {
    RegDeleteTreeW(root(), path_.c_str());
    RegDeleteKeyW(root(), path_.c_str());
  }
  std::wstring path_;
};
