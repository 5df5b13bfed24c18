/*
 * Finds menus, dialogs and strings in the language held in g_language, falling back to Japanese
 * and then to whatever variant the system picks. Menus and dialogs fall back by whole resource,
 * while strings do so one by one, since a block found in one language may lack a single entry. The
 * pointers returned lead into the loaded module and are not freed.
 */
#include "ui/ResourceLanguage.h"

#include "ui/Window.h"

namespace {

LANGID g_language = kJapaneseLanguageId;

// A string-table block holds 16 strings, each a count of UTF-16 units and the units.
std::wstring StringFromBlock(const void* block, DWORD size, UINT id) {
  const auto* p = static_cast<const wchar_t*>(block);
  // The size is in bytes, the pointer steps in UTF-16 units.
  const wchar_t* end = p + size / sizeof(wchar_t);
  // The low four bits of the ID give the place in the block: ID 37 is in block (37 >> 4) + 1 = 3
  // at index 5, so five strings are skipped, each by its count plus one.
  for (UINT i = 0; i < (id & 15u); ++i) {
    if (p >= end) return {};
    p += 1 + *p;
  }
  // The count may be read only after p is known to lie inside the block. The string has no
  // terminator, so its length comes from the count alone.
  if (p >= end || p + 1 + *p > end) return {};
  return std::wstring(p + 1, *p);
}

}  // namespace

LANGID ResourceLanguage() {
  return g_language;
}

void SetResourceLanguage(LANGID language) {
  g_language = language;
  SetThreadUILanguage(language);
}

const void* FindResourceIn(const wchar_t* type, const wchar_t* name, LANGID language, DWORD* size) {
  const HINSTANCE module = Window::Instance();
  HRSRC found = FindResourceExW(module, type, name, language);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);  // not a real allocation: nothing to free
  if (loaded == nullptr) return nullptr;
  if (size != nullptr) *size = SizeofResource(module, found);
  return LockResource(loaded);
}

const void* FindLocalizedResource(const wchar_t* type, const wchar_t* name, DWORD* size) {
  if (const void* own = FindResourceIn(type, name, g_language, size)) return own;
  if (const void* japanese = FindResourceIn(type, name, kJapaneseLanguageId, size)) {
    return japanese;
  }
  const HINSTANCE module = Window::Instance();
  // FindResourceW takes the name before the type, the reverse of FindResourceExW above.
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return nullptr;
  if (size != nullptr) *size = SizeofResource(module, found);
  return LockResource(loaded);
}

std::wstring LoadResStringIn(UINT id, LANGID language) {
  DWORD size = 0;
  const void* block = FindResourceIn(RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), language, &size);
  return block != nullptr ? StringFromBlock(block, size, id) : std::wstring();
}

std::wstring LoadResString(UINT id) {
  // A block may exist in the program's language without this string (one added later in
  // Japanese only): then the Japanese string stands in.
  std::wstring text = LoadResStringIn(id, g_language);
  if (text.empty()) text = LoadResStringIn(id, kJapaneseLanguageId);
  // An empty result stands for a missing string here, so an entry of length 0 also leads to this
  // last attempt.
  if (text.empty()) {
    DWORD size = 0;
    const void* block = FindLocalizedResource(RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), &size);
    if (block != nullptr) text = StringFromBlock(block, size, id);
  }
  return text;
}

HMENU LoadResMenu(UINT id) {
  const void* menu = FindLocalizedResource(RT_MENU, MAKEINTRESOURCEW(id));
  return menu != nullptr ? LoadMenuIndirectW(menu) : nullptr;
}

const DLGTEMPLATE* FindDialogTemplate(UINT id) {
  return static_cast<const DLGTEMPLATE*>(FindLocalizedResource(RT_DIALOG, MAKEINTRESOURCEW(id)));
}
