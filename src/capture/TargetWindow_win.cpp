#include "capture/TargetWindow.h"

#include "ui/Handles.h"

uint32_t RemainingUntil(DWORD deadline) {
  const DWORD now = GetTickCount();
  const LONG left = static_cast<LONG>(deadline - now);
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

bool BringToFront(HWND window, bool activate) {
  if (!IsWindow(window) || IsIconic(window)) return false;
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
  if (!activate) return true;
  if (GetForegroundWindow() == window) return true;
  if (!SetForegroundWindow(window)) {
    // A background process may not take the foreground on some systems; with its input
    // attached to the foreground thread's for a moment, the system takes the request as that
    // thread's.
    const DWORD own = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    if (foreground != 0 && foreground != own && AttachThreadInput(own, foreground, TRUE)) {
      SetForegroundWindow(window);
      AttachThreadInput(own, foreground, FALSE);
    }
  }
  return GetForegroundWindow() == window;
}

bool WaitUntilIdle(HWND window, uint32_t timeoutMilliseconds, int rounds) {
  const DWORD deadline = GetTickCount() + timeoutMilliseconds;
  for (int i = 0; i < rounds; ++i) {
    DWORD_PTR answer = 0;
    const uint32_t left = RemainingUntil(deadline);
    if (left == 0) return false;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, left, &answer)) return false;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  FileHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  // A process without a message queue (a console program) answers WAIT_FAILED: nothing waits.
  // This process is never idle while it waits here.
  if (processId != GetCurrentProcessId() && process && WaitForInputIdle(process.get(), RemainingUntil(deadline)) == WAIT_TIMEOUT) {
    return false;
  }
  return IsWindow(window) != FALSE;
}
