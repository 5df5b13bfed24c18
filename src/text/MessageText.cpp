#include "text/MessageText.h"

std::u16string FillMessage(std::u16string_view text, std::u16string_view first,
                           std::u16string_view second) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size()) {
      const char16_t next = text[i + 1];
      if (next == u'1' || next == u'2' || next == u'%') {
        if (next == u'1')
          out += first;
        else if (next == u'2')
          out += second;
        else
          out += u'%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::u16string WithoutAccessKeys(std::u16string_view caption) {
  std::u16string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // "&&" is one ampersand; a single one marks the next letter and is not drawn.
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}
