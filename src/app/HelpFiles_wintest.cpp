/*
 * Checks the guide lookup against real files. Each case fills a temporary folder with the files
 * and folders it lists, asks for the guide of a program path inside it, and compares the full path
 * returned. The program file itself is never created, since the lookup uses only its path.
 */
#include "app/HelpFiles_win.h"

#include <gtest/gtest.h>

#include "ui/WinTestSupport.h"

namespace {

// A folder of its own in the temporary folder, standing for the program's folder.
class ProgramFolder {
 public:
  ProgramFolder() : path_(TempFilePath(L"zephic-help-files")) {
    // Leftovers of a run that ended early would otherwise count as guides.
    Clear();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ProgramFolder() { Clear(); }
  // A copy would clear the same folder when destroyed, while the original still uses it.
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  std::wstring Program() const { return path_ + L"\\zephic.exe"; }
  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }
  void AddFile(const wchar_t* name) const { WriteFileBytes(File(name), {'<'}); }
  void AddFolder(const wchar_t* name) const { CreateDirectoryW(File(name).c_str(), nullptr); }

 private:
  void Clear() const {
    for (const std::wstring& name : FileNamesIn(path_)) {
      const std::wstring inside = path_ + L"\\" + name;
      // DeleteFileW fails on a folder, which is then removed as one; RemoveDirectoryW takes only
      // empty folders, so the contents go before the folder itself.
      if (!DeleteFileW(inside.c_str())) RemoveDirectoryW(inside.c_str());
    }
    RemoveDirectoryW(path_.c_str());
  }

  std::wstring path_;
};

}  // namespace

TEST(HelpFiles, OpensTheGuideThatExistsBesideTheProgram) {
  struct Case {
    const char* name;
    std::vector<const wchar_t*> files;
    std::vector<const wchar_t*> folders;
    UiLanguage language;
    const wchar_t* want;  // null: no guide
  };
  const Case cases[] = {
      {"English with both guides",
       {L"zephic-guide.html", L"zephic-guide-en.html"},
       {},
       UiLanguage::English,
       L"zephic-guide-en.html"},
      {"Japanese with both guides",
       {L"zephic-guide.html", L"zephic-guide-en.html"},
       {},
       UiLanguage::Japanese,
       L"zephic-guide.html"},
      {"English without its guide falls back to Japanese",
       {L"zephic-guide.html"},
       {},
       UiLanguage::English,
       L"zephic-guide.html"},
      {"Japanese never takes the English guide",
       {L"zephic-guide-en.html"},
       {},
       UiLanguage::Japanese,
       nullptr},
      {"a folder of the guide's name is no guide",
       {L"zephic-guide.html"},
       {L"zephic-guide-en.html"},
       UiLanguage::English,
       L"zephic-guide.html"},
      {"no guide", {}, {}, UiLanguage::English, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case and cleared at the end of the pass, so no case sees the files of
    // the one before.
    ProgramFolder folder;
    for (const wchar_t* name : c.files) folder.AddFile(name);
    for (const wchar_t* name : c.folders) folder.AddFolder(name);
    // With no guide expected this stays empty, matching what the lookup returns when nothing is
    // found.
    const std::wstring want = c.want != nullptr ? folder.File(c.want) : std::wstring();
    EXPECT_EQ(ExistingGuidePath(folder.Program(), c.language), want);
  }
}
