/*
 * Tries the candidate paths on disk in their given order and stops at the first hit.
 */
#include "app/HelpFiles_win.h"

#include "app/HelpFiles.h"
#include "ui/WideText.h"

std::wstring ExistingGuidePath(const std::wstring& programPath, UiLanguage language) {
  for (const std::u16string& path : GuidePaths(ToU16(programPath), language)) {
    const std::wstring guide = ToWide(path);
    const DWORD attributes = GetFileAttributesW(guide.c_str());
    // Folders have attributes too, so existence alone is not enough.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return guide;
    }
  }
  return {};
}
