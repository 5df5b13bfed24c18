#pragma once
// Test support: drives a modal dialog of the test's thread from a worker thread, the way a
// user would, while the test's thread sits in the dialog's modal loop.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "ui/WinTestSupport.h"

// Polls until `find` names a window; null when none turned up within `limitMs`.
inline HWND WaitForWindow(const std::function<HWND()>& find, DWORD limitMs = 15000) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND found = find()) return found;
    if (GetTickCount() - start > limitMs) return nullptr;
    Sleep(20);
  }
}

// A visible dialog (class #32770) of `thread` accepted by `accept`, or null.
inline HWND FindThreadDialog(DWORD thread, const std::function<bool(HWND)>& accept) {
  struct Search {
    const std::function<bool(HWND)>* accept;
    HWND found;
  } search{&accept, nullptr};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t name[16] = L"";
        GetClassNameW(window, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(window) && (*s->accept)(window)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A shown dialog with this caption. Until a modal dialog is shown its controls may still be
// on their way.
inline HWND FindShownDialog(const wchar_t* caption) {
  HWND dialog = FindWindowW(L"#32770", caption);
  return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}


// Runs `runModal` on this thread and `drive` on a worker given this thread's id. Whatever
// `drive` leaves open is cancelled afterwards, so a failed step ends the test instead of
// hanging it.
template <class Result>
Result RunDriven(const std::function<Result()>& runModal,
                 const std::function<void(DWORD uiThread)>& drive) {
  const DWORD uiThread = GetCurrentThreadId();
  std::atomic<bool> modalDone{false};
  std::thread worker([&] {
    drive(uiThread);
    while (!modalDone) {
      if (HWND left = FindThreadDialog(uiThread, [](HWND) { return true; })) {
        PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
      }
      Sleep(200);
    }
  });
  Result result = runModal();
  modalDone = true;
  worker.join();
  return result;
}
