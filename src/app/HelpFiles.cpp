/*
 * Derives the help and guide paths purely by cutting the program's path as text; the disk is not
 * consulted.
 */
#include "app/HelpFiles.h"

namespace {

constexpr char16_t kJapaneseGuide[] = u"zephic-guide.html";
constexpr char16_t kEnglishGuide[] = u"zephic-guide-en.html";

size_t LastBackslash(const std::u16string& path) {
  return path.find_last_of(u'\\');
}

}  // namespace

std::u16string HelpFilePath(const std::u16string& programPath) {
  const size_t slash = LastBackslash(programPath);
  const size_t dot = programPath.find_last_of(u'.');
  // In C:\Tools.old\zephic the dot at 8 precedes the backslash at 12, so it belongs to the folder
  // and nothing is cut.
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  return (hasExtension ? programPath.substr(0, dot) : programPath) + u".HLP";
}

std::vector<std::u16string> GuidePaths(const std::u16string& programPath, UiLanguage language) {
  const size_t slash = LastBackslash(programPath);
  // The cut drops the backslash, so C:\zephic.exe leaves "C:" and needs it put back.
  const std::u16string folder =
      (slash != std::u16string::npos ? programPath.substr(0, slash) : std::u16string(u".")) + u"\\";
  std::vector<std::u16string> paths;
  if (language == UiLanguage::English) paths.push_back(folder + kEnglishGuide);
  paths.push_back(folder + kJapaneseGuide);
  return paths;
}
