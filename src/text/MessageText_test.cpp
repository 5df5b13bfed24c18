#include "text/MessageText.h"

#include <gtest/gtest.h>

TEST(MessageText, MessagesFillTheirPlaceholdersOnce) {
  EXPECT_EQ(FillMessage(u"no %1 in %2", u"x", u"y"), u"no x in y");
  EXPECT_EQ(FillMessage(u"%1 %1", u"%2", u"z"), u"%2 %2") << "arguments are not templates";
  EXPECT_EQ(FillMessage(u"100%% %3 %", u"a"), u"100% %3 %");
}

TEST(MessageText, CaptionsLoseTheirAccessKeyMarkers) {
  struct Case {
    std::u16string_view caption;
    std::u16string_view shown;
  };
  const Case cases[] = {
      {u"&File", u"File"},
      {u"Save &As...", u"Save As..."},
      {u"Fish && Chips", u"Fish & Chips"},
      {u"&&&Go", u"&Go"},
      {u"trailing &", u"trailing "},
      {u"", u""},
      {u"ファイル(&F)", u"ファイル(F)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutAccessKeys(c.caption), c.shown);
  }
}
