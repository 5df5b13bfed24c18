/*
 * Checks ParseKeys from outside: the events it gives for good text, the text it refuses, and its
 * limit on chords. The first two tests run tables of named cases and compare whole event lists, so
 * a wrong order, a missing release or a wrong extended flag fails a case. KeyByName is exercised
 * through ParseKeys rather than called directly.
 */
#include "automation/KeySequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr VirtualKey kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kWin = 0x5B;

// The flag defaults to false, so a case has to state it for keys of the extended block.
KeyEvent Down(VirtualKey key, bool extended = false) {
  return KeyEvent{key, false, extended};
}
KeyEvent Up(VirtualKey key, bool extended = false) {
  return KeyEvent{key, true, extended};
}

}  // namespace

TEST(KeySequence, ReadsChordsInTheOrderAKeyboardGivesThem) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<KeyEvent> events;
  };
  const Case cases[] = {
      {"a letter", u"a", {Down(0x41), Up(0x41)}},
      {"a capital names the same key", u"Q", {Down(0x51), Up(0x51)}},
      {"a digit", u"7", {Down(0x37), Up(0x37)}},
      {"menu key", u"Alt+F", {Down(kAlt), Down(0x46), Up(0x46), Up(kAlt)}},
      {"names ignore case", u"cTRL+tAb", {Down(kCtrl), Down(0x09), Up(0x09), Up(kCtrl)}},
      {"two modifiers come up in reverse",
       u"Ctrl+Shift+Tab",
       {Down(kCtrl), Down(kShift), Down(0x09), Up(0x09), Up(kShift), Up(kCtrl)}},
      {"several chords",
       u"Down Down Enter",
       {Down(0x28, true), Up(0x28, true), Down(0x28, true), Up(0x28, true), Down(0x0D), Up(0x0D)}},
      {"extra spaces between chords",
       u"  Esc   Tab ",
       {Down(0x1B), Up(0x1B), Down(0x09), Up(0x09)}},
      {"a modifier alone is tapped", u"Alt", {Down(kAlt), Up(kAlt)}},
      {"modifiers alone: the last is tapped",
       u"Ctrl+Win",
       {Down(kCtrl), Down(kWin, true), Up(kWin, true), Up(kCtrl)}},
      {"function keys",
       u"F1 F12 F24",
       {Down(0x70), Up(0x70), Down(0x7B), Up(0x7B), Down(0x87), Up(0x87)}},
      {"the extended block",
       u"Home End PgUp PageDown Ins Del Left Right Up",
       {Down(0x24, true), Up(0x24, true), Down(0x23, true), Up(0x23, true), Down(0x21, true),
        Up(0x21, true), Down(0x22, true), Up(0x22, true), Down(0x2D, true), Up(0x2D, true),
        Down(0x2E, true), Up(0x2E, true), Down(0x25, true), Up(0x25, true), Down(0x27, true),
        Up(0x27, true), Down(0x26, true), Up(0x26, true)}},
      {"other names",
       u"Backspace Space Return Escape Plus Minus Comma Period",
       {Down(0x08), Up(0x08), Down(0x20), Up(0x20), Down(0x0D), Up(0x0D), Down(0x1B), Up(0x1B),
        Down(0xBB), Up(0xBB), Down(0xBD), Up(0xBD), Down(0xBC), Up(0xBC), Down(0xBE), Up(0xBE)}},
      {"control spelt out", u"Control+A", {Down(kCtrl), Down(0x41), Up(0x41), Up(kCtrl)}},
  };
  for (const Case& c : cases) {
    // Puts the case's name into a failure message, as the loop's assertions share the same source
    // lines.
    SCOPED_TRACE(c.name);
    const std::optional<std::vector<KeyEvent>> events = ParseKeys(c.text);
    // ASSERT leaves the test at once, because the next line dereferences the result.
    ASSERT_TRUE(events);
    EXPECT_EQ(*events, c.events);
  }
}

TEST(KeySequence, RefusesWhatNamesNoKey) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  // The cases end at different checks: "," in the one-character branch of KeyByName, "F25" at the
  // range check after its number is read, "F0" after the table search. "A\tB" is a single
  // three-character name, since the tab does not split it.
  const Case cases[] = {
      {"empty", u""},
      {"only spaces", u"   "},
      {"unknown name", u"Alt+Fish"},
      {"punctuation by itself", u","},
      {"empty part", u"Ctrl++"},
      {"trailing plus", u"Alt+"},
      {"leading plus", u"+A"},
      {"modifier after the key", u"F+Alt"},
      {"two keys in a chord", u"A+B"},
      {"modifier twice", u"Ctrl+Ctrl+A"},
      {"no function key 0", u"F0"},
      {"no function key 25", u"F25"},
      {"function key with letters", u"F1x"},
      {"a tab is not a separator", u"A\tB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseKeys(c.text));
  }
}

TEST(KeySequence, LimitsTheNumberOfChords) {
  std::u16string keys;
  for (int i = 0; i < 256; ++i) keys += u"A ";
  const std::optional<std::vector<KeyEvent>> most = ParseKeys(keys);
  ASSERT_TRUE(most);
  // 256 chords of one press and one release each make 512 events; the trailing space adds no
  // chord.
  EXPECT_EQ(most->size(), 512u);
  // The text already ends in a space, so the added letter forms chord 257 instead of lengthening
  // the last name.
  EXPECT_FALSE(ParseKeys(keys + u"A"));
}
