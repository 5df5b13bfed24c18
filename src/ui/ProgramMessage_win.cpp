#include "resource.h"
#include "ui/ProgramMessage.h"

std::wstring LoadResourceString(UINT id) {
  const wchar_t* text = nullptr;
  // With a zero length the system hands out a pointer into the loaded resource itself.
  const int length =
      LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
  return length > 0 && text != nullptr ? std::wstring(text, static_cast<size_t>(length))
                                       : std::wstring();
}

int ShowProgramMessage(HWND owner, const std::wstring& text, UINT flags) {
  std::wstring title = LoadResourceString(IDS_APP_TITLE);
  if (title.empty()) title = L"ZEPHIC";
  return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int ShowProgramMessage(HWND owner, UINT textId, const std::wstring& detail, UINT flags) {
  std::wstring text = LoadResourceString(textId);
  if (!detail.empty()) text += L"\n" + detail;
  return ShowProgramMessage(owner, text, flags);
}
