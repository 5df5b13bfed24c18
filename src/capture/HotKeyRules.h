#pragma once
// The rules a capture trigger must obey before it is armed: the hot key the user typed into
// the hot key control, and the delay typed into the seconds field.

#include <cstdint>
#include <optional>
#include <string_view>

// Modifier bits as the hot key control reports them (HOTKEYF_*), and as RegisterHotKey
// expects them (MOD_*). The two encodings differ, so they are never mixed up silently.
inline constexpr uint16_t kHotKeyShift = 0x01;    // HOTKEYF_SHIFT
inline constexpr uint16_t kHotKeyControl = 0x02;  // HOTKEYF_CONTROL
inline constexpr uint16_t kHotKeyAlt = 0x04;      // HOTKEYF_ALT
inline constexpr uint16_t kHotKeyExtended = 0x08; // HOTKEYF_EXT
inline constexpr uint32_t kModAlt = 0x0001;       // MOD_ALT
inline constexpr uint32_t kModControl = 0x0002;   // MOD_CONTROL
inline constexpr uint32_t kModShift = 0x0004;     // MOD_SHIFT

// The registration modifiers for the hot key control's modifiers; the extended-key flag
// describes the key, not a modifier, and is dropped.
uint32_t RegistrationModifiers(uint16_t hotKeyMods);

// Only 'A'..'Z' can be armed. Codes 0x61..0x7A (keypad digits and operators, F1..F11) look
// like lower-case letters but are different keys, so they are refused rather than folded.
bool IsLetterKey(uint16_t virtualKey);

// A key trigger needs both Ctrl and Alt, so that ordinary typing never fires a capture.
bool HasControlAndAlt(uint16_t hotKeyMods);

inline constexpr uint32_t kMinCaptureSeconds = 1;
inline constexpr uint32_t kMaxCaptureSeconds = 99999999;

// The seconds typed into the delay field: decimal digits, optionally grouped by commas as the
// up-down control writes numbers of four digits and more ("1,000"), with blanks around them.
// nullopt for anything else and for values outside kMinCaptureSeconds..kMaxCaptureSeconds.
std::optional<uint32_t> ParseCaptureSeconds(std::u16string_view text);

// The timer delay for the capture method (0 at once, 1 after `seconds`). The largest accepted
// delay does not fit a 32-bit count of milliseconds, and the system would clamp anything above
// its own maximum anyway, so the product is held there instead of wrapping to a short delay.
inline constexpr uint32_t kMaxTimerMilliseconds = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM
uint32_t CaptureDelayMilliseconds(int32_t method, uint32_t seconds);
