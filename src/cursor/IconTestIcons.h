#pragma once
// Test support: icons made from test pictures, what an icon shows when drawn, and test files
// in the temporary folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cursor/IconTestFiles.h"
#include "ui/DeviceContext.h"
#include "ui/Handles.h"
#include "ui/WinTestSupport.h"

namespace icon_test_files {

// Files written for one test in the temporary folder, under names no other process uses,
// removed afterwards.
class ScratchFiles {
 public:
  ScratchFiles() = default;
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() {
    for (const std::wstring& path : paths_) DeleteFileW(path.c_str());
  }
  // A path for `name` (the file is not made).
  std::wstring Name(const std::wstring& name) {
    paths_.push_back(TempFilePath(
        (L"zephic-icons-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name).c_str()));
    return paths_.back();
  }
  std::wstring Write(const std::wstring& name, const Bytes& bytes) {
    const std::wstring path = Name(name);
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    const bool wrote = file &&
                       WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written,
                                 nullptr) &&
                       written == bytes.size() && file.Close();
    EXPECT_TRUE(wrote) << "cannot write a test file";
    return path;
  }
  std::wstring Copy(const std::wstring& from, const std::wstring& name) {
    const std::wstring path = Name(name);
    EXPECT_TRUE(CopyFileW(from.c_str(), path.c_str(), FALSE)) << "cannot copy a test file";
    return path;
  }

 private:
  std::vector<std::wstring> paths_;
};

// The icon of a picture of at most 15 colours, made in memory.
inline IconHandle IconOf(const Picture& picture) {
  Bytes file = IconFile(picture);
  return IconHandle(CreateIconFromResourceEx(file.data() + 22, DWORD(file.size() - 22), TRUE,
                                             0x00030000, 32, 32, LR_DEFAULTCOLOR));
}

// One colour all over.
inline IconHandle SolidIcon(uint32_t colour) {
  Picture p;
  p.Fill(0, 0, 32, 32, colour);
  return IconOf(p);
}

// What an icon shows when drawn at (0, 0) with its mask over a plain background, read from the
// memory of a 32-bit section (0x00BBGGRR, the top row first).
inline std::vector<uint32_t> Shown(HICON icon, uint32_t background) {
  WindowDc screen(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  GdiBitmap section(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  MemoryDc dc(CreateCompatibleDC(screen.get()));
  std::vector<uint32_t> shown;
  if (!section || !dc) return shown;
  SelectGuard select(dc.get(), section.get());
  GdiBrush brush(CreateSolidBrush(background));
  RECT all{0, 0, 32, 32};
  FillRect(dc.get(), &all, brush.get());
  DrawIconEx(dc.get(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  GdiFlush();
  for (int i = 0; i < 1024; ++i) {
    const uint32_t bgra = static_cast<const uint32_t*>(bits)[i];
    shown.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
  }
  return shown;
}

inline std::vector<uint32_t> Expected(const Picture& picture, uint32_t background) {
  std::vector<uint32_t> expected;
  for (int i = 0; i < 1024; ++i) expected.push_back(picture.Over(i % 32, i / 32, background));
  return expected;
}

// Empty when two pictures of the given width agree; else how many pixels differ and the
// first of them.
inline std::string PixelDifference(const std::vector<uint32_t>& shown,
                                   const std::vector<uint32_t>& expected, size_t width = 32) {
  if (shown.size() != expected.size()) return "nothing drawn";
  int count = 0;
  std::string first;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == expected[i]) continue;
    if (count++ == 0) {
      char text[96];
      snprintf(text, sizeof(text), " pixels differ, first at (%d, %d): %06X instead of %06X",
               int(i % width), int(i / width), unsigned(shown[i]), unsigned(expected[i]));
      first = text;
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + first;
}

}  // namespace icon_test_files
