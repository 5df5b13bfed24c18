#pragma once
// The cursor paste dialog: a modeless dialog with the icon strip, a button that loads the
// images of a cursor, icon, program or library file, and a check box that makes the selection
// step to the next image after every stamp.
//
// The picture view keeps one object for its whole life and creates and destroys the window as
// the user opens and closes the dialog:
//   open:     if (!dlg.HasWindow()) dlg.Create(IDD_CURSOR_PASTE, view);
//             ShowWindow(dlg.hwnd(), SW_SHOWNORMAL);
//   moving:   SetCursor(dlg.GetSelectedIcon());
//   pressing: StampIcon(..., dlg.GetSelectedIcon(), ...); dlg.AdvanceAfterStamp();
// When the window is destroyed ("終了", Esc or the close box), the view is sent UWM_CURSOR_DIALOG_CLOSING
// with wParam 1 and lParam the dialog's window handle, before the window is gone.

#include <windows.h>

#include <string>

#include "cursor/IconSelector.h"
#include "ui/Dialog.h"

// Sent to the window the dialog notifies (its owner view), wParam 1, lParam = the dialog,
// while the dialog's window is being destroyed: stamping ends. Same number as the
// selection-frame window's nudge (view/RectSelDlg.h): the view tells them apart by wParam.
constexpr UINT UWM_CURSOR_DIALOG_CLOSING = WM_USER + 1000;

class CCrsDlg : public Dialog {
 public:
  CCrsDlg();

  // Creates the hidden dialog window from its template, owned by `parent`, which is also the
  // window told when it is destroyed. False when the window cannot be made, while the window
  // exists already, or for a template other than this dialog's.
  bool Create(UINT templateId, HWND parent);

  // The strip's selected image (still owned by the strip), or null when nothing is selected.
  HICON GetSelectedIcon() const;
  // After a stamp: with the check box ticked, the next image is selected, after the last the
  // first.
  void AdvanceAfterStamp();

  // Replaces the strip's images with those of the file, the first one selected. A file that
  // yields no images leaves the strip as it was.
  void LoadIconsFromFile(const std::wstring& path);

  CIconSelector& Selector() { return m_wndSelector; }
  // The check box's state as last read: it outlives the window.
  bool Advance() const { return m_bAdvance; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(WORD id, WORD code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeRoomBelowStrip(HWND marker, const RECT& place, const RECT& strip);
  void OnCursorFile();
  void OnDestroy();
  // Moves the check box into m_bAdvance (save) or m_bAdvance into the check box.
  void UpdateData(bool save);

  CIconSelector m_wndSelector;
  HWND m_pNotifyWnd = nullptr;
  bool m_bAdvance = false;
};
