/*
 * Decides whether a hot key and a typed delay are acceptable, and converts them to the values for
 * registration and the timer. The functions share no state and do not call one another, so a
 * caller has to apply the checks itself before using the conversions.
 */
#include "capture/HotKeyRules.h"

#include <algorithm>

uint32_t RegistrationModifiers(uint16_t hotKeyMods) {
  uint32_t mods = 0;
  if (hotKeyMods & kHotKeyAlt) mods |= kModAlt;
  if (hotKeyMods & kHotKeyControl) mods |= kModControl;
  if (hotKeyMods & kHotKeyShift) mods |= kModShift;
  return mods;
}

bool IsLetterKey(uint16_t virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }

bool HasControlAndAlt(uint16_t hotKeyMods) {
  constexpr uint16_t kBoth = kHotKeyControl | kHotKeyAlt;
  // Compared with the full mask, since Ctrl + Shift (0x03) still leaves 0x02 after masking with
  // 0x06.
  return (hotKeyMods & kBoth) == kBoth;
}

std::optional<uint32_t> ParseCaptureSeconds(std::u16string_view text) {
  auto isBlank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  auto isDigit = [](char16_t unit) { return unit >= u'0' && unit <= u'9'; };
  // The value is capped just above the limit as it grows, so any number of digits is read
  // without overflow and still refused.
  uint64_t value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u',') {
      // Only the neighbours of a comma are checked, not the group size, so "1,0" reads as 10.
      const bool between = i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) &&
                           isDigit(text[i + 1]);
      if (!between) return std::nullopt;
      continue;
    }
    if (!isDigit(unit)) return std::nullopt;
    // Once the value reaches 100000000, further digits keep it there.
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(unit - u'0'),
                               uint64_t{kMaxCaptureSeconds} + 1);
  }
  if (value < kMinCaptureSeconds || value > kMaxCaptureSeconds) return std::nullopt;
  return static_cast<uint32_t>(value);
}

uint32_t CaptureDelayMilliseconds(int32_t method, uint32_t seconds) {
  // Any method but 1 gets the fixed second, not just 0.
  if (method != 1) return 1000;
  return static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{seconds} * 1000, kMaxTimerMilliseconds));
}
