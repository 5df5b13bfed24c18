#include "app/SettingsKey.h"

#include "app/RegProfile.h"

SettingsKey ProgramSettingsKey() {
  return SettingsKey{HKEY_CURRENT_USER, L"Software\\WIRTAM SOFT\\Zephic32"};
}

Settings ReadSettingsFrom(const SettingsKey& key) {
  CRegProfile profile;
  // A key that cannot be opened leaves every read at its default.
  profile.Open(key.root, key.path.c_str());
  Settings settings = LoadSettings(profile);
  profile.Close();
  return settings;
}

void WriteSettingsTo(const Settings& settings, const SettingsKey& key) {
  CRegProfile profile;
  profile.Open(key.root, key.path.c_str());
  SaveSettings(settings, profile);
  profile.Close();
}
