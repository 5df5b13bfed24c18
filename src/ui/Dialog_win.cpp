#include "ui/Dialog.h"

#include "ui/HandlerFailures.h"

#include <algorithm>
#include <vector>

#include "ui/ResourceLanguage.h"
#include "ui/SubclassedControl.h"
#include "ui/Window.h"

namespace {

std::vector<HWND>& ModelessDialogs() {
  static std::vector<HWND> dialogs;
  return dialogs;
}

}  // namespace

Dialog::~Dialog() {
  if (HasWindow()) {
    // With the slot cleared first, messages sent during the destruction find no object, so
    // Procedure does not call into one that is being destroyed.
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    ::DestroyWindow(hwnd_);
  }
}

INT_PTR Dialog::DoModal(HWND parent) {
  // Set before the modal loop starts, because OnOK, OnCancel and EndDialog read it while the
  // dialog runs.
  modal_ = true;
  const DLGTEMPLATE* dialogTemplate = FindDialogTemplate(templateId_);
  if (dialogTemplate == nullptr) {
    modal_ = false;
    return -1;
  }
  const INT_PTR result =
      DialogBoxIndirectParamW(Window::Instance(), dialogTemplate, parent, &Dialog::Procedure,
                              reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return result;
}

bool Dialog::Create(HWND parent) {
  modal_ = false;
  const DLGTEMPLATE* dialogTemplate = FindDialogTemplate(templateId_);
  if (dialogTemplate == nullptr) return false;
  HWND dialog = CreateDialogIndirectParamW(Window::Instance(), dialogTemplate, parent,
                                           &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
  if (dialog == nullptr) return false;
  ModelessDialogs().push_back(dialog);
  return true;
}

void Dialog::DestroyWindow() {
  if (HasWindow()) ::DestroyWindow(hwnd_);
}

bool Dialog::PreTranslateDialogMessage(MSG& msg) {
  for (HWND dialog : ModelessDialogs()) {
    if (IsWindow(dialog) && (dialog == msg.hwnd || IsChild(dialog, msg.hwnd)) &&
        IsDialogMessageW(dialog, &msg)) {
      // The message has already been processed, so the caller must not dispatch it again. Its
      // handler may also have changed the list, so the loop ends here.
      return true;
    }
  }
  return false;
}

// A modeless dialog is only hidden: its window and the contents of its controls stay for the next
// showing.
void Dialog::OnOK() {
  if (modal_) EndDialog(IDOK);
  else ShowWindow(hwnd_, SW_HIDE);
}

void Dialog::OnCancel() {
  if (modal_) EndDialog(IDCANCEL);
  else ShowWindow(hwnd_, SW_HIDE);
}

bool Dialog::OnCommand(WORD, WORD, HWND) { return false; }

void Dialog::EndDialog(INT_PTR result) {
  if (modal_) ::EndDialog(hwnd_, result);
}

INT_PTR Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      // Other notifications from the OK button, such as BN_SETFOCUS, go on to OnCommand. An lParam
      // of 0 means that no control sent the command.
      if (id == IDOK && (code == BN_CLICKED || lParam == 0)) {
        OnOK();
        return TRUE;
      }
      if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
      }
      return OnCommand(id, code, reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (SubclassedControl* control = SubclassedControl::FromHandle(draw->hwndItem)) {
        control->DrawItem(*draw);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (!SubclassedControl::ReflectNotify(lParam, result)) return FALSE;
      // The return value only tells whether the message was handled; the answer to the
      // notification travels in DWLP_MSGRESULT.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      // Unlike DRAWITEMSTRUCT, this structure holds no window handle, so the control is found by
      // its ID.
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (SubclassedControl* control =
              SubclassedControl::FromHandle(GetDlgItem(hwnd_, static_cast<int>(measure->CtlID)))) {
        control->MeasureItem(*measure);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  if (self == nullptr) return FALSE;
  INT_PTR result = FALSE;
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    RecordHandlerFailure("dialog", message, hwnd);
    result = FALSE;
  }
  if (message == WM_NCDESTROY) {
    auto& dialogs = ModelessDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), hwnd), dialogs.end());
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
    self->OnWindowGone();
  }
  return result;
}
