/*
 * Checks selectors from text to matched positions by parsing each one and running it over a fixed
 * window list, so no desktop is needed. A second test feeds the parser values it must refuse,
 * along with the nearest values it must accept.
 */
#include "capture/WindowSelector.h"

#include <gtest/gtest.h>

namespace {

// The expected results are positions in this array, so its order matters. Entries 1 and 2 share a
// process and the word "Sample", entries 2 and 3 share a class, and the last handle does not fit
// in 32 bits.
const WindowFacts kWindows[] = {
    {0x10010, true, u"", u"#32769", 8, Rect{0, 0, 1280, 1024}},
    {0x20044, false, u"Sample", u"#32770", 300, Rect{10, 10, 410, 310}},
    {0x30020, false, u"Sample - Notes", u"ZephicNotes", 300, Rect{20, 20, 220, 120}},
    {0x40010, false, u"", u"ZephicNotes", 412, Rect{30, 30, 130, 130}},
    {0xFFFFFFFF00000001, false, u"Big handle", u"Other", 500, Rect{0, 0, 10, 10}},
};

}  // namespace

TEST(WindowSelector, MatchesEachForm) {
  struct Case {
    const char* name;
    std::u16string selector;
    std::vector<size_t> expected;
  };
  const Case cases[] = {
      {"desktop", u"desktop", {0}},
      {"exact title", u"Sample", {1}},
      {"exact title is case-sensitive", u"sample", {}},
      {"title part, any ASCII case", u"title~sAMPLE", {1, 2}},
      {"title part never the desktop", u"title~desk", {}},
      {"class regardless of case", u"class=zephicnotes", {2, 3}},
      {"class of the desktop", u"class=#32769", {0}},
      {"class is whole", u"class=Zephic", {}},
      {"process", u"pid=300", {1, 2}},
      {"process of the desktop's owner", u"pid=8", {}},
      {"handle", u"hwnd=0x30020", {2}},
      {"handle without 0x, upper case", u"hwnd=4001A", {}},
      {"handle of the desktop", u"hwnd=0X10010", {0}},
      {"64-bit handle", u"hwnd=0xffffffff00000001", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<WindowSelector> s = ParseWindowSelector(c.selector);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(MatchWindows(*s, kWindows), c.expected);
  }
}

TEST(WindowSelector, MalformedSelectorsAreRefused) {
  // The two long numbers sit one past their limits: 4294967296 is 2^32, and the hexadecimal one is
  // 2^64, a 1 followed by sixteen zeros.
  for (const std::u16string text :
       {u"", u"title~", u"class=", u"pid=", u"pid=12a", u"pid=-1", u"pid=4294967296", u"hwnd=",
        u"hwnd=0x", u"hwnd=0xZZ", u"hwnd=0", u"hwnd=0x10000000000000000"}) {
    // Copying unit by unit into a narrow string works because these selectors are plain ASCII.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_FALSE(ParseWindowSelector(text).has_value());
  }
  EXPECT_TRUE(ParseWindowSelector(u"pid=4294967295").has_value());
  // Anything else is a title, even when it looks like a selector of another kind.
  const std::optional<WindowSelector> s = ParseWindowSelector(u"Title=x");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->kind, WindowSelector::Kind::kTitle);
}
