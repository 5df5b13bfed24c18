/*
 * Pins the exact text of ControlItemText: its punctuation, and the cut at 258 code units on both
 * sides of the limit.
 */
#include "capture/ControlItemText.h"

#include <gtest/gtest.h>

TEST(ControlItemText, QuotesTheCaptionAndKeepsTheClassAsReported) {
  struct Case {
    const char* name;
    std::u16string_view caption;
    std::u16string_view className;
    std::u16string_view expected;
  };
  // Quotation marks inside a caption stay unescaped, and empty parts still leave the two marks and
  // the colon.
  const Case cases[] = {
      {"plain", u"OK", u"Button", u"\"OK\":Button"},
      {"no caption", u"", u"Static", u"\"\":Static"},
      {"quotes inside", u"say \"hi\"", u"Edit", u"\"say \"hi\"\":Edit"},
      {"Japanese", u"\u958B\u304F", u"#32770", u"\"\u958B\u304F\":#32770"},
      {"nothing at all", u"", u"", u"\"\":"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ControlItemText(c.caption, c.className), c.expected);
  }
}

TEST(ControlItemText, CutsCaptionAndClassAt258CodeUnitsEach) {
  const std::u16string caption = std::u16string(258, u'c') + u"CUT";
  // The capital K is unit 258, the last one kept, so a cut one unit early fails too.
  const std::u16string className = std::u16string(257, u'k') + u"K" + u"CUT";
  EXPECT_EQ(ControlItemText(caption, className),
            u"\"" + std::u16string(258, u'c') + u"\":" + std::u16string(257, u'k') + u"K");

  // Texts of exactly the limit stay whole.
  const std::u16string exact(258, u'x');
  EXPECT_EQ(ControlItemText(exact, exact), u"\"" + exact + u"\":" + exact);
}
