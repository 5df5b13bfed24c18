/*
 * Works on a copy; each bar becomes one NUL, length unchanged.
 */
#include "cursor/FileDialogFilter.h"

std::u16string FileDialogFilter(std::u16string_view barSeparated) {
  std::u16string filter(barSeparated);
  for (char16_t& c : filter) {
    if (c == u'|') c = u'\0';
  }
  return filter;
}
