/*
 * Converts text between UTF-16 and UTF-8 and escapes UTF-16 text for JSON strings and HTML. The
 * UTF-16 readers share one decoding loop, which passes single code points to a callback that
 * escapes them or encodes them as UTF-8. Malformed input is never reported: in both directions it
 * turns into U+FFFD and the conversion goes on.
 */
#include "text/MarkupText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Calls `emit` with each code point of the UTF-16 text, unpaired surrogates replaced.
template <typename Emit>
void ForEachCodePoint(std::u16string_view text, Emit emit) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      emit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // Only this unit is replaced; the next is read on its own, so D800 0041 gives U+FFFD and
      // then "A".
      emit(kReplacement);
    } else {
      emit(char32_t(unit));
    }
  }
}

// Does not check c: callers must pass no surrogate and nothing above 0x10FFFF, which
// ForEachCodePoint ensures. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes the low 16 bits only, so c must be below 0x10000.
void AppendHex4(std::string& out, char32_t c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(c >> shift) & 0xF];
}

bool IsHtmlForbidden(char32_t c) {
  if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c >= 0xFDD0 && c <= 0xFDEF) return true;
  // True for the last two code points of every plane, such as 0xFFFE and 0x1FFFF.
  return (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no byte yields more than one unit.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    // Stays 0 for bytes that cannot start a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF.
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
      minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      minimum = 0x10000;
    }
    bool valid = length > 0 && i + size_t(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(text[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and values past the
    // Unicode range.
    if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      out += char16_t(kReplacement);
      // Skips one byte, not the whole sequence, so E2 82 41 gives two U+FFFD and keeps the "A".
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += size_t(length);
  }
  return out;
}

void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  ForEachCodePoint(text, [&](char32_t c) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // JSON allows U+2028 and U+2029 unescaped, but JavaScript treats them as line terminators.
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
          AppendHex4(out, c);
        } else {
          AppendUtf8(out, c);
        }
    }
  });
  out += '"';
}

// Both quote signs are escaped, so the result also fits inside a quoted attribute. Text that
// already holds entities is escaped again: "&lt;" becomes "&amp;lt;".
void AppendHtmlText(std::string& out, std::u16string_view text) {
  ForEachCodePoint(text, [&](char32_t c) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: AppendUtf8(out, IsHtmlForbidden(c) ? kReplacement : c);
    }
  });
}
