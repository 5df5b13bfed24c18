/*
 * Checks that the lookup by handle yields the attached object for its own control and nothing for
 * another one, and that it yields null again once the object is destroyed.
 */
#include "ui/SubclassedControl.h"

#include <gtest/gtest.h>

namespace {

class Attached : public SubclassedControl {};

}  // namespace

TEST(SubclassedControl, ObjectIsFoundFromItsControlWhileAttached) {
  HWND first = CreateWindowExW(0, L"BUTTON", L"a", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                               nullptr, nullptr);
  HWND second = CreateWindowExW(0, L"BUTTON", L"b", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  {
    // The inner scope ends the object before its control, so the lookup after it asks about a
    // window that still exists.
    Attached object;
    EXPECT_EQ(SubclassedControl::FromHandle(first), nullptr);
    ASSERT_TRUE(object.Subclass(first));
    EXPECT_EQ(SubclassedControl::FromHandle(first), &object);
    EXPECT_EQ(SubclassedControl::FromHandle(second), nullptr);
    EXPECT_EQ(SubclassedControl::FromHandle(nullptr), nullptr);
    Attached other;
    EXPECT_FALSE(other.Subclass(first));  // one object per control
  }
  EXPECT_EQ(SubclassedControl::FromHandle(first), nullptr);
  DestroyWindow(first);
  DestroyWindow(second);
}
