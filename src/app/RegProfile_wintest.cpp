/*
 * Checks the registry store against a scratch key that each test makes for itself. Values are
 * planted or inspected through the scratch object and read or written through CRegProfile, so each
 * side is checked by the other. The tests cover the four-byte rule, overwriting, switching between
 * sections, keys created by reading, refused openings and the release of key handles.
 */
#include "app/RegProfile.h"

#include <gtest/gtest.h>

#include "app/ScratchRegistryKey.h"

namespace {

using Bytes = std::vector<BYTE>;

// The bytes of a text value with its terminator: L"12" gives (2 + 1) * 2 = 6 bytes.
Bytes TextBytes(const wchar_t* text) {
  const auto* first = reinterpret_cast<const BYTE*>(text);
  return Bytes(first, first + (wcslen(text) + 1) * sizeof(wchar_t));
}

}  // namespace

TEST(RegProfile, ReadsOnlyValuesOfExactlyFourBytesWhateverTheirType) {
  struct Case {
    const char* what;
    DWORD type;
    Bytes bytes;
    int32_t expected;  // 77 is the default passed in
  };
  // The type is varied apart from the size: binary and big-endian values of four bytes are read
  // like a DWORD, while a QWORD holding 1 gives the default although the number itself would fit.
  const Case cases[] = {
      {"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {"negative dword", REG_DWORD, {0xFB, 0xFF, 0xFF, 0xFF}, -5},
      {"four-byte binary", REG_BINARY, {1, 2, 3, 4}, 0x04030201},
      {"big-endian dword read as stored", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, 0x01000000},
      {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, 77},
      {"six-byte binary", REG_BINARY, {1, 2, 3, 4, 5, 6}, 77},
      {"two-byte binary", REG_BINARY, {1, 2}, 77},
      {"empty binary", REG_BINARY, {}, 77},
      {"text", REG_SZ, TextBytes(L"12"), 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh key for each case, so nothing stored by an earlier one can be read.
    ScratchRegistryKey scratch;
    scratch.Store(L"Window", L"Value", c.type, c.bytes);
    CRegProfile profile;
    ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
    EXPECT_EQ(profile.GetInt("Window", "Value", 77), c.expected);
  }
}

TEST(RegProfile, WritesFourByteDwordsOverWhateverWasThere) {
  struct Case {
    const char* what;
    DWORD oldType;
    Bytes oldBytes;
    int32_t value;
  };
  const Case cases[] = {
      {"new value", REG_NONE, {}, 640},
      {"negative", REG_NONE, {}, -32000},
      {"all bits", REG_NONE, {}, -1},
      {"over text", REG_SZ, TextBytes(L"hello"), 0xFFFFFF},
      {"over qword", REG_QWORD, {9, 9, 9, 9, 9, 9, 9, 9}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchRegistryKey scratch;
    // REG_NONE marks the cases in which no value exists before the write.
    if (c.oldType != REG_NONE) scratch.Store(L"Option", L"Value", c.oldType, c.oldBytes);
    CRegProfile profile;
    ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
    EXPECT_TRUE(profile.SetInt("Option", "Value", c.value));
    profile.Close();
    const auto stored = scratch.Read(L"Option", L"Value");
    // The type is checked as well as the bytes, because the old text or QWORD type must not
    // survive the write.
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.bytes, ScratchRegistryKey::DwordBytes(static_cast<DWORD>(c.value)));
  }
}

// Going from Window to Option and back makes the profile leave a section and select it again. A
// section key kept too long would put B under Window, which the last two checks would notice.
TEST(RegProfile, SwitchingSectionsPutsEachValueUnderItsOwnSection) {
  ScratchRegistryKey scratch;
  CRegProfile profile;
  ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
  EXPECT_TRUE(profile.SetInt("Window", "A", 1));
  EXPECT_TRUE(profile.SetInt("Option", "B", 2));
  EXPECT_TRUE(profile.SetInt("Window", "C", 3));
  EXPECT_EQ(profile.GetInt("Option", "B", 0), 2);
  EXPECT_EQ(profile.GetInt("Window", "A", 0), 1);
  profile.Close();

  EXPECT_EQ(scratch.Read(L"Window", L"A").bytes, ScratchRegistryKey::DwordBytes(1));
  EXPECT_EQ(scratch.Read(L"Option", L"B").bytes, ScratchRegistryKey::DwordBytes(2));
  EXPECT_EQ(scratch.Read(L"Window", L"C").bytes, ScratchRegistryKey::DwordBytes(3));
  EXPECT_FALSE(scratch.Read(L"Option", L"A").exists);
  EXPECT_FALSE(scratch.Read(L"Window", L"B").exists);
}

// The value is missing, so the default comes back, but selecting the section for the read has
// already created its key. The inner block destroys the profile before the scratch key is
// inspected.
TEST(RegProfile, ReadingCreatesTheKeyAndTheSection) {
  ScratchRegistryKey scratch;
  {
    CRegProfile profile;
    ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
    EXPECT_EQ(profile.GetInt("Window", "Missing", 42), 42);
  }
  EXPECT_TRUE(scratch.HasKey(scratch.Below(L"Window")));
  EXPECT_FALSE(scratch.Read(L"Window", L"Missing").exists);
}

TEST(RegProfile, SecondOpenFailsAndKeepsTheFirstKey) {
  ScratchRegistryKey scratch;
  const std::wstring other = scratch.path() + L"\\Other";
  CRegProfile profile;
  ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
  EXPECT_FALSE(profile.Open(scratch.root(), other.c_str()));
  EXPECT_TRUE(profile.SetInt("Window", "A", 5));
  profile.Close();
  EXPECT_EQ(scratch.Read(L"Window", L"A").bytes, ScratchRegistryKey::DwordBytes(5));
  // The second Open is refused before it touches the registry, so the other key must not have come
  // into being.
  EXPECT_FALSE(scratch.HasKey(other));

  // Once closed, the profile opens again.
  EXPECT_TRUE(profile.Open(scratch.root(), other.c_str()));
}

// Each case reaches a state without a usable section in its own way. The default of -3 differs
// from the stored 9, so a value read by mistake cannot pass for the default.
TEST(RegProfile, WithoutAnOpenKeyOrSectionReadsGiveDefaultsAndWritesFail) {
  ScratchRegistryKey scratch;
  // The registry refuses key names longer than 255 characters.
  const std::string tooLongSection(300, 'S');
  const std::wstring tooLongPath = scratch.path() + L"\\" + std::wstring(300, L'K');

  struct Case {
    const char* what;
    const wchar_t* path;  // null: never opened
    bool closeFirst;
    const char* section;
  };
  const Case cases[] = {
      {"never opened", nullptr, false, "Window"},
      {"closed", scratch.path().c_str(), true, "Window"},
      {"root key refused", tooLongPath.c_str(), false, "Window"},
      {"section refused", scratch.path().c_str(), false, tooLongSection.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Planted without the profile; still finding 9 at the end shows that the failed write changed
    // nothing.
    scratch.StoreDword(L"Window", L"A", 9);
    CRegProfile profile;
    // The result is not checked, as the case with the overlong path is meant to fail here.
    if (c.path != nullptr) profile.Open(scratch.root(), c.path);
    if (c.closeFirst) profile.Close();
    EXPECT_EQ(profile.GetInt(c.section, "A", -3), -3);
    EXPECT_FALSE(profile.SetInt(c.section, "A", 1));
    EXPECT_EQ(scratch.Read(L"Window", L"A").bytes, ScratchRegistryKey::DwordBytes(9));
  }
}

TEST(RegProfile, CloseAndDestructionReleaseBothKeys) {
  ScratchRegistryKey scratch;
  const long before = HandleCounts::Other();
  {
    CRegProfile profile;
    ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
    profile.SetInt("Window", "A", 1);
    // One handle for the root key and one for the section key that SetInt opened.
    EXPECT_EQ(HandleCounts::Other(), before + 2);
    profile.Close();
    EXPECT_EQ(HandleCounts::Other(), before);
    ASSERT_TRUE(profile.Open(scratch.root(), scratch.path().c_str()));
    // This time both keys are left open, so the final count tests the destructor and not Close.
    profile.GetInt("Option", "B", 0);
  }
  EXPECT_EQ(HandleCounts::Other(), before);
}
