/*
 * Turns a selector text into a kind with a text or a number, then tests that result against a list
 * of windows. The parser settles the syntax and refuses empty or malformed values, so the matching
 * step can compare without checking again. Both steps share helpers that fold the letters A to Z
 * and leave other characters as they are. Nothing is kept between calls, and the result of a match
 * is a list of positions in the caller's own span.
 */
#include "capture/WindowSelector.h"

#include <algorithm>

namespace {

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}

// An empty `part` would be found in any non-empty text, so ParseWindowSelector refuses "title~"
// with nothing after it.
bool ContainsIgnoringAsciiCase(std::u16string_view text, std::u16string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); }) !=
         text.end();
}

// Refuses a digit before it would push the value past `limit`, so the arithmetic cannot wrap. With
// base 10 and limit 4294967295, the value 429496729 accepts a final 5, because (limit - 5) / 10 is
// 429496729, but refuses a 6, because (limit - 6) / 10 is 429496728.
std::optional<uint64_t> ParseNumber(std::u16string_view text, int base, uint64_t limit) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : text) {
    int digit = -1;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit < 0 || digit >= base) return std::nullopt;
    if (value > (limit - uint64_t(digit)) / uint64_t(base)) return std::nullopt;
    value = value * uint64_t(base) + uint64_t(digit);
  }
  return value;
}

}  // namespace

// Keywords are compared with their case, so "Desktop" or "PID=3" falls through to the last branch
// and becomes an exact title.
std::optional<WindowSelector> ParseWindowSelector(std::u16string_view text) {
  WindowSelector s;
  if (text.empty()) return std::nullopt;
  if (text == u"desktop") {
    s.kind = WindowSelector::Kind::kDesktop;
  } else if (text.starts_with(u"title~")) {
    s.kind = WindowSelector::Kind::kTitlePart;
    s.text = text.substr(6);
    if (s.text.empty()) return std::nullopt;
  } else if (text.starts_with(u"class=")) {
    s.kind = WindowSelector::Kind::kClass;
    s.text = text.substr(6);
    if (s.text.empty()) return std::nullopt;
  } else if (text.starts_with(u"pid=")) {
    s.kind = WindowSelector::Kind::kProcess;
    const std::optional<uint64_t> pid = ParseNumber(text.substr(4), 10, UINT32_MAX);
    if (!pid) return std::nullopt;
    s.number = *pid;
  } else if (text.starts_with(u"hwnd=")) {
    s.kind = WindowSelector::Kind::kHandle;
    std::u16string_view digits = text.substr(5);
    if (digits.starts_with(u"0x") || digits.starts_with(u"0X")) digits.remove_prefix(2);
    const std::optional<uint64_t> handle = ParseNumber(digits, 16, UINT64_MAX);
    // Zero is the "no window" value, so it is refused like a malformed number. A bare "0x" has no
    // digits left by now and fails in ParseNumber.
    if (!handle || *handle == kNoWindow) return std::nullopt;
    s.number = *handle;
  } else {
    s.kind = WindowSelector::Kind::kTitle;
    s.text = text;
  }
  return s;
}

std::vector<size_t> MatchWindows(const WindowSelector& selector,
                                 std::span<const WindowFacts> windows) {
  std::vector<size_t> matches;
  for (size_t i = 0; i < windows.size(); ++i) {
    const WindowFacts& w = windows[i];
    bool match = false;
    switch (selector.kind) {
      case WindowSelector::Kind::kDesktop: match = w.desktop; break;
      case WindowSelector::Kind::kTitle: match = !w.desktop && w.title == selector.text; break;
      case WindowSelector::Kind::kTitlePart:
        match = !w.desktop && ContainsIgnoringAsciiCase(w.title, selector.text);
        break;
      case WindowSelector::Kind::kClass:
        match = EqualIgnoringAsciiCase(w.className, selector.text);
        break;
      case WindowSelector::Kind::kProcess:
        match = !w.desktop && w.processId == selector.number;
        break;
      case WindowSelector::Kind::kHandle: match = w.window == selector.number; break;
    }
    if (match) matches.push_back(i);
  }
  return matches;
}
