/*
 * Runs the hot key and delay rules over tables of inputs and expected results, without a window or
 * a registered key. The rows cluster around the edges of each rule: neighbouring key codes, single
 * modifiers, the limits of the seconds and products that would wrap.
 */
#include "capture/HotKeyRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

TEST(HotKeyRules, ModifiersTranslateBitByBitAndDropTheExtendedFlag) {
  struct Case {
    uint16_t hotKeyMods;
    uint32_t registration;
  };
  // Shift is 0x01 in and 0x04 out, Alt 0x04 in and 0x01 out, while Control is 0x02 in both.
  // Passing the bits through untranslated would therefore survive the Control row and the row with
  // all three; the rows with Shift or Alt alone expose it.
  const Case cases[] = {
      {0, 0},
      {kHotKeyShift, kModShift},
      {kHotKeyControl, kModControl},
      {kHotKeyAlt, kModAlt},
      {kHotKeyControl | kHotKeyAlt, kModControl | kModAlt},
      {kHotKeyShift | kHotKeyControl | kHotKeyAlt, kModShift | kModControl | kModAlt},
      {kHotKeyExtended, 0},
      {kHotKeyExtended | kHotKeyAlt | kHotKeyShift, kModAlt | kModShift},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hotKeyMods);
    EXPECT_EQ(RegistrationModifiers(c.hotKeyMods), c.registration);
  }
}

TEST(HotKeyRules, OnlyUpperCaseLetterCodesAreLetterKeys) {
  struct Case {
    uint16_t vk;
    bool letter;
  };
  // 0x141 has 'A' (0x41) as its low byte, so a comparison narrowed to eight bits would wrongly
  // accept it.
  const Case cases[] = {
      {'A', true},  {'Q', true},  {'Z', true},
      {'@', false},  // just below 'A'
      {'[', false},  // just above 'Z'
      {'0', false}, {0x61, false},  // keypad 1, looks like 'a'
      {0x70, false},                // F1, looks like 'p'
      {0x7A, false},                // F11, looks like 'z'
      {0x141, false},               // 'A' with a stray high byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(IsLetterKey(c.vk), c.letter);
  }
}

TEST(HotKeyRules, KeyTriggerNeedsBothControlAndAlt) {
  struct Case {
    uint16_t mods;
    bool accepted;
  };
  // Rows with one of the two keys plus Shift make sure that neither a single matching bit nor the
  // mere number of modifiers is enough.
  const Case cases[] = {
      {kHotKeyControl | kHotKeyAlt, true},
      {kHotKeyControl | kHotKeyAlt | kHotKeyShift, true},
      {kHotKeyControl | kHotKeyAlt | kHotKeyExtended, true},
      {kHotKeyControl, false},
      {kHotKeyAlt | kHotKeyShift, false},
      {kHotKeyControl | kHotKeyShift | kHotKeyExtended, false},
      {0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mods);
    EXPECT_EQ(HasControlAndAlt(c.mods), c.accepted);
  }
}

TEST(HotKeyRules, SecondsAreWholeNumbersFromOneToTheLimit) {
  struct Case {
    std::u16string_view text;
    std::optional<uint32_t> seconds;
  };
  // 99999999 and 100000000 sit on either side of the limit. The row with nine leading zeros shows
  // that the value counts, not the number of digits.
  const Case cases[] = {
      {u"1", 1},
      {u"3", 3},
      {u"99999999", 99999999},
      {u"0000000001", 1},
      {u"  42\t", 42},
      {u"1,000", 1000},  // as the up-down control writes it
      {u"32,767", 32767},
      {u"0", std::nullopt},
      {u"100000000", std::nullopt},
      {u"4294967297", std::nullopt},             // wraps to 1 in 32 bits
      {u"18446744073709551617", std::nullopt},   // wraps to 1 in 64 bits
      {u"", std::nullopt},
      {u"   ", std::nullopt},
      {u"abc", std::nullopt},
      {u"12a", std::nullopt},
      {u"-5", std::nullopt},
      {u"+5", std::nullopt},
      {u"1 2", std::nullopt},
      {u",1", std::nullopt},
      {u"1,", std::nullopt},
      {u"1,,0", std::nullopt},
      {u"\uFF14\uFF12", std::nullopt},  // full-width digits
  };
  for (const Case& c : cases) {
    // The index comes from the element's address, so `c` must stay a reference into `cases` and
    // not become a copy.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(ParseCaptureSeconds(c.text), c.seconds);
  }
}

TEST(HotKeyRules, TimerDelayIsOneSecondAtOnceAndHeldAtTheSystemMaximum) {
  struct Case {
    int32_t method;
    uint32_t seconds;
    uint32_t milliseconds;
  };
  // 2147483 seconds give 2147483000 ms, just under the maximum of 2147483647; one second more
  // gives 2147484000 and is held.
  const Case cases[] = {
      {0, 3, 1000},  // at once ignores the seconds
      {1, 1, 1000},
      {1, 3, 3000},
      {1, 2147483, 2147483000},
      {1, 2147484, kMaxTimerMilliseconds},
      {1, 4294968, kMaxTimerMilliseconds},  // wraps to 704 ms in 32 bits
      {1, 99999999, kMaxTimerMilliseconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CaptureDelayMilliseconds(c.method, c.seconds), c.milliseconds);
  }
}
