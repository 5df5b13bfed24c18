#include "text/FileNameCheck.h"

#include <gtest/gtest.h>

TEST(FileNameCheck, FindsTheNamesWindowsRefuses) {
  using P = FileNameProblem;
  struct Case {
    std::u16string_view path;
    P problem;
    std::u16string_view part;
  };
  const Case cases[] = {
      {u"shot.png", P::kNone, u""},
      {u"C:\\docs\\img\\shot.png", P::kNone, u""},
      {u"..\\img/./shot.png", P::kNone, u""},
      {u"\\\\server\\share\\shot.png", P::kNone, u""},
      {u"\\\\?\\C:\\docs\\shot.png", P::kNone, u""},
      {u"console.png", P::kNone, u""},
      {u"COM0.png", P::kNone, u""},
      {u"CON.png", P::kReservedName, u"CON.png"},
      {u"img\\nul", P::kReservedName, u"nul"},
      {u"Lpt3.tar.png", P::kReservedName, u"Lpt3.tar.png"},
      {u"aux .png", P::kReservedName, u"aux .png"},
      {u"com9\\a.png", P::kReservedName, u"com9"},
      {u"a?.png", P::kInvalidCharacter, u"?"},
      {u"img\\a:b.png", P::kInvalidCharacter, u":"},
      {u"a\tb.png", P::kInvalidCharacter, u"\t"},
      {u"\"quoted\".png", P::kInvalidCharacter, u"\""},
      {u"img.\\a.png", P::kEndsInDotOrSpace, u"img."},
      {u"a.png ", P::kEndsInDotOrSpace, u"a.png "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    const FileNameCheck check = CheckFileName(c.path);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.part, c.part);
  }
}

TEST(FileNameCheck, TheFullPathMustFitThePathLimit) {
  const std::u16string fits = u"C:\\" + std::u16string(kMaxPathUnits - 3, u'x');
  const std::u16string tooLong = fits + u"x";
  EXPECT_EQ(CheckFileName(u"x", fits).problem, FileNameProblem::kNone);
  EXPECT_EQ(CheckFileName(u"x", tooLong).problem, FileNameProblem::kTooLong);
  EXPECT_EQ(CheckFileName(u"x", u"\\\\?\\" + tooLong).problem, FileNameProblem::kNone)
      << "the long-path prefix lifts the limit";
}
