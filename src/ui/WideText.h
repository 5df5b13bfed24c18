#pragma once
// Texts between the portable code (UTF-16 as std::u16string, plain ASCII as std::string) and
// the platform's wide strings, which are UTF-16 too on this platform.

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the platform's wide texts are UTF-16");

inline std::u16string ToU16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}
inline std::wstring ToWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}
// Texts the portable code formats from ASCII alone (numbers, units).
inline std::wstring WidenAscii(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}
