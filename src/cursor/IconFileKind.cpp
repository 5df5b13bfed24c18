/*
 * Sorts a path by its extension into one of three ways to open its images.
 */
#include "cursor/IconFileKind.h"

#include "text/PathText.h"

namespace {

// `lower` must hold no capitals, since only `text` is folded.
bool EqualsIgnoringAsciiCase(const std::u16string& text, const char16_t* lower) {
  size_t i = 0;
  for (; i < text.size() && lower[i] != u'\0'; ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[i]) return false;
  }
  // Both must end together: "an" stops early and "anim" runs on, so neither matches "ani".
  return i == text.size() && lower[i] == u'\0';
}

}  // namespace

IconFileKind IconFileKindOf(const std::u16string& path) {
  const std::u16string extension = GetFileExtension(path);
  if (EqualsIgnoringAsciiCase(extension, u"ani")) return IconFileKind::AnimatedCursor;
  if (EqualsIgnoringAsciiCase(extension, u"cur")) return IconFileKind::Cursor;
  return IconFileKind::IconsByIndex;
}
