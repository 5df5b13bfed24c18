#include "transfer/TransferMessage.h"

#include "resource.h"

namespace {

std::wstring LoadText(UINT id) {
  const wchar_t* text = nullptr;
  // With a length of 0 the system hands out a pointer to the resource itself.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text != nullptr ? std::wstring(text, size_t(length)) : std::wstring();
}

}  // namespace

void ShowTransferMessage(HWND owner, UINT textId, const std::wstring& detail) {
  std::wstring title = LoadText(IDS_APP_TITLE);
  if (title.empty()) title = L"ZEPHIC";
  std::wstring message = LoadText(textId);
  if (!detail.empty()) message += L"\n" + detail;
  MessageBoxW(owner, message.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
