#include "cursor/CrsDlg.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "ui/WideText.h"
#include "cursor/FileDialogFilter.h"
#include "cursor/IconSources.h"
#include "cursor/StripLayout.h"
#include "res/resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/ResourceLanguage.h"

namespace {

constexpr char16_t kFileFilter[] =
    u"(*.cur,*.ani,*.exe,*.dll,*.ico)|*.cur;*.ani;*.exe;*.dll;*.ico||";
// Long enough for the longest path the wide file functions take.
constexpr DWORD kPathCharacters = 32768;

}  // namespace

CCrsDlg::CCrsDlg() : Dialog(IDD_CURSOR_PASTE) {}

bool CCrsDlg::Create(UINT templateId, HWND parent) {
  // A second window would orphan the first, its strip and its images.
  if (templateId != TemplateId() || HasWindow()) return false;
  m_pNotifyWnd = parent;
  return Dialog::Create(parent);
}

HICON CCrsDlg::GetSelectedIcon() const {
  return m_wndSelector.GetIcon(m_wndSelector.GetCurSel());
}

void CCrsDlg::AdvanceAfterStamp() {
  UpdateData(true);
  if (!m_bAdvance) return;
  m_wndSelector.SetCurSel(NextImageAfterStamp(m_wndSelector.GetCurSel(), m_wndSelector.GetCount()));
}

void CCrsDlg::UpdateData(bool save) {
  if (!HasWindow()) return;
  if (save) {
    m_bAdvance = IsDlgButtonChecked(hwnd(), IDC_ADVANCE) == BST_CHECKED;
  } else {
    CheckDlgButton(hwnd(), IDC_ADVANCE, m_bAdvance ? BST_CHECKED : BST_UNCHECKED);
  }
}

BOOL CCrsDlg::OnInitDialog() {
  UpdateData(false);

  RECT place{};
  HWND marker = Item(IDC_STRIP_PLACE);
  GetWindowRect(marker, &place);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&place), 2);
  const RECT strip = CIconSelector::FitRect(place, WindowDpi(hwnd()));
  m_wndSelector.Create(hwnd(), strip, IDC_ICON_STRIP);
  MakeRoomBelowStrip(marker, place, strip);

  // The pointer shown at this moment, normally the arrow; none when no window of the thread
  // has set one.
  WindowDc dc(hwnd());
  if (dc) m_wndSelector.AddIcon(CreateStaticIconFromFrame(GetCursor(), 0, dc.get()));
  return TRUE;
}

// The controls the template puts below the marker move down to clear the strip, and the dialog
// grows by as much, so that nothing is hidden under the strip or cut off at the bottom.
void CCrsDlg::MakeRoomBelowStrip(HWND marker, const RECT& place, const RECT& strip) {
  struct Below {
    HWND control;
    RECT rect;
  };
  std::vector<Below> below;
  int firstTop = INT_MAX;
  for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (child == marker || child == m_wndSelector.hwnd()) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    if (r.top < place.top) continue;
    below.push_back({child, r});
    firstTop = std::min<int>(firstTop, r.top);
  }
  if (below.empty()) return;
  const int room = RoomBelowStrip(strip.bottom, place.top, firstTop);
  if (room == 0) return;
  for (const Below& b : below) {
    SetWindowPos(b.control, nullptr, b.rect.left, b.rect.top + room, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT window{};
  GetWindowRect(hwnd(), &window);
  SetWindowPos(hwnd(), nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top + room, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCrsDlg::OnOK() { DestroyWindow(); }

void CCrsDlg::OnCancel() { DestroyWindow(); }

bool CCrsDlg::OnCommand(WORD id, WORD code, HWND) {
  if (id == IDC_CURSOR_FILE && code == BN_CLICKED) {
    OnCursorFile();
    return true;
  }
  // A click in the strip needs nothing more here: the view asks for the selection itself.
  return id == IDC_ICON_STRIP && code == CIconSelector::kClicked;
}

void CCrsDlg::OnCursorFile() {
  const std::wstring filter = ToWide(FileDialogFilter(kFileFilter));
  std::wstring path(kPathCharacters, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = hwnd();
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCharacters;
  const std::wstring title = LoadResString(IDS_CURSOR_FILE_TITLE);
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                 OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return;
  path.resize(wcslen(path.c_str()));
  LoadIconsFromFile(path);
}

void CCrsDlg::LoadIconsFromFile(const std::wstring& path) {
  const int count = IconCount(path);
  if (count <= 0) return;
  WindowDc dc(hwnd());
  if (!dc) return;
  m_wndSelector.RemoveAll();
  CollectIconImages(path, count, dc.get(),
                    [this](IconHandle icon) { m_wndSelector.AddIcon(std::move(icon)); });
  // Removing repaints nothing; a file whose images all failed must not leave old ones shown.
  if (m_wndSelector.HasWindow()) InvalidateRect(m_wndSelector.hwnd(), nullptr, TRUE);
}

void CCrsDlg::OnDestroy() {
  UpdateData(true);
  m_wndSelector.RemoveAll();
  HWND notify = m_pNotifyWnd != nullptr ? m_pNotifyWnd : GetParent(hwnd());
  // Sent, not posted: the view leaves stamping mode before the window is gone.
  if (notify != nullptr) {
    SendMessageW(notify, UWM_CURSOR_DIALOG_CLOSING, 1, reinterpret_cast<LPARAM>(hwnd()));
  }
}

INT_PTR CCrsDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(); return TRUE;
    case WM_DESTROY: OnDestroy(); return FALSE;
    default: return Dialog::HandleMessage(message, wParam, lParam);
  }
}
