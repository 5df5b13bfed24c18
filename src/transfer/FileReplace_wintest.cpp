/*
 * Checks that a file is replaced through a temporary one, on a real folder, both by the single
 * call WriteFileReplacing and by PendingFile, taken step by step through Prepare or Begin, Append,
 * Finish and Commit. After each write, successful or not, the tests look at the bytes of the
 * target and at the list of names in the folder, because a leftover temporary file shows only in
 * that list. The folder is made when a test starts and emptied when it ends, so the tests of one
 * process can use the same path in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/FileReplace.h"
#include "ui/WinTestSupport.h"

namespace {

// A fresh empty folder under the system's temporary folder, removed with what is in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test processes that run at the same time apart. Two objects alive
    // together in one process would share the folder.
    path_ = std::wstring(base) + L"zephic-replace-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    for (const std::wstring& name : Names()) {
      const std::wstring file = path_ + L"\\" + name;
      // DeleteFileW refuses a read-only file, and one test leaves its target read-only.
      // RemoveDirectoryW below needs the folder empty.
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(file.c_str());
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

  std::vector<std::wstring> Names() const {
    return FileNamesIn(path_);
  }

 private:
  std::wstring path_;
};

std::string ReadAll(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // Any failure to open gives this text, so a missing file never compares equal to an empty one.
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  // At most 4096 bytes are read, enough for the short texts here; a longer file would be compared
  // by its beginning alone.
  std::string text(4096, '\0');
  DWORD read = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  CloseHandle(file);
  text.resize(read);
  return text;
}

// The span borrows the string's memory. A string made from a literal in the call's arguments lives
// until that call returns, so the span must not be kept longer.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

TEST(FileReplace, WritesAndReplacesLeavingNoTemporaryFile) {
  ScratchFolder folder;
  const std::wstring target = folder / L"shot.bmp";
  // Starts at a value other than 0, so the check below shows that success clears it.
  DWORD error = 1;
  ASSERT_TRUE(WriteFileReplacing(target, Bytes("first"), error));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(ReadAll(target), "first");
  ASSERT_TRUE(WriteFileReplacing(target, Bytes("second, longer"), error));
  EXPECT_EQ(ReadAll(target), "second, longer");
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"shot.bmp"});

  // A relative path lands in the current folder, like the temporary file.
  wchar_t previous[MAX_PATH];
  // The current folder belongs to the whole process, and Windows does not remove a folder that is
  // in use as one. It is put back before the scratch folder goes, and the check between uses
  // EXPECT so that a failure cannot skip that.
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(folder.path().c_str());
  EXPECT_TRUE(WriteFileReplacing(L"relative.json", Bytes("{}"), error));
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(ReadAll(folder / L"relative.json"), "{}");
}

TEST(FileReplace, FailuresKeepTheEarlierFileAndLeaveNothingBehind) {
  ScratchFolder folder;
  const std::wstring kept = folder / L"kept.bmp";
  DWORD error = 0;
  ASSERT_TRUE(WriteFileReplacing(kept, Bytes("earlier"), error));

  struct Case {
    const char* name;
    std::wstring path;
  };
  // The last name has 304 characters, more than the 255 that Windows file systems usually allow
  // for one name.
  const Case cases[] = {
      {"no such folder", folder / L"missing\\shot.bmp"},
      {"a file where the folder should be", kept + L"\\shot.bmp"},
      {"the target is a folder", folder.path()},
      {"full path too long", folder / (std::wstring(300, L'x') + L".bmp")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the reason left by the case before cannot satisfy the check.
    error = 0;
    EXPECT_FALSE(WriteFileReplacing(c.path, Bytes("new"), error));
    EXPECT_NE(error, 0u);
    EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"kept.bmp"});
  }

  // A read-only target is not replaced, and the prepared bytes go away with the failed rename.
  ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
  PendingFile pending;
  ASSERT_TRUE(pending.Prepare(kept, Bytes("new")));
  EXPECT_EQ(folder.Names().size(), 2u) << "the temporary file sits beside the target";
  // Prepare succeeds beside a read-only target; the refusal comes only with the rename.
  EXPECT_FALSE(pending.Commit());
  EXPECT_EQ(pending.Error(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadAll(kept), "earlier");
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"kept.bmp"});

  // Prepared but never committed: dropped with the object.
  {
    PendingFile abandoned;
    ASSERT_TRUE(abandoned.Prepare(folder / L"other.bmp", Bytes("x")));
  }
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"kept.bmp"});
}

// Written in parts: the target changes only with the commit, in one step, and a write that
// stops between the parts leaves the earlier file and nothing else.
TEST(FileReplace, AFileWrittenInPartsReplacesTheTargetOnlyWhenCommitted) {
  ScratchFolder folder;
  const std::wstring target = folder / L"parts.bmp";
  DWORD error = 0;
  ASSERT_TRUE(WriteFileReplacing(target, Bytes("earlier"), error));

  enum class Stop { kAfterBegin, kAfterAppend, kAfterFinish, kNever };
  // The order matters: kNever comes last because it alone changes the target, and the three cases
  // before it expect the earlier text.
  for (const Stop stop :
       {Stop::kAfterBegin, Stop::kAfterAppend, Stop::kAfterFinish, Stop::kNever}) {
    SCOPED_TRACE(static_cast<int>(stop));
    {
      // Lives in an inner block, so its destructor has run before the names are listed below.
      PendingFile file;
      ASSERT_TRUE(file.Begin(target));
      EXPECT_EQ(ReadAll(target), "earlier");
      if (stop != Stop::kAfterBegin) {
        ASSERT_TRUE(file.Append(Bytes("head,")));
        ASSERT_TRUE(file.Append(Bytes("rows")));
        EXPECT_EQ(ReadAll(target), "earlier");
      }
      if (stop == Stop::kAfterFinish || stop == Stop::kNever) {
        ASSERT_TRUE(file.Finish());
      }
      if (stop == Stop::kNever) {
        ASSERT_TRUE(file.Commit());
      }
    }
    EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"parts.bmp"});
    EXPECT_EQ(ReadAll(target), stop == Stop::kNever ? "head,rows" : "earlier");
  }

  // Parts without a file, or after the file was finished, are refused with a reason.
  PendingFile unused;
  EXPECT_FALSE(unused.Append(Bytes("x")));
  EXPECT_NE(unused.Error(), 0u);
  PendingFile finished;
  ASSERT_TRUE(finished.Begin(folder / L"other.bmp"));
  ASSERT_TRUE(finished.Finish());
  EXPECT_FALSE(finished.Append(Bytes("late")));
  EXPECT_NE(finished.Error(), 0u);
  // The object `finished` is still alive here, so the refused Append itself must have removed the
  // temporary file, not the destructor.
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"parts.bmp"}) << "the refused file goes";
}
