/*
 * Runs one table through the language resolution. An explicit choice decides alone, while
 * automatic and unknown values leave the answer to the user's language identifier.
 */
#include "app/UiLanguage.h"

#include <gtest/gtest.h>

TEST(UiLanguage, ChoiceWinsAndAutomaticFollowsTheUsersInterfaceLanguage) {
  struct Case {
    const char* name;
    uint32_t choice;
    uint16_t userLanguage;
    UiLanguage want;
  };
  // Masking with 0x3FF turns 0x0411 and 0x0811 alike into 0x11, Japanese, whereas Korean's 0x0412
  // gives 0x12 and so English. The values 7 and 0xFFFFFFFF match no named choice and must act as
  // automatic does, for either kind of user.
  const Case cases[] = {
      {"automatic, Japanese user", kUiLanguageAutomatic, 0x0411, UiLanguage::Japanese},
      {"automatic, Japanese without sublanguage", kUiLanguageAutomatic, 0x0011,
       UiLanguage::Japanese},
      {"automatic, US English user", kUiLanguageAutomatic, 0x0409, UiLanguage::English},
      {"automatic, German user", kUiLanguageAutomatic, 0x0407, UiLanguage::English},
      {"automatic, Korean user", kUiLanguageAutomatic, 0x0412, UiLanguage::English},
      {"automatic, neutral", kUiLanguageAutomatic, 0x0000, UiLanguage::English},
      // The primary language is in the low ten bits; the sublanguage does not matter.
      {"automatic, another sublanguage of Japanese", kUiLanguageAutomatic, 0x0811,
       UiLanguage::Japanese},
      {"Japanese chosen, English user", kUiLanguageJapanese, 0x0409, UiLanguage::Japanese},
      {"English chosen, Japanese user", kUiLanguageEnglish, 0x0411, UiLanguage::English},
      {"unknown value, Japanese user", 7, 0x0411, UiLanguage::Japanese},
      {"unknown value, English user", 0xFFFFFFFFu, 0x0409, UiLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveUiLanguage(c.choice, c.userLanguage), c.want);
  }
}
