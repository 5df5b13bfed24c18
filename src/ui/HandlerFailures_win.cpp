#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>

#include "resource.h"
#include "ui/HandlerFailures.h"
#include "ui/ProgramMessage.h"

namespace {

std::atomic<long> g_failures{0};
std::atomic<bool> g_notices{false};
std::atomic<bool> g_noticeShowing{false};

// Whether the user is to be told of this failure. A command runs at the user's word, so each
// failed command is told; other messages come again by themselves (a paint that fails fails
// again behind the box and after it), so each is told of once.
bool NoticeDueFor(UINT message) {
  if (message == WM_COMMAND) return true;
  static std::mutex mutex;
  static std::set<UINT> told;
  try {
    const std::lock_guard<std::mutex> lock(mutex);
    return told.insert(message).second;
  } catch (...) {
    return false;  // with no memory for the note, staying silent is the safe side
  }
}

void TellUser(HWND window, UINT message) noexcept {
  if (!g_notices.load() || g_noticeShowing.exchange(true)) return;
  if (NoticeDueFor(message)) {
    try {
      HWND owner = window != nullptr && IsWindow(window) ? GetAncestor(window, GA_ROOT) : nullptr;
      ShowProgramMessage(owner, IDS_COMMAND_FAILED, {}, MB_OK | MB_ICONERROR);
    } catch (...) {
    }
  }
  g_noticeShowing = false;
}

}  // namespace

void RecordHandlerFailure(const char* entryPoint, UINT message, HWND window) noexcept {
  ++g_failures;
  const char* what = "an exception of unknown type";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  char line[512];
  std::snprintf(line, sizeof(line), "ZEPHIC: %s caught %s while handling message 0x%04X\n",
                entryPoint, what, message);
  OutputDebugStringA(line);
  TellUser(window, message);
}

long HandlerFailureCount() noexcept {
  return g_failures.load();
}

void SetHandlerFailureNotices(bool on) noexcept {
  g_notices = on;
}

bool HandlerFailureNoticesOn() noexcept {
  return g_notices.load();
}
