/*
 * Checks the path building on tables of program paths, without touching the disk. Each case runs
 * one path through the function under test, then through Narrow, and compares the result with
 * plain char text. The narrowed program path is also the trace that names a failing case.
 */
#include "app/HelpFiles.h"

#include <gtest/gtest.h>

namespace {

// Anything outside ASCII becomes '?', so two different such characters would compare equal; the
// paths in these tables are pure ASCII.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::vector<std::string> Narrow(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const std::u16string& text : texts) out.push_back(Narrow(text));
  return out;
}

}  // namespace

TEST(HelpFiles, HelpFileReplacesTheExtensionOfTheProgramsName) {
  struct Case {
    std::u16string program;
    const char* want;
  };
  // The dotted folder must survive, and of two dots in the name only the last starts the
  // extension.
  const Case cases[] = {
      {u"C:\\Tools\\zephic.exe", "C:\\Tools\\zephic.HLP"},
      {u"C:\\Tools\\zephic", "C:\\Tools\\zephic.HLP"},
      {u"C:\\Tools.old\\zephic", "C:\\Tools.old\\zephic.HLP"},
      {u"C:\\Tools.old\\zephic.v3.exe", "C:\\Tools.old\\zephic.v3.HLP"},
      {u"zephic.exe", "zephic.HLP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.program));
    EXPECT_EQ(Narrow(HelpFilePath(c.program)), c.want);
  }
}

TEST(HelpFiles, GuideInTheProgramsLanguageThenJapaneseFromTheProgramsFolder) {
  struct Case {
    std::u16string program;
    UiLanguage language;
    std::vector<std::string> want;
  };
  // The lists are compared element by element, so the order of the guides is checked as well as
  // their names.
  const Case cases[] = {
      {u"C:\\Tools\\zephic.exe", UiLanguage::Japanese, {"C:\\Tools\\zephic-guide.html"}},
      {u"C:\\Tools\\zephic.exe",
       UiLanguage::English,
       {"C:\\Tools\\zephic-guide-en.html", "C:\\Tools\\zephic-guide.html"}},
      {u"C:\\zephic.exe",
       UiLanguage::English,
       {"C:\\zephic-guide-en.html", "C:\\zephic-guide.html"}},
      {u"C:\\Tools.old\\zephic", UiLanguage::Japanese, {"C:\\Tools.old\\zephic-guide.html"}},
      {u"zephic.exe", UiLanguage::English, {".\\zephic-guide-en.html", ".\\zephic-guide.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.program));
    EXPECT_EQ(Narrow(GuidePaths(c.program, c.language)), c.want);
  }
}
