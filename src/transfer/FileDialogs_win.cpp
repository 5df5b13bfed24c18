#include "transfer/FileDialogs.h"

#include <commdlg.h>

#include <vector>

#include "res/resource.h"
#include "ui/ResourceLanguage.h"

std::wstring SystemFilter(const std::wstring& filter) {
  std::wstring out = filter;
  for (wchar_t& c : out) {
    if (c == L'|') c = L'\0';
  }
  out.push_back(L'\0');
  return out;
}

namespace {

std::optional<std::wstring> RunFileDialog(HWND owner, bool save, const wchar_t* filter,
                                          const wchar_t* title, const std::wstring& folder,
                                          DWORD flags) {
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring systemFilter = SystemFilter(filter);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = systemFilter.c_str();
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title;
  ofn.Flags = flags | OFN_EXPLORER;
  const BOOL confirmed = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!confirmed) return std::nullopt;
  return std::wstring(path.data());
}

}  // namespace

std::optional<std::wstring> AskSavePicturePath(HWND owner, const std::wstring& folder) {
  return RunFileDialog(owner, true, L" (*.bmp) | *bmp||", LoadResString(IDS_SAVE_TITLE).c_str(),
                       folder,
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES);
}

std::optional<std::wstring> AskOpenPicturePath(HWND owner) {
  return RunFileDialog(owner, false, L" (*.bmp) | *.bmp||", LoadResString(IDS_OPEN_TITLE).c_str(),
                       L"",
                       OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
}
