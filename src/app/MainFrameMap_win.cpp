// The main frame's "save control map": the map of the whole picture, the selected control or
// the range, written by the same writers as the command line's --map.
#include "app/MainFrame.h"

#include <commdlg.h>

#include <vector>

#include "capture/ControlMap.h"
#include "capture/ControlMapLabels.h"
#include "resource.h"
#include "shot/ShotMarks.h"
#include "shot/ShotRender.h"
#include "text/MessageText.h"
#include "text/PathText.h"
#include "transfer/FileDialogs.h"
#include "transfer/FileReplace.h"
#include "ui/ProgramMessage.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

void CMainFrame::SaveControlMapAs(TransferScope scope) {
  const std::wstring filter = SystemFilter(LoadResString(IDS_MAP_FILTER));
  const std::wstring title = LoadResString(IDS_MAP_DIALOG_TITLE);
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
  DWORD error = 0;
  if (!SaveControlMapTo(scope, path, &error)) {
    const std::u16string reason = error != 0 ? ToU16(SystemErrorMessage(error)) : u"";
    ShowProgramMessage(
        hwnd(), ToWide(FillMessage(ToU16(LoadResString(IDS_CLI_WRITE_FAILED)), ToU16(path), reason)));
  }
}

bool CMainFrame::SaveControlMapTo(TransferScope scope, const std::wstring& path, DWORD* error) {
  const Rect whole = m_view.MapRectFromCapture(m_view.GetPictureRect());
  const Rect saved = IntersectRects(ScopeRect(scope), whole);
  if (saved.IsEmpty()) return false;
  // The picture of one control maps that control and what lies in it, as the command line's do.
  const std::optional<uint32_t> selected = SelectedControl();
  const int32_t control =
      scope == TransferScope::Control && selected ? static_cast<int32_t>(*selected) : -1;
  ControlMap map =
      BuildControlMap(m_document.Snapshot(), m_document.Orientation(), saved, control);
  if (!ShotLegend(m_document.Marks(), m_document.Snapshot(), m_document.Orientation(), saved, 1,
                  map.legend)) {
    return false;
  }
  const std::u16string full = ToU16(path);
  // The map shows the picture saved under the same name beside it, in the type last saved.
  const bool png = PictureFileTypeFromSetting(settings_.m_dwSaveType) == PictureFileType::kPng;
  const std::u16string picture = full.substr(0, full.rfind(u'.')) + (png ? u".png" : u".bmp");
  const ShotMapRequest request{MapFileTypeOf(full).value_or(MapFileType::kJson),
                               RelativeFileUrl(GetDirectoryPart(full), picture)};
  const std::string text = RenderShotMaps(map, {&request, 1}, LoadControlMapLabels()).front();
  DWORD failure = 0;
  const bool written = WriteFileReplacing(
      path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, failure);
  if (error != nullptr) *error = failure;
  if (written) m_strSaveDir = ToWide(GetDirectoryPart(full));
  return written;
}
