#pragma once
// printf-style formatting into a std::string, for the short fixed-format texts the program
// shows (read-outs, zoom, sizes). Formats are literals of the program, never outside input.

#include <cstdio>
#include <string>

template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof(buffer), format, args...);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof(buffer)) return std::string(buffer, size_t(length));
  std::string text(size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(size_t(length));
  return text;
}
