// Commands of the window program that fail: each tells the user why, and what the frame held
// before stays as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/ClipboardTestSupport.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ResourceLanguage.h"

namespace {

// Red and green change with the position, so comparing pixels notices shifted content as well as
// replaced content.
COLORREF TargetColor(int x, int y) { return RGB((x * 7) & 0xFF, (y * 3) & 0xFF, 40); }

// Lists the pixels row by row, or nothing if the block's layout cannot be read.
std::vector<COLORREF> Pixels(const PackedDib& dib) {
  DibLayout l;
  std::vector<COLORREF> out;
  if (!DibLayoutOf(dib, l)) return out;
  for (uint32_t y = 0; y < l.height; ++y)
    for (uint32_t x = 0; x < uint32_t(l.width); ++x) out.push_back(BlockPixel(dib, x, y));
  return out;
}

std::vector<COLORREF> HeldPixels(TestFrame& t) {
  WindowDc screen(nullptr);
  PackedDib block;
  if (!DibFromBitmap(screen.get(), t.frame->View().GetCurrentBitmap(), nullptr, block)) return {};
  return Pixels(block);
}

}  // namespace

TEST(CommandFailures, ACaptureOfAWindowThatIsGoneIsToldAndThePictureStays) {
  TestFrame t;
  {
    // Lives only for this block: the picture must outlast the window it was taken from.
    PaintedTestWindow first({600, 200, 760, 300}, WS_POPUP, TargetColor, L"First target");
    PumpMessages(100);
    t.frame->CaptureWindow(first.hwnd());
  }
  ASSERT_TRUE(t.frame->View().HasPicture());
  // The handle shows whether the bitmap was replaced, the pixels whether it was drawn over, and
  // the number of controls whether the snapshot changed.
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  const std::vector<COLORREF> held = HeldPixels(t);
  const size_t controls = t.frame->Snapshot().controlRects.size();

  HWND gone = nullptr;
  {
    PaintedTestWindow second({620, 220, 700, 280}, WS_POPUP, TargetColor, L"Second target");
    // The window is destroyed at the end of the block, leaving a handle that was valid once, as
    // when a chosen window closes before its capture.
    gone = second.hwnd();
  }
  ASSERT_FALSE(IsWindow(gone));
  MessageBoxAnswerer answerer;
  t.frame->CaptureWindow(gone);
  const std::vector<std::wstring> texts = answerer.Texts();
  ASSERT_EQ(texts.size(), 1u);
  // IsWindow is false for the dead handle, so CaptureWindow picks this text and not the general
  // failure message.
  EXPECT_EQ(texts[0], LoadResString(IDS_CAPTURE_WINDOW_GONE));
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
  EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 160, 100}));
  EXPECT_EQ(t.frame->Snapshot().controlRects.size(), controls);
  EXPECT_EQ(HeldPixels(t), held);
}

// A 1-bit picture of 27000 x 27000 (91 MB) whose 24-bit form, the step every conversion of it
// starts with, would pass the largest picture the program holds: each conversion is refused
// before any work.
TEST(CommandFailures, AConversionRefusedForItsSizeIsToldAndThePictureStays) {
  TestFrame t;
  // A 1-bit row takes 3376 bytes, so the whole picture needs about 91 million. A 24-bit row takes
  // 81000, which makes 2,187,000,000 bytes for 27000 rows.
  constexpr int kSide = 27000;
  {
    WindowDc screen(nullptr);
    PackedDib dib = MakeTestDib(kSide, kSide, 1, kBiRgb, {}, {0, 0, 0, 0, 255, 255, 255, 0});
    ASSERT_GT(dib.size(), 0u);
    GdiBitmap section = DibCreateSection(screen.get(), dib);
    ASSERT_TRUE(section);
    t.frame->AdoptPicture(std::move(section), L"File", 26);
  }
  const HBITMAP before = t.frame->View().GetCurrentBitmap();
  for (const UINT command : {ID_COLOR_16BITS, ID_COLOR_24BITS}) {
    SCOPED_TRACE(command);
    MessageBoxAnswerer answerer;
    // The command is enabled and its handler runs, so the result is true; the refusal shows only
    // in the message.
    ASSERT_TRUE(t.frame->ExecuteCommand(command));
    const std::vector<std::wstring> texts = answerer.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], LoadResString(IDS_CONVERT_FAILED));
    EXPECT_EQ(t.frame->View().GetCurrentBitmap(), before);
    // No converted picture is held either, so undo stays disabled after the refusal.
    EXPECT_FALSE(t.frame->Document().HasConverted());
  }
}

TEST(CommandFailures, ASaveThatCannotReplaceTheFileSaysWhyAndLeavesTheEarlierFile) {
  TestFrame t;
  {
    WindowDc screen(nullptr);
    // Six pixels of 3 bytes make 18, padded to a multiple of 4: 20 bytes a row, for 4 rows.
    const PackedDib dib = MakeTestDib(6, 4, 24, kBiRgb, std::vector<uint8_t>(4 * 20, 0x5A));
    t.frame->AdoptPicture(DibCreateSection(screen.get(), dib), L"File", 26);
  }
  // A folder of its own lets the test list everything a save leaves behind.
  const std::wstring folder = TempFilePath(L"zephic-save-failure");
  CreateDirectoryW(folder.c_str(), nullptr);
  // These bytes are neither a BMP nor a PNG, so a file that was even partly written cannot pass
  // for the earlier one.
  const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  struct Case {
    const wchar_t* name;
    PictureFileType type;
  };
  for (const Case& c : {Case{L"kept.bmp", PictureFileType::kBmp},
                        Case{L"kept.png", PictureFileType::kPng}}) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    const std::wstring path = folder + L"\\" + c.name;
    ASSERT_TRUE(WriteFileBytes(path, earlier));
    // The read-only attribute makes replacing the file fail with ERROR_ACCESS_DENIED, the code the
    // save has to hand back.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    DWORD error = 0;
    EXPECT_FALSE(t.frame->SavePictureTo(TransferScope::Whole, path, c.type, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFileBytes(path), earlier);
    EXPECT_EQ(FileNamesIn(folder), std::vector<std::wstring>{c.name}) << "no temporary file";
    // Needed for the second save and for DeleteFileW, since both fail on a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Written where it can be: complete, and nothing beside it.
    ASSERT_TRUE(t.frame->SavePictureTo(TransferScope::Whole, path, c.type));
    EXPECT_NE(ReadFileBytes(path), earlier);
    EXPECT_EQ(FileNamesIn(folder), std::vector<std::wstring>{c.name});
    DeleteFileW(path.c_str());
  }
  // Removes only an empty folder, which is why each case deletes its own file first.
  RemoveDirectoryW(folder.c_str());
}
