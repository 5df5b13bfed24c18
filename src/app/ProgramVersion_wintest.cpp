#include "app/ProgramVersion.h"

#include <gtest/gtest.h>

#include "zephic_version.h"

TEST(ProgramVersion, ReadsTheFileVersionOfTheRunningExecutable) {
  // The test program links the program's resources, the project's version included.
  DWORD ms = 0;
  DWORD ls = 0;
  ASSERT_TRUE(ReadProgramFileVersion(ms, ls));
  EXPECT_EQ(ms, (DWORD{ZEPHIC_VERSION_MAJOR} << 16) | DWORD{ZEPHIC_VERSION_MINOR});
  EXPECT_EQ(ls, (DWORD{ZEPHIC_VERSION_PATCH} << 16) | DWORD{ZEPHIC_VERSION_TWEAK});
}
