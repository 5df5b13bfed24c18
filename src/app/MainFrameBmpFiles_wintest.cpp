// Bitmap files in the forms other programs write (run-length rows, OS/2 headers), opened
// through the system's dialog, dropped and pasted, and files the reader refuses.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/Bytes.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "transfer/ClipboardTestSupport.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ModalTestDriver.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Table entry i of every hand-made file.
COLORREF Colour(int i) {
  return RGB(i, 255 - i, (i * 37) & 0xFF);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                 uint32_t colours) {
  Bytes out(40, 0);
  DibHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = bits;
  h.compression = compression;
  h.clrUsed = colours;
  WriteDibHeader(out.data(), h);
  return out;
}

// The first `entries` of the table, 4 or 3 (OS/2 1.x) bytes each.
Bytes Table(int entries, size_t entryBytes) {
  Bytes out;
  for (int i = 0; i < entries; ++i) {
    const COLORREF c = Colour(i);
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    if (entryBytes == 4) out.push_back(0);
  }
  return out;
}

// A file whose bfOffBits points at `rowsOffset` bytes into `dib`.
Bytes BmpFile(const Bytes& dib, size_t rowsOffset) {
  Bytes file(kBmpFileHeaderSize, 0);
  MakeBmpFileHeader(file.data(), dib.size(), rowsOffset);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

struct HandMadeFile {
  const char* name;
  Bytes dib;          // what follows the file header
  size_t rowsOffset;  // from the start of the dib
  uint16_t bits;
  std::vector<std::vector<int>> indices;  // top line first
};

std::vector<HandMadeFile> HandMadeFiles() {
  return {
      // Bottom line: two runs. Middle: a move right, an absolute run of odd length with an
      // index past the four-entry table, an early end of line. Top: one pixel, then the end.
      {"RLE8",
       Concat({InfoHeader(5, 3, 8, 1, 4), Table(4, 4), {3, 1, 2, 2, 0, 0, 0, 2, 1, 0, 0,
                                                        3, 3, 9, 1, 0, 0, 0, 1, 2, 0, 1}}),
       56,
       8,
       {{2, 0, 0, 0, 0}, {0, 3, 0, 1, 0}, {1, 1, 1, 2, 2}}},
      {"RLE4",
       Concat({InfoHeader(6, 2, 4, 2, 0),
               Table(16, 4),
               {6, 0x5A, 0, 0, 0, 3, 0xC1, 0x70, 2, 0xEE, 0, 1}}),
       104,
       4,
       {{12, 1, 7, 14, 14, 0}, {5, 10, 5, 10, 5, 10}}},
      {"OS/2 1.x, 8 bits",
       Concat(
           {{12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 8, 0}, Table(256, 3), {255, 13, 1, 0, 0, 7, 200, 0}}),
       780,
       8,
       {{0, 7, 200}, {255, 13, 1}}},
  };
}

std::wstring WriteTempFile(const wchar_t* name, const Bytes& bytes) {
  const std::wstring path = TempFilePath(name);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

void DropFile(HWND view, const std::wstring& path) {
  const std::wstring list = path + L'\0' + L'\0';
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * 2);
  {
    GlobalLockGuard lock(drop);
    auto* header = static_cast<DROPFILES*>(lock.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, list.data(), list.size() * 2);
  }
  // The view hands the drop to the frame, and the default processing frees it.
  SendMessageW(view, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

// Chooses `path` in the frame's open dialog. When the file is refused, the message box that
// follows is answered too and its text returned.
std::wstring OpenThroughDialog(TestFrame& t, const std::wstring& path) {
  std::wstring message;
  const DWORD uiThread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::thread driver([&] {
    HWND dialog = WaitForWindow([] { return FindWindowW(L"#32770", L"ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙの指定"); });
    if (dialog == nullptr) return;
    Sleep(300);
    SendMessageW(GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // A message box, if one comes before the command is over.
    HWND box = nullptr;
    while (box == nullptr && !done) {
      box = FindThreadDialog(uiThread, [](HWND w) {
        wchar_t title[64] = L"";
        GetWindowTextW(w, title, 64);
        return std::wstring(title) == L"ZEPHIC";
      });
      Sleep(20);
    }
    if (box == nullptr) return;
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    message = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  t.frame->ExecuteCommand(ID_OPEN);
  done = true;
  driver.join();
  return message;
}

// The frame's whole picture as another program gets it from the clipboard.
PackedDib CopiedPicture(TestFrame& t) {
  if (!t.frame->ExecuteCommand(ID_COPY_WHOLE)) return PackedDib{};
  return ClipboardDib();
}

void ExpectPicture(TestFrame& t, const HandMadeFile& f) {
  const int width = int(f.indices.front().size());
  const int height = int(f.indices.size());
  ASSERT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, width, height}));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), std::to_wstring(f.bits) + L"Bits");
  const PackedDib back = CopiedPicture(t);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(BlockPixel(back, uint32_t(x), uint32_t(y)), Colour(f.indices[size_t(y)][size_t(x)]))
          << "pixel " << x << "," << y;
    }
  }
}

GdiBitmap OtherPicture() {
  WindowDc screen(nullptr);
  return DibCreateSection(screen.get(), MakeTestDib(2, 2, 24, kBiRgb, Bytes(16, 0x33)));
}

}  // namespace

TEST(BmpFiles, RunLengthAndOs2FilesOpenThroughTheDialogAndByDrop) {
  TestFrame t;
  for (const HandMadeFile& f : HandMadeFiles()) {
    SCOPED_TRACE(f.name);
    const std::wstring path = WriteTempFile(L"zephic-variant.bmp", BmpFile(f.dib, f.rowsOffset));
    t.frame->AdoptPicture(OtherPicture(), L"File", 26);
    EXPECT_EQ(OpenThroughDialog(t, path), L"") << "no message for a file that opens";
    {
      SCOPED_TRACE("opened");
      ExpectPicture(t, f);
    }
    t.frame->AdoptPicture(OtherPicture(), L"File", 26);
    DropFile(t.frame->View().hwnd(), path);
    {
      SCOPED_TRACE("dropped");
      ExpectPicture(t, f);
    }
    DeleteFileW(path.c_str());
  }
}

TEST(BmpFiles, RunLengthAndOs2BlocksPaste) {
  TestFrame t;
  for (const HandMadeFile& f : HandMadeFiles()) {
    SCOPED_TRACE(f.name);
    t.frame->AdoptPicture(OtherPicture(), L"File", 26);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, f.dib.size()));
    {
      GlobalLockGuard lock(block.get());
      std::memcpy(lock.data(), f.dib.data(), f.dib.size());
    }
    ASSERT_TRUE(PutDibOnClipboard(std::move(block)));
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_PASTE));
    ExpectPicture(t, f);
  }
}

TEST(BmpFiles, ARefusedFileKeepsThePictureAndIsNamed) {
  TestFrame t;
  t.frame->AdoptPicture(OtherPicture(), L"File", 26);
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  // Run-length rows exist bottom-up only; the platform's loader refuses this file too.
  const std::wstring path = WriteTempFile(
      L"zephic-top-down-rle.bmp",
      BmpFile(Concat({InfoHeader(2, -2, 8, 1, 1), Table(1, 4), {2, 0, 0, 0, 2, 0, 0, 1}}), 44));
  const std::wstring expected = L"ファイルを読み込めませんでした。\n" + path;
  EXPECT_EQ(OpenThroughDialog(t, path), expected);
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
  {
    MessageBoxAnswerer answerer;
    DropFile(t.frame->View().hwnd(), path);
    EXPECT_EQ(answerer.Texts(), std::vector<std::wstring>{expected});
  }
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
  DeleteFileW(path.c_str());
}
