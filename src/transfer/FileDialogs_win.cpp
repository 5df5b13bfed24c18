/*
 * Shows the system's open and save dialogs and returns the confirmed path. Both entry points hand
 * their resource strings and flags to RunFileDialog, which blocks until the dialog closes; saving
 * also passes a filter index in and out, from which the picture type is read.
 */
#include "transfer/FileDialogs.h"

#include <commdlg.h>

#include <vector>

#include "resource.h"
#include "ui/ResourceLanguage.h"

std::wstring SystemFilter(const std::wstring& filter) {
  std::wstring out = filter;
  for (wchar_t& c : out) {
    if (c == L'|') c = L'\0';
  }
  // With the terminator of c_str() this makes the double NUL that ends the list, even for a filter
  // without trailing bars.
  out.push_back(L'\0');
  return out;
}

namespace {

std::wstring LoadFilter(UINT id) { return LoadResString(id); }

std::optional<std::wstring> RunFileDialog(HWND owner, bool save, const std::wstring& filter,
                                          const wchar_t* title, const std::wstring& folder,
                                          DWORD flags, DWORD* filterIndex = nullptr) {
  // The dialog writes its result here; the leading NUL means no file name is proposed.
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring systemFilter = SystemFilter(filter);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = systemFilter.c_str();
  ofn.nFilterIndex = filterIndex != nullptr ? *filterIndex : 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title;
  ofn.Flags = flags | OFN_EXPLORER;
  const BOOL confirmed = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // Cancelling and a dialog that fails both end here.
  if (!confirmed) return std::nullopt;
  if (filterIndex != nullptr) *filterIndex = ofn.nFilterIndex;
  // Built from the pointer, the string stops at the first NUL and not at the buffer's end.
  return std::wstring(path.data());
}

}  // namespace

std::optional<SavePictureChoice> AskSavePicturePath(HWND owner, const std::wstring& folder,
                                                    PictureFileType type) {
  // The filter lists PNG first (index 1), then BMP (index 2).
  DWORD index = type == PictureFileType::kBmp ? 2 : 1;
  // The loaded title is a temporary that lives until this whole statement ends, so its c_str()
  // stays valid while the dialog is open.
  std::optional<std::wstring> path = RunFileDialog(
      owner, true, LoadFilter(IDS_SAVE_PICTURE_FILTER), LoadResString(IDS_SAVE_TITLE).c_str(), folder,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES, &index);
  if (!path) return std::nullopt;
  return SavePictureChoice{std::move(*path),
                           index == 2 ? PictureFileType::kBmp : PictureFileType::kPng};
}

std::optional<std::wstring> AskOpenPicturePath(HWND owner) {
  return RunFileDialog(owner, false, LoadFilter(IDS_OPEN_PICTURE_FILTER), LoadResString(IDS_OPEN_TITLE).c_str(),
                       L"",
                       OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
}
