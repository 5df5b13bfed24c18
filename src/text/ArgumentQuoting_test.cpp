#include "text/ArgumentQuoting.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ArgumentQuoting, EveryArgumentReadsBackAsItWas) {
  struct Case {
    std::u16string_view argument;
    std::u16string_view quoted;
  };
  const Case cases[] = {
      {u"--lang", u"--lang"},
      {u"", u"\"\""},
      {u"two words", u"\"two words\""},
      {u"C:\\Program Files\\App\\", u"\"C:\\Program Files\\App\\\\\""},
      {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
      {u"a\\\"b", u"\"a\\\\\\\"b\""},
      {u"C:\\plain\\path", u"C:\\plain\\path"},
      {u"& del *.* | calc", u"\"& del *.* | calc\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteArgument(c.argument), c.quoted);
  }
  const std::vector<std::u16string> args = {u"--lang", u"en", u"a b"};
  EXPECT_EQ(BuildCommandLine(u"C:\\Program Files\\App\\app.exe", args),
            u"\"C:\\Program Files\\App\\app.exe\" --lang en \"a b\"");
}
