/*
 * Fills the about box as it opens and turns its two link buttons into calls of the stored opener,
 * by default a hand-over to the shell. The labels and the opened addresses come from the same
 * constants, so they agree. Clicks on other controls, OK included, are left unhandled here.
 */
#include "app/AboutDlg.h"

#include <shellapi.h>

#include "app/MakerContact.h"
#include "app/ProgramVersion.h"
#include "app/VersionText.h"
#include "resource.h"

CAboutDlg::CAboutDlg(LinkOpener opener) : Dialog(IDD_ABOUTBOX), opener_(std::move(opener)) {}

void CAboutDlg::ShellOpen(HWND owner, const std::wstring& target) {
  ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CAboutDlg::OnInitDialog() {
  SetDlgItemTextW(hwnd(), IDC_MAIL_ADDRESS, kMakerMailAddress);
  SetDlgItemTextW(hwnd(), IDC_WEB_PAGE, kMakerWebPage);
  AppendVersionNumber();
  return TRUE;
}

// Without a readable version the text stays as the template has it.
void CAboutDlg::AppendVersionNumber() {
  DWORD ms = 0;
  DWORD ls = 0;
  if (!ReadProgramFileVersion(ms, ls)) return;
  HWND label = Item(IDC_VERSION_TEXT);
  const int length = GetWindowTextLengthW(label);
  // One place more than the text, for the terminator GetWindowTextW writes. Resizing to the
  // returned count drops it again, so the version characters follow the label's text directly.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(label, text.data(), length + 1)));
  for (char c : ShortVersionText(ms, ls)) text.push_back(static_cast<wchar_t>(c));
  SetWindowTextW(label, text.c_str());
}

bool CAboutDlg::OnCommand(WORD id, WORD code, HWND) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    case IDC_WEB_PAGE: OnWebPage(); return true;
    case IDC_SEND_MAIL: OnSendMail(); return true;
    default: return false;
  }
}

void CAboutDlg::OnWebPage() {
  if (opener_) opener_(hwnd(), kMakerWebPage);
}

void CAboutDlg::OnSendMail() {
  if (opener_) opener_(hwnd(), std::wstring(L"mailto:") + kMakerMailAddress);
}
