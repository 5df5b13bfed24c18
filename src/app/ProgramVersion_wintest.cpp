#include "app/ProgramVersion.h"

#include <gtest/gtest.h>

TEST(ProgramVersion, ReadsTheFileVersionOfTheRunningExecutable) {
  // The test program links the program's resources, version 3.0.3.0 included.
  DWORD ms = 0;
  DWORD ls = 0;
  ASSERT_TRUE(ReadProgramFileVersion(ms, ls));
  EXPECT_EQ(ms, 0x00030000u);
  EXPECT_EQ(ls, 0x00030000u);
}
