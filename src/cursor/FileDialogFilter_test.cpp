/*
 * Compares whole strings, embedded and closing NULs included, with and without bars.
 */
#include "cursor/FileDialogFilter.h"

#include <gtest/gtest.h>

TEST(FileDialogFilter, BarsBecomeTheTerminatorsTheDialogWants) {
  using namespace std::string_literals;
  struct Case {
    std::u16string_view text;
    std::u16string expected;
  };
  // The s suffix keeps the literal's full length; without it the expected string would end at its
  // first NUL.
  const Case cases[] = {
      {u"(*.cur,*.ani,*.exe,*.dll,*.ico)|*.cur;*.ani;*.exe;*.dll;*.ico||",
       u"(*.cur,*.ani,*.exe,*.dll,*.ico)\0*.cur;*.ani;*.exe;*.dll;*.ico\0\0"s},
      {u"Bitmaps|*.bmp|All|*.*||", u"Bitmaps\0*.bmp\0All\0*.*\0\0"s},
      {u"no bars", u"no bars"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.text.size());
    EXPECT_EQ(FileDialogFilter(c.text), c.expected);
  }
}
