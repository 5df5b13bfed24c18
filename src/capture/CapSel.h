#pragma once
// The capture-target dialog (resource 130): which window to capture (the whole desktop or one
// of the top-level windows on screen), the trigger (at once, after a number of seconds, or on
// a Ctrl+Alt hot key) and whether the mouse cursor goes into the picture.
//
// The caller fills the members from the capture options, runs DoModal, and on IDOK reads them
// back; m_hTarget is the chosen window (null when nothing was chosen).

#include <windows.h>

#include <cstdint>
#include <vector>

#include "capture/IconListBox.h"
#include "ui/Dialog.h"

class CCapSel : public Dialog {
 public:
  // `ownMainWindow` is the program's own main window, which is never offered as a target.
  explicit CCapSel(HWND ownMainWindow);

  HWND m_ctlHotKey = nullptr;  // control 1015, once the dialog is open
  HWND m_ctlSpin = nullptr;    // control 1005, once the dialog is open
  CIconListBox m_lstWindows;   // control 1000

  HWND m_hTarget = nullptr;
  uint32_t m_nSeconds = 0;     // edit 1004
  int32_t m_nMethod = -1;      // radio buttons 1001..1003 as 0..2; -1 none
  int32_t m_bCaptureMouse = 0; // check box 1019
  uint16_t m_wVk = 0;          // the hot key control's key code
  uint16_t m_wMods = 0;        // and modifiers (HOTKEYF_*)
  std::vector<HWND> m_aExclude;  // windows never listed

  // Enables the seconds field and its up-down control only for the timer, and the hot key
  // control only for the key trigger, after reading the controls.
  void OnMethodChanged();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(WORD id, WORD code, HWND control) override;

 private:
  void FillWindowList();
  // Puts the members into the controls.
  void WriteControls();
  // Reads the controls into the members. The seconds are taken only when valid; otherwise the
  // user is told, the field gets the focus, and the result is false.
  bool ReadControls();
  void EnableMethodControls();
  void ShowMessage(const wchar_t* text);

  HWND m_hOwnMainWindow;
};
