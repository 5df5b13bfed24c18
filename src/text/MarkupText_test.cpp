/*
 * Pins down the text converters by exact code units and bytes. Well-formed samples must survive
 * the trip to UTF-8 and back, while broken input must give a fixed number of U+FFFD. The JSON and
 * HTML tests compare whole output strings, since both routines append to a string the caller owns.
 */
#include "text/MarkupText.h"

#include <gtest/gtest.h>

TEST(MarkupText, Utf8RoundTripsAndReplacesBrokenSequences) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {"ascii", u"OK", "OK"},
      {"two and three bytes", u"\u00E9\u30C7", "\xC3\xA9\xE3\x83\x87"},
      {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"edge of the BMP", u"\uFFFD\u07FF\u0800", "\xEF\xBF\xBD\xDF\xBF\xE0\xA0\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
  }
  // Lone surrogates of window captions, and bytes no encoder makes.
  EXPECT_EQ(Utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // Decoded loosely, these two bytes would give U+002F, a slash; each is replaced by itself
  // instead.
  EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong";
  // The three bytes would decode to U+D800.
  EXPECT_EQ(Utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";
  EXPECT_EQ(Utf16FromUtf8("\xE3\x83"), u"\uFFFD\uFFFD") << "cut short";
  EXPECT_EQ(Utf16FromUtf8("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD") << "past U+10FFFF";
}

TEST(MarkupText, JsonStringsEscapeQuotesBackslashesAndControls) {
  std::string out;
  AppendJsonString(out, u"say \"hi\"\\\n\t\x01\u2028\u30C7");
  EXPECT_EQ(out, "\"say \\\"hi\\\"\\\\\\n\\t\\u0001\\u2028\xE3\x83\x87\"");
}

TEST(MarkupText, HtmlTextEscapesMarkupAndReplacesForbiddenCharacters) {
  std::string out;
  AppendHtmlText(out, u"<b a='1'>\"x\" & y</b>");
  EXPECT_EQ(out, "&lt;b a=&#39;1&#39;&gt;&quot;x&quot; &amp; y&lt;/b&gt;");
  out.clear();
  AppendHtmlText(out, std::u16string{u'a', char16_t(0), u'\x1B', u'\t', char16_t(0x85),
                                     char16_t(0xFFFF), char16_t(0xFDD0), u'b'});
  // Five of the eight units are replaced and the tab stays. The literal is split before "b"
  // because a hex escape would take that letter as another digit.
  EXPECT_EQ(out,
            "a\xEF\xBF\xBD\xEF\xBF\xBD\t\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}
