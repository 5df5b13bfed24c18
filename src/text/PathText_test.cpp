/*
 * Checks the path and size routines with tables of input and expected result, one table per
 * routine. The path tables mix plain names with Japanese ones built from the shared constants, so
 * a search that split inside a character would fail there. Each loop names its current row through
 * SCOPED_TRACE, which a failed check prints along with the values.
 */
#include "text/PathText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The names below use ソ (U+30BD), 表 (U+8868), 能 (U+80FD) and 十 (U+5341): in Shift-JIS
// each ends in the byte 0x5C, the backslash, which a byte-wise search would split at.
const std::u16string kSoftware = u"\u30BD\u30D5\u30C8";  // ソフト
const std::u16string kTable = u"\u8868";                  // 表
const std::u16string kSkill = u"\u80FD";                  // 能
const std::u16string kTen = u"\u5341";                    // 十

// Serves only the trace labels: each unit outside ASCII becomes one question mark, so 表.bmp reads
// "?.bmp" and two different names can share a label.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

TEST(PathText, ExtensionIsWhatFollowsTheLastDotOfTheName) {
  struct Case {
    std::u16string path;
    std::u16string extension;
  };
  // The rows with a dot in a folder name and none in the file name guard the comparison of dot and
  // backslash positions. A leading dot counts as well, so ".bmp" is all extension.
  const Case cases[] = {
      {u"C:\\docs\\shot.bmp", u"bmp"},
      {u"C:\\docs\\shot", u""},
      {u"C:\\docs\\shot.", u""},
      {u"C:\\docs\\shot.tar.gz", u"gz"},
      {u"C:\\docs.old\\shot", u""},
      {u"C:\\docs.old\\shot.png", u"png"},
      {u"shot.bmp", u"bmp"},
      {u"shot", u""},
      {u".bmp", u"bmp"},
      {u"", u""},
      {u"C:\\" + kSoftware + u"\\" + kTable + u".bmp", u"bmp"},
      {u"C:\\" + kSkill + u"." + kTen + u"\\" + kTable, u""},
      {u"C:\\" + kTable + u"." + kSoftware, kSoftware},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(GetFileExtension(c.path), c.extension);
  }
}

TEST(PathText, DirectoryPartEndsBeforeTheLastBackslash) {
  struct Case {
    std::u16string path;
    std::u16string directory;
  };
  // A backslash at position 0 leaves an empty directory, while a path with no backslash comes back
  // whole. In "\\server\share\a.bmp" the backslash after the server is at 8 and the last at 14, so
  // the cut falls at 14 and the share remains.
  const Case cases[] = {
      {u"D:\\docs\\a.bmp", u"D:\\docs"},
      {u"C:\\a.bmp", u"C:"},
      {u"C:\\Program Files\\zephic\\zephic.exe", u"C:\\Program Files\\zephic"},
      {u"a.bmp", u"a.bmp"},
      {u"", u""},
      {u"\\a.bmp", u""},
      {u"\\\\server", u"\\\\server"},
      {u"\\\\server\\share", u"\\\\server\\share"},
      {u"\\\\server\\share\\a.bmp", u"\\\\server\\share"},
      {u"\\\\server\\share\\docs\\a.bmp", u"\\\\server\\share\\docs"},
      {u"\\\\", u"\\\\"},
      {u"C:\\" + kSoftware + u"\\" + kTable + u"\\" + kSkill + u".bmp",
       u"C:\\" + kSoftware + u"\\" + kTable},
      {u"C:\\" + kTen + u"\\" + kSoftware, u"C:\\" + kTen},
      {u"\\\\" + kTable + u"\\" + kSoftware, u"\\\\" + kTable + u"\\" + kSoftware},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(GetDirectoryPart(c.path), c.directory);
  }
}

TEST(PathText, BmpExtensionIsAddedOnlyWhenThereIsNone) {
  struct Case {
    std::u16string typed;
    std::u16string written;
  };
  // A trailing dot leaves the extension empty, hence the doubled dot in "shot..bmp". The ".png"
  // row shows that any extension present is enough to leave the path alone.
  const Case cases[] = {
      {u"C:\\docs\\shot", u"C:\\docs\\shot.bmp"},
      {u"C:\\docs\\shot.", u"C:\\docs\\shot..bmp"},
      {u"C:\\docs\\shot.png", u"C:\\docs\\shot.png"},
      {u"C:\\docs\\shot.bmp", u"C:\\docs\\shot.bmp"},
      {u"C:\\docs.old\\shot", u"C:\\docs.old\\shot.bmp"},
      {u"C:\\" + kSoftware + u"\\" + kTable, u"C:\\" + kSoftware + u"\\" + kTable + u".bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    EXPECT_EQ(AppendBmpExtensionIfMissing(c.typed), c.written);
  }
}

TEST(PathText, SavedFormatFollowsTheTypedExtensionElseTheChosenType) {
  constexpr PictureFileType kPng = PictureFileType::kPng;
  constexpr PictureFileType kBmp = PictureFileType::kBmp;
  struct Case {
    std::u16string typed;
    PictureFileType chosen;
    std::u16string written;
    PictureFileType type;
  };
  // Typed and chosen formats disagree in the first three rows, so they prove that the typed
  // extension wins and keeps its case. Rows with an unknown extension, such as "notes.v2" or
  // "shot.pngx", get the chosen one added after it rather than in its place.
  const Case cases[] = {
      {u"C:\\docs\\shot.png", kBmp, u"C:\\docs\\shot.png", kPng},
      {u"C:\\docs\\shot.PnG", kBmp, u"C:\\docs\\shot.PnG", kPng},
      {u"C:\\docs\\shot.BMP", kPng, u"C:\\docs\\shot.BMP", kBmp},
      {u"C:\\docs\\shot", kPng, u"C:\\docs\\shot.png", kPng},
      {u"C:\\docs\\shot", kBmp, u"C:\\docs\\shot.bmp", kBmp},
      {u"C:\\docs\\shot.", kBmp, u"C:\\docs\\shot..bmp", kBmp},
      {u"C:\\docs\\notes.v2", kPng, u"C:\\docs\\notes.v2.png", kPng},
      {u"C:\\docs.png\\shot", kBmp, u"C:\\docs.png\\shot.bmp", kBmp},
      {u"C:\\docs\\shot.pngx", kBmp, u"C:\\docs\\shot.pngx.bmp", kBmp},
      {u"C:\\" + kTen + u".png", kBmp, u"C:\\" + kTen + u".png", kPng},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    const PictureSavePlan plan = PlanPictureSave(c.typed, c.chosen);
    EXPECT_EQ(plan.path, c.written);
    EXPECT_EQ(plan.type, c.type);
  }
  EXPECT_EQ(PictureFileTypeFromSetting(0), kPng);
  EXPECT_EQ(PictureFileTypeFromSetting(1), kBmp);
  EXPECT_EQ(PictureFileTypeFromSetting(7), kPng) << "a value that means nothing";
}

TEST(PathText, SizeTextGivesWidthAndHeightOfNonEmptyRectangles) {
  struct Case {
    Rect rect;
    std::string text;
  };
  // The widest row spans 2147483647 + 2147483648 = 4294967295, which a signed 32-bit width could
  // not hold. Zero width, zero height and a right edge left of the left edge all count as empty
  // and give no text.
  const Case cases[] = {
      {{10, 20, 110, 70}, "width=\"100\" height=\"50\""},
      {{0, 0, 200, 300}, "width=\"200\" height=\"300\""},
      {{-5, -7, 0, 1}, "width=\"5\" height=\"8\""},
      {{INT32_MIN, 0, INT32_MAX, 1}, "width=\"4294967295\" height=\"1\""},
      {{0, 0, 0, 10}, ""},
      {{0, 0, 10, 0}, ""},
      {{10, 10, 5, 20}, ""},
  };
  for (const Case& c : cases) {
    // Prints the four edges, since a failure on an empty text would not tell which rectangle
    // caused it.
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right
                                    << "," << c.rect.bottom);
    EXPECT_EQ(FormatSizeText(c.rect), c.text);
  }
}
