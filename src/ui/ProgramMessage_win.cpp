/*
 * Builds message boxes from string-table texts, with the program's title as caption and an
 * optional detail line below the text.
 */
#include "resource.h"
#include "ui/ResourceLanguage.h"
#include "ui/ProgramMessage.h"

std::wstring LoadResourceString(UINT id) { return LoadResString(id); }

int ShowProgramMessage(HWND owner, const std::wstring& text, UINT flags) {
  std::wstring title = LoadResourceString(IDS_APP_TITLE);
  // Keeps the box from appearing with a blank caption when the title string is missing.
  if (title.empty()) title = L"ZEPHIC";
  return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int ShowProgramMessage(HWND owner, UINT textId, const std::wstring& detail, UINT flags) {
  std::wstring text = LoadResourceString(textId);
  if (!detail.empty()) text += L"\n" + detail;
  return ShowProgramMessage(owner, text, flags);
}
