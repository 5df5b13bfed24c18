#include "resource.h"
#include "ui/ResourceLanguage.h"
#include "ui/ProgramMessage.h"

int ShowProgramMessage(HWND owner, const std::wstring& text, UINT flags) {
  std::wstring title = LoadResString(IDS_APP_TITLE);
  if (title.empty()) title = L"ZEPHIC";
  return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int ShowProgramMessage(HWND owner, UINT textId, const std::wstring& detail, UINT flags) {
  std::wstring text = LoadResString(textId);
  if (!detail.empty()) text += L"\n" + detail;
  return ShowProgramMessage(owner, text, flags);
}

std::wstring SystemErrorMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message;
  if (length > 0 && text != nullptr) message.assign(text, length);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  return message.empty() ? L"error " + std::to_wstring(error) : message;
}
