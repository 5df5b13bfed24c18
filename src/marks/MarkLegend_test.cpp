/*
 * Checks the way from marks to a legend: which badges of a real layout become entries, and what
 * text the entries give. The Markdown cases build their entries by hand, so they depend on no
 * layout.
 */
#include "marks/MarkLegend.h"

#include <gtest/gtest.h>

#include "marks/MarkTestPictures.h"

TEST(LegendEntries, OneForEachShownBadgeInOrder) {
  Mark first = MarkOn(MarkKind::kNumber, {{10, 10, 50, 30}, {500, 500, 520, 520}});
  first.targets[0].control = 2;
  first.targets[1].control = 9;  // outside the picture: no badge shown, no entry
  Mark second = MarkOn(MarkKind::kNumber, {{60, 60, 90, 80}});
  second.label.assign(1, 'B');
  MarkLayout layout;
  ASSERT_TRUE(
      LayOutMarks({first, MarkOn(MarkKind::kFrame, {{0, 0, 4, 4}}), second}, 200, 100, 4, layout));
  // The layout holds three badges: "4", the hidden one of the target outside the 200 x 100
  // picture, and "B". The frame adds none. Entry 1 therefore matches badge 2 below.
  const std::vector<LegendEntry> entries = LegendEntries(layout);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, "4");
  EXPECT_EQ(entries[0].control, 2);
  EXPECT_EQ(entries[0].rect, (Rect{10, 10, 50, 30}));
  EXPECT_EQ(entries[0].badge, layout.badges[0].place);
  EXPECT_EQ(entries[1].label, "B");
  // No control was set on this target, so the default comes through.
  EXPECT_EQ(entries[1].control, -1);
  EXPECT_EQ(entries[1].badge, layout.badges[2].place);
  EXPECT_FALSE(entries[1].badge.IsEmpty());
}

TEST(LegendMarkdown, WritesOneListLinePerEntry) {
  struct Case {
    const char* name;
    const char* label;
    std::u16string caption;
    std::u16string description;
    std::string line;
  };
  // Text beyond ASCII is spelled out in UTF-8 bytes; \xE2\x80\x94 is the long dash between caption
  // and description. "+" is not among the escaped characters and leads a bullet as it stands.
  const Case cases[] = {
      {"number", "1", u"OK", u"push button", "1. **OK** \xE2\x80\x94 push button\n"},
      {"later number", "12", u"Cancel", u"push button",
       "12. **Cancel** \xE2\x80\x94 push button\n"},
      {"letter", "A", u"Proxy", u"check box", "- A. **Proxy** \xE2\x80\x94 check box\n"},
      {"no caption", "3", u"", u"edit", "3. edit\n"},
      {"no description", "4", u"Name", u"", "4. **Name**\n"},
      {"markup in the caption", "5", u"*Save* as_[x] <b> & `c` ~|\\", u"menu",
       "5. **\\*Save\\* as\\_\\[x\\] \\<b\\> \\& \\`c\\` \\~\\|\\\\** \xE2\x80\x94 menu\n"},
      {"line breaks become spaces", "6", u"two\r\nlines\tand a tab", u"static text",
       "6. **two  lines and a tab** \xE2\x80\x94 static text\n"},
      {"Japanese", "7", u"\u30AD\u30E3\u30F3\u30BB\u30EB", u"\u30DC\u30BF\u30F3",
       "7. **\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB** \xE2\x80\x94 "
       "\xE3\x83\x9C\xE3\x82\xBF\xE3\x83\xB3\n"},
      {"sign label", "+", u"Add", u"push button", "- +. **Add** \xE2\x80\x94 push button\n"},
  };
  std::vector<LegendEntry> all;
  std::string allText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LegendEntry entry;
    entry.label = c.label;
    entry.caption = c.caption;
    entry.description = c.description;
    EXPECT_EQ(LegendMarkdown({entry}), c.line);
    // The labels stay as given, 1, 12, A, 3 and so on: the list is not renumbered, and nothing is
    // written before, between or after the lines.
    all.push_back(entry);
    allText += c.line;
  }
  EXPECT_EQ(LegendMarkdown(all), allText) << "the lines follow each other in order";
  EXPECT_EQ(LegendMarkdown({}), "");
}
