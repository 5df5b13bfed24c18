#pragma once
// Where the settings live in the registry, and reading and writing them there in one go.

#include <windows.h>

#include <string>

#include "app/Settings.h"

struct SettingsKey {
  HKEY root;
  std::wstring path;
};

// The current user's key of the program.
SettingsKey ProgramSettingsKey();

// Every value with its default when the key cannot be opened or the value cannot be read.
Settings ReadSettingsFrom(const SettingsKey& key);
// Write failures are ignored: at exit nothing can be done about them.
void WriteSettingsTo(const Settings& settings, const SettingsKey& key);
