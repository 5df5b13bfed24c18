#pragma once
// A plain window for the Win32 tests that hosts controls the way the program's own parents do:
// it hands WM_NOTIFY, WM_DRAWITEM and WM_MEASUREITEM to the SubclassedControl object of the
// control concerned, and counts the selection notices (message kSelectionNotice, wParam and
// lParam 0) it receives, as the control tree sends them to its top-level window.

#include <windows.h>

#include "ui/SubclassedControl.h"
#include "ui/Window.h"
#include "ui/WinTestSupport.h"

class ControlTestHost : public Window {
 public:
  // The number the control tree's selection notice has (capture/Tree.h); the platform layer
  // does not know the program's messages, so the test host names it itself.
  static constexpr UINT kSelectionNotice = WM_USER + 1000;

  // A top-level pop-up (no frame, so client and window rectangles are the same) when `parent`
  // is null, else a child of `parent`.
  ControlTestHost(RECT bounds, HWND parent = nullptr, const wchar_t* title = L"ControlTestHost") {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicControlTestHost";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterWindowClass(wc);
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN;
    CreateWindowOfClass(wc.lpszClassName, title, style, 0, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr);
    PumpMessages(20);
  }

  int SelChangeCount() const { return selChanges_; }
  void ResetSelChangeCount() { selChanges_ = 0; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kSelectionNotice:
        if (wParam == 0 && lParam == 0) ++selChanges_;
        return 0;
      case WM_NOTIFY: {
        LRESULT result = 0;
        if (SubclassedControl::ReflectNotify(lParam, result)) return result;
        break;
      }
      case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (SubclassedControl* control = SubclassedControl::FromHandle(draw->hwndItem)) {
          control->DrawItem(*draw);
          return TRUE;
        }
        break;
      }
      case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        HWND item = GetDlgItem(hwnd(), static_cast<int>(measure->CtlID));
        if (SubclassedControl* control = SubclassedControl::FromHandle(item)) {
          control->MeasureItem(*measure);
          return TRUE;
        }
        break;
      }
      default: break;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  int selChanges_ = 0;
};
