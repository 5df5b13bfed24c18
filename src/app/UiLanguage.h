#pragma once
// Which language the interface speaks: Japanese or English, chosen in the options sheet or
// taken from the user's interface language. The choice is read once at start-up, so a change
// takes effect at the next start.

#include <cstdint>

enum UiLanguageChoice : uint32_t {
  kUiLanguageAutomatic = 0,
  kUiLanguageJapanese = 1,
  kUiLanguageEnglish = 2,
};

enum class UiLanguage { Japanese, English };

// The language for a stored choice and the user's interface language (a Windows language
// identifier). Automatic, and any value the program does not know, speak Japanese to a user
// whose interface is Japanese and English to everyone else.
UiLanguage ResolveUiLanguage(uint32_t choice, uint16_t userUiLanguageId);
