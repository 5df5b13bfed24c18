#pragma once
// The language of the program's own texts: menus, dialogs and the string table exist in
// Japanese and English as language variants of the same resource identifiers.
//
// Windows would pick the variant from the thread's interface languages, but Wine 8 ignores
// SetThreadUILanguage and SetThreadPreferredUILanguages (both succeed and change nothing) and
// picks from the user's locale. FindResourceExW with an explicit language is honoured by both,
// so every text resource is looked up here, in the language set at start-up, and menus and
// dialogs are built from the templates found.

#include <windows.h>

#include <string>

inline constexpr LANGID kJapaneseLanguageId = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
inline constexpr LANGID kEnglishLanguageId = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Japanese until set. Setting it also asks the system to speak it in its own texts of this
// thread (message box buttons, common dialogs) where it can.
LANGID ResourceLanguage();
void SetResourceLanguage(LANGID language);

// The resource in the program's language; when it has none there, the Japanese one (every
// resource has it), then any. Resources live as long as the module. Null when there is none.
const void* FindLocalizedResource(const wchar_t* type, const wchar_t* name, DWORD* size = nullptr);
// The same in the given language only; null when it has no variant in it.
const void* FindResourceIn(const wchar_t* type, const wchar_t* name, LANGID language,
                           DWORD* size = nullptr);

// String `id` of the string table; empty when there is none.
std::wstring LoadResString(UINT id);
std::wstring LoadResStringIn(UINT id, LANGID language);

// Menu `id`, owned by the caller (or by the window it is given to). Null when missing.
HMENU LoadResMenu(UINT id);

// The template of dialog `id`, for DialogBoxIndirectParamW and friends. Null when missing.
const DLGTEMPLATE* FindDialogTemplate(UINT id);
