/*
 * Counts exceptions caught at the message entry points and describes each on the debugger's
 * output.
 */
#include <atomic>
#include <cstdio>
#include <exception>

#include "ui/HandlerFailures.h"

namespace {

std::atomic<long> g_failures{0};

}  // namespace

void RecordHandlerFailure(const char* entryPoint, UINT message) noexcept {
  ++g_failures;
  const char* what = "an exception of unknown type";
  try {
    // Rethrown only to learn its type; the caller's catch block keeps the exception alive, so the
    // text stays valid below.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  char line[512];
  std::snprintf(line, sizeof(line), "ZEPHIC: %s caught %s while handling message 0x%04X\n",
                entryPoint, what, message);
  OutputDebugStringA(line);
}

long HandlerFailureCount() noexcept {
  return g_failures.load();
}
