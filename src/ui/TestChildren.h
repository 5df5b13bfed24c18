#pragma once
// Programs of their own inside the Win32 test program: a test that needs another process (a
// window of another program to cover, raise or type into) starts the test program again with a
// flag that a test file registered, and the test program's main runs that instead of the tests.

#include <cstring>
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
