#pragma once
// Keys a script names in words: "Alt+F", "Ctrl+Shift+Tab", "Down Down Enter". Chords are
// separated by spaces; within a chord, modifiers (Ctrl, Alt, Shift, Win) are joined to the key
// by '+'. A modifier alone is a chord too ("Alt" taps the Alt key, which opens the menu bar).
// Names match regardless of the case of ASCII letters.
//
// The result is the presses and releases in the order a keyboard gives them: each chord's
// modifiers go down in the order written, then its key goes down and up, then the modifiers
// come up in reverse order.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A virtual-key code as the platform numbers them (0x41 for A, 0x0D for Enter, ...).
using VirtualKey = uint16_t;

struct KeyEvent {
  VirtualKey key = 0;
  bool up = false;
  // Keys of the extended block (arrows, Insert, Delete, Home, End, Page Up/Down, the
  // Windows and application keys) carry the extended flag, or the system reads them as the
  // numeric keypad's.
  bool extended = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Nullopt for empty text, an unknown name, an empty part ("Ctrl++", "Alt+"), a modifier after
// the key ("F+Alt"), a modifier named twice in one chord, or more than 256 chords.
std::optional<std::vector<KeyEvent>> ParseKeys(std::u16string_view text);

// The virtual key a name stands for ("Enter", "F5", "A", "7"); nullopt when none does.
std::optional<VirtualKey> KeyByName(std::u16string_view name);
