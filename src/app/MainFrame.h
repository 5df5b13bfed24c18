#pragma once
// The program's main window.

#include <windows.h>

#include "ui/Window.h"

class CMainFrame : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicMainFrame";

  // Creates the frame window from resource 128 (menu, icon, title). False on failure.
  bool LoadFrame();
  // Lets the frame take keyboard messages before they are dispatched (accelerators, dialogs).
  bool PreTranslateMessage(MSG& msg);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnDestroy();
};
