/*
 * Ties a C++ object to an existing control in two places: the system's subclass chain, which calls
 * Procedure with the object as reference data, and a process-wide table, which answers FromHandle.
 * Subclass fills both and Unsubclass empties both. When the window dies first, Procedure does the
 * same clean-up on WM_NCDESTROY. Messages run from Procedure to the virtual HandleMessage and,
 * unless a derived class stops them, on down the chain through DefaultHandling.
 */
#include "ui/SubclassedControl.h"

#include "ui/HandlerFailures.h"

#include <commctrl.h>

#include <mutex>
#include <unordered_map>

namespace {
constexpr UINT_PTR kSubclassId = 0x5A45;  // one id for every attached object of the program

// The attached object of each window (the import libraries at hand lack GetWindowSubclass,
// and a window property costs a round trip under Wine).
class AttachedObjects {
 public:
  void Attach(HWND control, SubclassedControl* object) {
    std::lock_guard lock(mutex_);
    objects_[control] = object;
  }
  void Detach(HWND control) {
    std::lock_guard lock(mutex_);
    objects_.erase(control);
  }
  SubclassedControl* Find(HWND control) {
    std::lock_guard lock(mutex_);
    // Uses find rather than operator[], so asking about a window without an object adds no null
    // entry.
    const auto found = objects_.find(control);
    return found != objects_.end() ? found->second : nullptr;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, SubclassedControl*> objects_;
};

AttachedObjects& Attached() {
  static AttachedObjects objects;
  return objects;
}
}  // namespace

SubclassedControl::~SubclassedControl() { Unsubclass(); }

bool SubclassedControl::Subclass(HWND control) {
  // One object serves one control and one control has one object; a second attachment in either
  // direction is refused before anything changes.
  if (control == nullptr || hwnd_ != nullptr || FromHandle(control) != nullptr) return false;
  // Must be read before SetWindowSubclass, which puts its own procedure in this slot; read later,
  // CallControlProcedure would enter the chain it is meant to bypass.
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
  if (procedure == nullptr) return false;
  if (!SetWindowSubclass(control, &SubclassedControl::Procedure, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  Attached().Attach(control, this);
  controlProcedure_ = procedure;
  hwnd_ = control;
  // Comes last so that an override can already use hwnd(), FromHandle and CallControlProcedure.
  OnSubclassed();
  return true;
}

void SubclassedControl::Unsubclass() {
  // hwnd_ is null before attachment and after WM_NCDESTROY, so repeated calls and the destructor's
  // call then do nothing.
  if (hwnd_ != nullptr) {
    RemoveWindowSubclass(hwnd_, &SubclassedControl::Procedure, kSubclassId);
    Attached().Detach(hwnd_);
    hwnd_ = nullptr;
    controlProcedure_ = nullptr;
  }
}

SubclassedControl* SubclassedControl::FromHandle(HWND control) {
  if (control == nullptr) return nullptr;
  return Attached().Find(control);
}

LRESULT SubclassedControl::CallControlProcedure(UINT message, WPARAM wParam,
                                                LPARAM lParam) const {
  // Without a control the answer is 0, which a caller can't tell from a control that answered 0.
  if (hwnd_ == nullptr || controlProcedure_ == nullptr) return 0;
  return CallWindowProcW(controlProcedure_, hwnd_, message, wParam, lParam);
}

bool SubclassedControl::ReflectNotify(LPARAM lParam, LRESULT& result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return false;
  SubclassedControl* control = FromHandle(header->hwndFrom);
  // When the sender has no object, `result` stays untouched and the parent handles the
  // notification itself.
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
    RecordHandlerFailure("control", message, hwnd);
    // The exception stops here and the message goes on down the chain, so the control still gets
    // its normal behaviour.
    result = DefSubclassProc(hwnd, message, wParam, lParam);
  }
  // Done after the handler has run, because handling the window's last message still needs hwnd_
  // and the chain. Windows reuses handles: an entry left in the table would make Subclass refuse a
  // later control with the same handle.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassedControl::Procedure, kSubclassId);
    Attached().Detach(hwnd);
    self->hwnd_ = nullptr;
    self->controlProcedure_ = nullptr;
  }
  return result;
}
