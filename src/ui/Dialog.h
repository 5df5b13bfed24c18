#pragma once
// The dialog base of the platform layer: modal and modeless dialogs from resource templates.
//
// WM_INITDIALOG stores the object in DWLP_USER; later messages go to HandleMessage, which
// dispatches the common ones to named handlers. Modeless dialogs register themselves so the
// application's message loop can give them their keyboard messages (PreTranslateDialogMessage).
// Owner-drawn controls that are SubclassedControl objects get their WM_DRAWITEM and
// WM_MEASUREITEM passed on, so a control class draws itself.

#include <windows.h>

class Dialog {
 public:
  explicit Dialog(UINT templateId) : templateId_(templateId) {}
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; returns what EndDialog was given, or -1 when it cannot be made.
  INT_PTR DoModal(HWND parent);
  // Creates the dialog window modelessly (hidden unless the template says WS_VISIBLE).
  bool Create(HWND parent);
  void DestroyWindow();

  HWND hwnd() const { return hwnd_; }
  bool HasWindow() const { return hwnd_ != nullptr && IsWindow(hwnd_); }
  bool IsModal() const { return modal_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  UINT TemplateId() const { return templateId_; }

  // Gives a modeless dialog of this thread the chance to handle a keyboard message.
  static bool PreTranslateDialogMessage(MSG& msg);

 protected:
  virtual BOOL OnInitDialog() { return TRUE; }
  // IDOK and IDCANCEL: end a modal dialog; a modeless one is hidden (its window stays).
  virtual void OnOK();
  virtual void OnCancel();
  // WM_COMMAND from a control or menu other than IDOK/IDCANCEL; true when handled.
  virtual bool OnCommand(WORD id, WORD code, HWND control);
  // Everything; the default dispatches the messages named above. Returns the dialog
  // procedure's result (FALSE: not handled).
  virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, when the window is gone.
  virtual void OnWindowGone() {}

  void EndDialog(INT_PTR result);

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  UINT templateId_;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
};
