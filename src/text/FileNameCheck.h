#pragma once
// Names the file system of Windows refuses, found before anything is captured or written, so a
// script learns why ("CON.png" is a device, not a file) instead of a bare "file not found".

#include <cstddef>
#include <string>
#include <string_view>

enum class FileNameProblem {
  kNone,
  kReservedName,      // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
  kInvalidCharacter,  // < > : " | ? * or a control character
  kEndsInDotOrSpace,  // the system would silently drop the ending
  kTooLong,           // the full path does not fit the platform's path limit
};

struct FileNameCheck {
  FileNameProblem problem = FileNameProblem::kNone;
  std::u16string part;  // the offending name, or the character for kInvalidCharacter
};

// The longest full path, in UTF-16 code units, that plain file calls accept (MAX_PATH less the
// terminating null).
inline constexpr size_t kMaxPathUnits = 259;

// Checks each name of `path` (relative or absolute; a drive "C:", a UNC root or "\\?\" prefix
// is not a name) and, when `fullPath` is given, its length.
FileNameCheck CheckFileName(std::u16string_view path, std::u16string_view fullPath = {});
