#include "text/NearestName.h"

#include <gtest/gtest.h>

#include <string>

TEST(NearestName, SuggestsOnlyWhatATypoCouldHaveMeant) {
  constexpr std::u16string_view commands[] = {u"list", u"tree", u"capture"};
  constexpr std::u16string_view options[] = {u"--window", u"--out", u"--map", u"--control"};
  struct Case {
    const char* name;
    std::u16string_view typed;
    std::span<const std::u16string_view> known;
    std::optional<std::u16string_view> expected;
  };
  const Case cases[] = {
      {"a letter missing", u"captur", commands, u"capture"},
      {"a letter missing in a short name", u"lst", commands, u"list"},
      {"two neighbours swapped", u"tere", commands, u"tree"},
      {"case is no edit", u"CAPTURE", commands, u"capture"},
      {"nothing close", u"frobnicate", commands, std::nullopt},
      {"two edits are too many for a short name", u"lt", commands, std::nullopt},
      {"a mistyped option", u"--windw", options, u"--window"},
      {"two edits in a long option", u"--contrl", options, u"--control"},
      {"the dashes count as letters typed", u"-out", options, u"--out"},
      {"empty", u"", commands, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestName(c.typed, c.known), c.expected);
  }
}
