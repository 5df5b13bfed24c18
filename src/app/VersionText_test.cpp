#include "app/VersionText.h"

#include <gtest/gtest.h>

TEST(ShortVersionText, TakesTheFirstAndThirdPartsOfTheFileVersion) {
  struct Case {
    uint32_t ms, ls;
    const char* expected;
  };
  const Case cases[] = {
      {0x00030000, 0x00030000, "3.3"},  // 3.0.3.0
      {0x00030001, 0x00020000, "3.2"},  // 3.1.2.0
      {0x0003FFFF, 0x0007FFFF, "3.7"},  // second and fourth parts play no part
      {0x00000000, 0x00000000, "0.0"},
      {0xFFFF0000, 0xFFFF0000, "65535.65535"},  // parts are unsigned 16-bit numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ShortVersionText(c.ms, c.ls), c.expected);
  }
}
