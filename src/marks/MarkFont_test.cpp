/*
 * Checks the font table through MarkGlyph: every character that labels need has a distinct,
 * non-empty shape within five columns, and others give null.
 */
#include "marks/MarkFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(MarkFont, HasDigitsAndLettersEachItsOwnShapeInsideTheCells) {
  std::string wanted = "0123456789+-!?*#";
  for (char c = 'A'; c <= 'Z'; ++c) wanted += c;
  for (char c = 'a'; c <= 'z'; ++c) wanted += c;
  std::set<std::vector<uint8_t>> shapes;
  for (char c : wanted) {
    SCOPED_TRACE(std::string(1, c));
    const uint8_t* rows = MarkGlyph(c);
    ASSERT_NE(rows, nullptr);
    std::vector<uint8_t> shape(rows, rows + kGlyphRows);
    int cells = 0;
    for (uint8_t row : shape) {
      // Whatever is left after shifting out five bits would be a cell beyond the leftmost column.
      EXPECT_EQ(row >> kGlyphColumns, 0) << "a cell outside the glyph";
      cells += __builtin_popcount(row);
    }
    EXPECT_GT(cells, 0);
    EXPECT_TRUE(shapes.insert(shape).second) << "looks like another glyph";
  }
}

TEST(MarkFont, HasNothingForOtherCharacters) {
  for (char c : std::string(" /.,:;\"'\\@\x7F\x80\xC3")) {
    SCOPED_TRACE(int(c));
    EXPECT_EQ(MarkGlyph(c), nullptr);
  }
  // Asked separately, because the string above ends at its first null character.
  EXPECT_EQ(MarkGlyph('\0'), nullptr);
}
