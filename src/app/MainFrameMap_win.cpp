// The main frame's "save control map": the map of the whole picture, the selected control or
// the range, written by the same writers as the command line's --map.
#include "app/MainFrame.h"

#include <commdlg.h>

#include <vector>

#include "capture/ControlMap.h"
#include "cli/CliRun.h"
#include "cli/CommandLine.h"
#include "resource.h"
#include "transfer/FileDialogs.h"
#include "transfer/FileReplace.h"
#include "text/PathText.h"
#include "capture/ControlMapLabels.h"

namespace {

std::u16string ToU16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}
std::wstring ToWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

bool IsHtmlPath(const std::wstring& path) {
  std::u16string ext = GetFileExtension(ToU16(path));
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  }
  return ext == u"html" || ext == u"htm";
}

}  // namespace

void CMainFrame::SaveControlMapAs(TransferScope scope) {
  const std::wstring filter = SystemFilter(ToWide(LoadResourceText(IDS_MAP_FILTER)));
  const std::wstring title = ToWide(LoadResourceText(IDS_MAP_DIALOG_TITLE));
  std::vector<wchar_t> buffer(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = hwnd();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = m_strSaveDir.empty() ? nullptr : m_strSaveDir.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!GetSaveFileNameW(&ofn)) return;
  std::wstring path(buffer.data());
  // A name without extension takes the chosen filter's.
  if (GetFileExtension(ToU16(path)).empty()) path += ofn.nFilterIndex == 2 ? L".html" : L".json";
  if (!SaveControlMapTo(scope, path)) {
    const std::u16string message =
        FillMessage(LoadResourceText(IDS_CLI_WRITE_FAILED), ToU16(path), u"");
    const std::u16string caption = LoadResourceText(IDS_APP_TITLE);
    MessageBoxW(hwnd(), ToWide(message).c_str(), ToWide(caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
  }
}

bool CMainFrame::SaveControlMapTo(TransferScope scope, const std::wstring& path) {
  const Rect whole = m_view.MapRectFromCapture(m_view.GetPictureRect());
  const Rect saved = IntersectRects(ScopeRect(scope), whole);
  if (saved.IsEmpty()) return false;
  const ControlMap map = BuildControlMap(m_document.Snapshot(), m_document.Orientation(), saved);
  std::string text;
  if (IsHtmlPath(path)) {
    // The map shows the picture saved under the same name beside it, in the type last saved.
    const std::u16string full = ToU16(path);
    const bool png = PictureFileTypeFromSetting(settings_.m_dwSaveType) == PictureFileType::kPng;
    const std::u16string picture = full.substr(0, full.rfind(u'.')) + (png ? u".png" : u".bmp");
    text = ControlMapHtml(map, RelativeFileUrl(GetDirectoryPart(full), picture),
                          LoadControlMapLabels());
  } else {
    text = ControlMapJson(map);
  }
  DWORD error = 0;
  const bool written =
      WriteFileReplacing(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
  if (written) m_strSaveDir = ToWide(GetDirectoryPart(ToU16(path)));
  return written;
}
