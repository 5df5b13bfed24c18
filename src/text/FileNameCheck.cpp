#include "text/FileNameCheck.h"

namespace {

char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool IsReservedDevice(std::u16string_view name) {
  // The device is the part before the first dot, trailing spaces ignored: "nul .txt" is NUL.
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  std::u16string upper;
  for (char16_t c : base) upper += Upper(c);
  if (upper == u"CON" || upper == u"PRN" || upper == u"AUX" || upper == u"NUL") return true;
  return upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT")) &&
         upper[3] >= u'1' && upper[3] <= u'9';
}

bool IsInvalidCharacter(char16_t c) {
  return c < 32 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
         c == u'*';
}

}  // namespace

FileNameCheck CheckFileName(std::u16string_view path, std::u16string_view fullPath) {
  size_t at = 0;
  if (path.starts_with(u"\\\\?\\")) {
    at = 4;
  } else if (path.size() >= 2 && path[1] == u':' &&
             ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'))) {
    at = 2;
  }
  // "\\?\C:\..." carries its drive after the prefix.
  if (at == 4 && path.size() >= 6 && path[5] == u':') at = 6;
  while (at <= path.size()) {
    size_t end = path.find_first_of(u"\\/", at);
    if (end == std::u16string_view::npos) end = path.size();
    const std::u16string_view name = path.substr(at, end - at);
    if (!name.empty() && name != u"." && name != u"..") {
      for (char16_t c : name) {
        if (IsInvalidCharacter(c))
          return {FileNameProblem::kInvalidCharacter, std::u16string(1, c)};
      }
      if (IsReservedDevice(name)) return {FileNameProblem::kReservedName, std::u16string(name)};
      if (name.back() == u'.' || name.back() == u' ') {
        return {FileNameProblem::kEndsInDotOrSpace, std::u16string(name)};
      }
    }
    at = end + 1;
  }
  if (!fullPath.starts_with(u"\\\\?\\") && fullPath.size() > kMaxPathUnits) {
    return {FileNameProblem::kTooLong, std::u16string(fullPath)};
  }
  return {};
}
