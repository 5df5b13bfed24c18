#include "cursor/CrsDlg.h"

#include <commdlg.h>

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
  m_wndSelector.Create(hwnd(), CIconSelector::FitRect(place, WindowDpi(hwnd())), IDC_ICON_STRIP);

  // The pointer shown at this moment, normally the arrow; none when no window of the thread
  // has set one.
  WindowDc dc(hwnd());
  if (dc) m_wndSelector.AddIcon(CreateStaticIconFromFrame(GetCursor(), 0, dc.get()));
  return TRUE;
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
