#pragma once
// A C++ object attached to an existing control window (SetWindowSubclass), for controls
// whose behaviour or drawing the program changes: owner-drawn buttons and list boxes.
//
// Under Wine every message through a subclass chain looks the chain up twice in the window's
// properties, and each lookup is a round trip to the window server: about 0.1 ms a message.
// The object is therefore found through a table of this process, and bulk work whose messages
// no subclass handles can bypass the chain (CallControlProcedure).

#include <windows.h>

class SubclassedControl {
 public:
  SubclassedControl() = default;
  virtual ~SubclassedControl();
  SubclassedControl(const SubclassedControl&) = delete;
  SubclassedControl& operator=(const SubclassedControl&) = delete;

  // Attaches this object to `control`; false when it is already attached elsewhere or the
  // system refuses.
  bool Subclass(HWND control);
  void Unsubclass();
  HWND hwnd() const { return hwnd_; }

  // The object attached to a window, if any.
  static SubclassedControl* FromHandle(HWND control);

  // Sends a message straight to the control's own window procedure, past every subclass, this
  // object's included: for filling a control with many items, where the chain would cost more
  // than the work. Only for messages that no subclass needs to see.
  LRESULT CallControlProcedure(UINT message, WPARAM wParam, LPARAM lParam) const;

  // Owner-draw requests passed on by the parent dialog.
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
  virtual void MeasureItem(MEASUREITEMSTRUCT&) {}
  // A WM_NOTIFY the control sent its parent, handed back to the control's object by the parent
  // (see ReflectNotify). True when handled; `result` is then the answer to the notification.
  virtual bool OnReflectedNotify(const NMHDR&, LRESULT&) { return false; }

  // For parents: gives a WM_NOTIFY to the object of the control that sent it, if any.
  static bool ReflectNotify(LPARAM lParam, LRESULT& result);

 protected:
  // Called once the object is attached (the MFC-style PreSubclassWindow moment).
  virtual void OnSubclassed() {}
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR refData);
  HWND hwnd_ = nullptr;
  WNDPROC controlProcedure_ = nullptr;  // the procedure the control had before it was attached
};
