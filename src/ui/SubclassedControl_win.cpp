#include "ui/SubclassedControl.h"

#include <commctrl.h>

namespace {
constexpr UINT_PTR kSubclassId = 0x5A45;  // one id for every attached object of the program

// mingw-w64's import library for comctl32 lacks GetWindowSubclass, which comctl32 itself
// exports by name; it is looked up once at run time instead.
BOOL QuerySubclass(HWND control, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR* refData) {
  using Query = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
  static const Query query = [] {
    HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll");
    FARPROC found = comctl32 ? GetProcAddress(comctl32, "GetWindowSubclass") : nullptr;
    return reinterpret_cast<Query>(reinterpret_cast<void (*)()>(found));
  }();
  return query != nullptr && query(control, procedure, id, refData);
}
}  // namespace

SubclassedControl::~SubclassedControl() { Unsubclass(); }

bool SubclassedControl::Subclass(HWND control) {
  if (control == nullptr || hwnd_ != nullptr || FromHandle(control) != nullptr) return false;
  if (!SetWindowSubclass(control, &SubclassedControl::Procedure, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  hwnd_ = control;
  OnSubclassed();
  return true;
}

void SubclassedControl::Unsubclass() {
  if (hwnd_ != nullptr) {
    RemoveWindowSubclass(hwnd_, &SubclassedControl::Procedure, kSubclassId);
    hwnd_ = nullptr;
  }
}

SubclassedControl* SubclassedControl::FromHandle(HWND control) {
  DWORD_PTR refData = 0;
  if (control == nullptr ||
      !QuerySubclass(control, &SubclassedControl::Procedure, kSubclassId, &refData)) {
    return nullptr;
  }
  return reinterpret_cast<SubclassedControl*>(refData);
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
    result = DefSubclassProc(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassedControl::Procedure, kSubclassId);
    self->hwnd_ = nullptr;
  }
  return result;
}
