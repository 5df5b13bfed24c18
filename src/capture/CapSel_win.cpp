/*
 * Carries the capture options into the dialog's controls and back. Opening writes the members out,
 * fills the window list and enables the fields that suit the trigger; each click on a trigger
 * button reads the controls again and repeats the enabling. OK reads everything once more and
 * closes only when the seconds and the hot key are acceptable. Each list entry keeps its window
 * handle as item data, which is how the selected row becomes the target.
 */
#include "capture/CapSel.h"

#include <commctrl.h>

#include <string>

#include "capture/CaptureTargetList.h"
#include "capture/HotKeyRules.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "res/resource.h"
#include "ui/ProgramMessage.h"
#include "ui/ResourceLanguage.h"

namespace {

// The position in this array is the method number kept in m_nMethod, so the order must agree with
// the two constants below.
constexpr int kMethodButtons[] = {IDC_METHOD_NOW, IDC_METHOD_TIMER, IDC_METHOD_HOTKEY};
constexpr int kMethodTimer = 1;
constexpr int kMethodHotKey = 2;

// The largest number the up-down control counts to; typing accepts more.
constexpr int kSpinMax = 32767;

// Another program's window that does not answer is given this long to name its icon.
constexpr UINT kIconQueryMilliseconds = 200;

// The class icon is tried first because reading it sends no message. WM_GETICON runs in the
// window's own thread, so it is sent with a time limit and a silent window simply gets no icon.
HICON WindowIcon(HWND window) {
  if (auto classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))) {
    return classIcon;
  }
  DWORD_PTR icon = 0;
  if (!SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                           kIconQueryMilliseconds, &icon)) {
    return nullptr;
  }
  return reinterpret_cast<HICON>(icon);
}

std::wstring WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more place for the terminating null. The reported length can exceed the real one, so the
  // string is cut afterwards to what was copied.
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace

CCapSel::CCapSel(HWND ownMainWindow) : Dialog(IDD_CAPSEL), m_hOwnMainWindow(ownMainWindow) {}

BOOL CCapSel::OnInitDialog() {
  m_lstWindows.Subclass(Item(IDC_WINDOW_LIST));
  m_ctlHotKey = Item(IDC_HOTKEY);
  m_ctlSpin = Item(IDC_SECONDS_SPIN);
  WriteControls();

  FillWindowList();
  // Row 0 is selected beforehand, so pressing OK at once yields the first target. The list must be
  // filled by then.
  SendMessageW(m_lstWindows.hwnd(), LB_SETCURSEL, 0, 0);
  // The maximum goes in the low word and the minimum, 1, in the high word.
  SendMessageW(m_ctlSpin, UDM_SETRANGE, 0, MAKELPARAM(kSpinMax, 1));
  SendMessageW(m_ctlHotKey, HKM_SETHOTKEY, MAKEWORD(m_wVk, m_wMods), 0);
  // The controls were just set from the members, so there is nothing to read back yet.
  EnableMethodControls();
  return TRUE;
}

void CCapSel::FillWindowList() {
  // The icons belong to the listed windows' programs: never destroy them here.
  m_lstWindows.SetOwnsIcons(false);
  std::vector<WindowId> excluded;
  excluded.reserve(m_aExclude.size());
  for (HWND window : m_aExclude) excluded.push_back(WindowIdOf(window));

  const std::wstring wholeDesktop = LoadResString(IDS_WHOLE_DESKTOP);
  const std::wstring untitled = LoadResString(IDS_UNTITLED);
  const CaptureListTexts texts{
      std::u16string_view(reinterpret_cast<const char16_t*>(wholeDesktop.c_str()),
                          wholeDesktop.size()),
      std::u16string_view(reinterpret_cast<const char16_t*>(untitled.c_str()), untitled.size())};
  const std::vector<CaptureTarget> targets = ListCaptureTargets(
      LiveWindowSource(), RectOf(GetScreenArea()), WindowIdOf(m_hOwnMainWindow), excluded, texts);
  const HWND desktop = GetDesktopWindow();
  for (const CaptureTarget& target : targets) {
    const HWND window = HwndOf(target.window);
    const std::wstring text(target.text.begin(), target.text.end());
    const int index = m_lstWindows.AddIconItem(text, window == desktop ? nullptr : WindowIcon(window));
    // A negative index means the row was not added, so there is nothing to attach the handle to.
    if (index >= 0) {
      SendMessageW(m_lstWindows.hwnd(), LB_SETITEMDATA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(window));
    }
  }
}

void CCapSel::WriteControls() {
  SetDlgItemInt(hwnd(), IDC_SECONDS, m_nSeconds, FALSE);
  // With m_nMethod at -1 no button matches and all three are cleared.
  for (int method = 0; method < 3; ++method) {
    CheckDlgButton(hwnd(), kMethodButtons[method],
                   method == m_nMethod ? BST_CHECKED : BST_UNCHECKED);
  }
  CheckDlgButton(hwnd(), IDC_CAPTURE_MOUSE, m_bCaptureMouse ? BST_CHECKED : BST_UNCHECKED);
}

// The method and the cursor choice are stored before the seconds are parsed, so they are current
// even when the result is false.
bool CCapSel::ReadControls() {
  m_nMethod = -1;
  for (int method = 0; method < 3; ++method) {
    if (IsDlgButtonChecked(hwnd(), kMethodButtons[method]) == BST_CHECKED) m_nMethod = method;
  }
  m_bCaptureMouse = IsDlgButtonChecked(hwnd(), IDC_CAPTURE_MOUSE) == BST_CHECKED ? 1 : 0;

  HWND edit = Item(IDC_SECONDS);
  const std::wstring text = WindowTextOf(edit);
  const std::optional<uint32_t> seconds =
      ParseCaptureSeconds(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()),
                                              text.size()));
  if (!seconds) {
    ShowMessage(LoadResString(IDS_SECONDS_RANGE).c_str());
    SetFocus(edit);
    // Selects the whole text, so that typing replaces the refused number.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return false;
  }
  m_nSeconds = *seconds;
  return true;
}

void CCapSel::EnableMethodControls() {
  const BOOL timer = m_nMethod == kMethodTimer;
  EnableWindow(Item(IDC_SECONDS), timer);
  EnableWindow(m_ctlSpin, timer);
  EnableWindow(m_ctlHotKey, m_nMethod == kMethodHotKey);
}

void CCapSel::OnMethodChanged() {
  // The method is read even when the seconds are refused, so the enabled controls always
  // match the checked button.
  ReadControls();
  EnableMethodControls();
}

bool CCapSel::OnCommand(WORD id, WORD code, HWND) {
  if ((id == IDC_METHOD_NOW || id == IDC_METHOD_TIMER || id == IDC_METHOD_HOTKEY) &&
      code == BN_CLICKED) {
    OnMethodChanged();
    return true;
  }
  return false;
}

// Returning before Dialog::OnOK keeps the dialog open. By then the members may already hold the
// new values, so a caller should read them only after IDOK.
void CCapSel::OnOK() {
  if (!ReadControls()) return;
  const LRESULT selected = SendMessageW(m_lstWindows.hwnd(), LB_GETCURSEL, 0, 0);
  // Without a selection m_hTarget keeps the value it had.
  if (selected != LB_ERR) {
    m_hTarget = reinterpret_cast<HWND>(
        SendMessageW(m_lstWindows.hwnd(), LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  }
  const WORD hotKey = static_cast<WORD>(SendMessageW(m_ctlHotKey, HKM_GETHOTKEY, 0, 0));
  m_wVk = LOBYTE(hotKey);
  m_wMods = HIBYTE(hotKey);
  // The modifiers matter only to the key trigger; with the other methods any combination is stored
  // as it is.
  if (m_nMethod == kMethodHotKey && !HasControlAndAlt(m_wMods)) {
    ShowMessage(LoadResString(IDS_NEED_CONTROL_ALT).c_str());
    return;
  }
  Dialog::OnOK();
}

void CCapSel::ShowMessage(const wchar_t* text) { ShowProgramMessage(hwnd(), text); }
