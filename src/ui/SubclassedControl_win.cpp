#include "ui/SubclassedControl.h"

#include "ui/HandlerFailures.h"

#include <commctrl.h>

namespace {
constexpr UINT_PTR kSubclassId = 0x5A45;  // one id for every attached object of the program
// Finds the object from the window (the import libraries at hand lack GetWindowSubclass).
constexpr const wchar_t* kObjectProperty = L"ZephicSubclassedControl";
}

SubclassedControl::~SubclassedControl() { Unsubclass(); }

bool SubclassedControl::Subclass(HWND control) {
  if (control == nullptr || hwnd_ != nullptr || FromHandle(control) != nullptr) return false;
  if (!SetWindowSubclass(control, &SubclassedControl::Procedure, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  SetPropW(control, kObjectProperty, this);
  hwnd_ = control;
  OnSubclassed();
  return true;
}

void SubclassedControl::Unsubclass() {
  if (hwnd_ != nullptr) {
    RemoveWindowSubclass(hwnd_, &SubclassedControl::Procedure, kSubclassId);
    RemovePropW(hwnd_, kObjectProperty);
    hwnd_ = nullptr;
  }
}

SubclassedControl* SubclassedControl::FromHandle(HWND control) {
  if (control == nullptr) return nullptr;
  return static_cast<SubclassedControl*>(GetPropW(control, kObjectProperty));
}

bool SubclassedControl::ReflectNotify(LPARAM lParam, LRESULT& result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return false;
  SubclassedControl* control = FromHandle(header->hwndFrom);
  return control != nullptr && control->OnReflectedNotify(*header, result);
}

LRESULT SubclassedControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT SubclassedControl::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK SubclassedControl::Procedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
  auto* self = reinterpret_cast<SubclassedControl*>(refData);
  LRESULT result = 0;
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    RecordHandlerFailure("control", message);
    result = DefSubclassProc(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassedControl::Procedure, kSubclassId);
    RemovePropW(hwnd, kObjectProperty);
    self->hwnd_ = nullptr;
  }
  return result;
}
