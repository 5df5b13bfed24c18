#pragma once
// The settings store in the registry: one root key, and below it one open section key at a
// time. Made for one load or one save; the section key stays open between values of the same
// section, so a run of values in one section costs one key opening.

#include <windows.h>

#include <string>

#include "app/Settings.h"
#include "ui/Handles.h"

class CRegProfile : public ProfileStore {
 public:
  CRegProfile() = default;
  CRegProfile(const CRegProfile&) = delete;
  CRegProfile& operator=(const CRegProfile&) = delete;

  // Creates or opens `path` under `root` for reading and writing. Fails, and changes nothing,
  // when a root key is already open.
  bool Open(HKEY root, const wchar_t* path);

  // The stored value when it fits in 32 bits exactly; its registry type is not looked at, so
  // a 4-byte binary value reads as well as a DWORD. Anything else reads as `defaultValue`.
  int32_t GetInt(const char* section, const char* name, int32_t defaultValue) override;
  // Writes a REG_DWORD; false when no root is open or the system refuses.
  bool SetInt(const char* section, const char* name, int32_t value) override;

  // Closes the section key and the root key. Destruction does the same.
  void Close();

 private:
  // Makes `section` the open section; reading creates a missing section as writing does.
  bool SelectSection(const char* section);

  RegistryKey root_;
  std::string sectionName_;
  RegistryKey section_;
};
