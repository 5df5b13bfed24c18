/*
 * Turns key text into a flat list of presses and releases. ParseKeys cuts the text at spaces and
 * hands each chord to AddChord, which cuts it at '+' and tries each part as a modifier before
 * asking KeyByName. AddChord appends to the list ParseKeys owns. The first malformed chord makes
 * ParseKeys return nullopt, so events gathered from earlier chords are not handed out.
 */
#include "automation/KeySequence.h"

#include <array>
#include <string>

namespace {

struct NamedKey {
  std::u16string_view name;
  VirtualKey key;
};

// Virtual-key codes as the platform numbers them.
constexpr VirtualKey kShift = 0x10;
constexpr VirtualKey kControl = 0x11;
constexpr VirtualKey kAlt = 0x12;
constexpr VirtualKey kWin = 0x5B;

constexpr NamedKey kModifiers[] = {
    {u"ctrl", kControl}, {u"control", kControl}, {u"alt", kAlt}, {u"shift", kShift}, {u"win", kWin},
};

// Names are compared with lower-cased input, so an entry holding a capital would never match. The
// '+' key needs a word because the character itself separates the parts of a chord.
constexpr NamedKey kNamedKeys[] = {
    {u"backspace", 0x08}, {u"tab", 0x09},      {u"enter", 0x0D},  {u"return", 0x0D},
    {u"pause", 0x13},     {u"capslock", 0x14}, {u"esc", 0x1B},    {u"escape", 0x1B},
    {u"space", 0x20},     {u"pageup", 0x21},   {u"pgup", 0x21},   {u"pagedown", 0x22},
    {u"pgdn", 0x22},      {u"end", 0x23},      {u"home", 0x24},   {u"left", 0x25},
    {u"up", 0x26},        {u"right", 0x27},    {u"down", 0x28},   {u"printscreen", 0x2C},
    {u"insert", 0x2D},    {u"ins", 0x2D},      {u"delete", 0x2E}, {u"del", 0x2E},
    {u"apps", 0x5D},      {u"menu", 0x5D},     {u"plus", 0xBB},   {u"comma", 0xBC},
    {u"minus", 0xBD},     {u"period", 0xBE},
};

constexpr VirtualKey kExtendedKeys[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                        0x28, 0x2C, 0x2D, 0x2E, 0x5B, 0x5D};

constexpr size_t kMaxChords = 256;

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = LowerAscii(c);
  return lower;
}

std::optional<VirtualKey> ModifierByName(std::u16string_view name) {
  const std::u16string lower = Lower(name);
  for (const NamedKey& m : kModifiers) {
    if (m.name == lower) return m.key;
  }
  return std::nullopt;
}

bool IsExtended(VirtualKey key) {
  for (VirtualKey k : kExtendedKeys) {
    if (k == key) return true;
  }
  return false;
}

// The press and the release of a key both get their flag here, so the two agree. A held Win is
// flagged too, since 0x5B is in the table.
KeyEvent Event(VirtualKey key, bool up) {
  return KeyEvent{key, up, IsExtended(key)};
}

// One chord ("Ctrl+Shift+Tab", "Alt") appended to `events`; false when it is malformed.
bool AddChord(std::u16string_view chord, std::vector<KeyEvent>& events) {
  std::vector<VirtualKey> modifiers;
  std::optional<VirtualKey> key;
  size_t at = 0;
  while (true) {
    const size_t plus = chord.find(u'+', at);
    const std::u16string_view part =
        chord.substr(at, plus == std::u16string_view::npos ? std::u16string_view::npos : plus - at);
    // A key found in an earlier pass means this part follows it, which refuses "F+Alt" and "A+B".
    // In "Ctrl++" the second pass starts on the second '+' and finds an empty part.
    if (part.empty() || key) return false;
    const bool last = plus == std::u16string_view::npos;
    if (const std::optional<VirtualKey> modifier = ModifierByName(part)) {
      // Codes are compared, not spellings, so "Ctrl+Control+A" is refused as well.
      for (VirtualKey m : modifiers) {
        if (m == *modifier) return false;
      }
      modifiers.push_back(*modifier);
    } else {
      key = KeyByName(part);
      if (!key) return false;
    }
    if (last) break;
    at = plus + 1;
  }
  // Without a key, each part read has added a modifier, so the list cannot be empty here.
  if (!key) {
    // A modifier alone is tapped: the last one named is the key, the others are held.
    key = modifiers.back();
    modifiers.pop_back();
  }
  for (VirtualKey m : modifiers) events.push_back(Event(m, false));
  events.push_back(Event(*key, false));
  events.push_back(Event(*key, true));
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) events.push_back(Event(*m, true));
  return true;
}

}  // namespace

std::optional<VirtualKey> KeyByName(std::u16string_view name) {
  if (name.size() == 1) {
    const char16_t c = LowerAscii(name[0]);
    if (c >= u'a' && c <= u'z') return VirtualKey(0x41 + (c - u'a'));
    if (c >= u'0' && c <= u'9') return VirtualKey(0x30 + (c - u'0'));
    return std::nullopt;
  }
  const std::u16string lower = Lower(name);
  // Names of one character have already returned, and an empty name reads the string's terminator
  // at index 0 and fails the test. "F12" gives 1 * 10 + 2 = 12, hence 0x70 + 11 = 0x7B.
  if (lower.size() <= 3 && lower[0] == u'f' && lower[1] >= u'1' && lower[1] <= u'9') {
    int number = lower[1] - u'0';
    if (lower.size() == 3) {
      if (lower[2] < u'0' || lower[2] > u'9') return std::nullopt;
      number = number * 10 + (lower[2] - u'0');
    }
    if (number >= 1 && number <= 24) return VirtualKey(0x70 + number - 1);
    return std::nullopt;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == lower) return k.key;
  }
  return std::nullopt;
}

std::optional<std::vector<KeyEvent>> ParseKeys(std::u16string_view text) {
  std::vector<KeyEvent> events;
  size_t chords = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == u' ') {
      ++at;
      continue;
    }
    size_t end = text.find(u' ', at);
    if (end == std::u16string_view::npos) end = text.size();
    // Counted before the chord is parsed, so the 257th is refused whatever it holds.
    if (++chords > kMaxChords) return std::nullopt;
    if (!AddChord(text.substr(at, end - at), events)) return std::nullopt;
    at = end;
  }
  // Text made of spaces alone gets through the loop without a chord and is refused here.
  if (events.empty()) return std::nullopt;
  return events;
}
