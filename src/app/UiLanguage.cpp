#include "app/UiLanguage.h"

namespace {

// The primary language is the low ten bits of a language identifier; 0x11 is Japanese.
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr uint16_t kPrimaryJapanese = 0x11;

}  // namespace

UiLanguage ResolveUiLanguage(uint32_t choice, uint16_t userUiLanguageId) {
  switch (choice) {
    case kUiLanguageJapanese: return UiLanguage::Japanese;
    case kUiLanguageEnglish: return UiLanguage::English;
    default:
      return (userUiLanguageId & kPrimaryLanguageMask) == kPrimaryJapanese ? UiLanguage::Japanese
                                                                           : UiLanguage::English;
  }
}
