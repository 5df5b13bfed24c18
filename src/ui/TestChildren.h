#pragma once
// Programs of their own inside the Win32 test program: a test that needs another process (a
// window of another program to cover, raise or type into) starts the test program again with a
// flag that a test file registered, and the test program's main runs that instead of the tests.

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

using TestChildMain = int (*)(int argc, char** argv);

struct TestChild {
  const char* flag;
  TestChildMain main;
};

inline std::vector<TestChild>& TestChildren() {
  static std::vector<TestChild> children;
  return children;
}

// Registers `main` for `flag` (the test program's first argument) at static initialisation.
struct TestChildRegistration {
  TestChildRegistration(const char* flag, TestChildMain main) {
    TestChildren().push_back(TestChild{flag, main});
  }
};

// The registered program for the first argument, or null.
inline TestChildMain FindTestChild(int argc, char** argv) {
  if (argc < 2) return nullptr;
  for (const TestChild& child : TestChildren()) {
    if (std::strcmp(child.flag, argv[1]) == 0) return child.main;
  }
  return nullptr;
}

// A child process of this test program running the program registered for the first word of
// `arguments`; ended with the object when it has not ended by itself.
class TestChildProcess {
 public:
  explicit TestChildProcess(const std::wstring& arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{sizeof(startup)};
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
  }
  ~TestChildProcess() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 0);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  TestChildProcess(const TestChildProcess&) = delete;
  TestChildProcess& operator=(const TestChildProcess&) = delete;

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// A child's message loop: runs until `window` is gone or `lifetime` milliseconds have passed.
inline void PumpWhileWindowLives(HWND window, DWORD lifetime) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < lifetime && IsWindow(window)) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}
