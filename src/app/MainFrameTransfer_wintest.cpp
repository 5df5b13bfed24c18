/*
 * Drives a test frame through copy, save, paste, open and drop, and checks what can be seen from
 * outside: the clipboard, files on disk, the tree's root item and the message boxes. Many pictures
 * come from Pattern, which computes a color from the coordinates, so a crop that is off by a pixel
 * shows. Pictures go in through AdoptPicture, the clipboard or a file, and are often read back
 * with ID_COPY_WHOLE. The tests share the one system clipboard and fixed names in the temporary
 * folder, so they must not run side by side. Where a failure is expected, a MessageBoxAnswerer has
 * to exist before the call.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <thread>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/Bytes.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "transfer/ClipboardTestSupport.h"
#include "transfer/PngReader.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ResourceLanguage.h"

namespace {

// RGB keeps the low byte of each value, so colors wrap in large pictures: x = 60 gives 300, stored
// as 44. In a 40 by 30 picture the highest values are 195, 203 and 204, and nothing wraps.
COLORREF Pattern(int x, int y) { return RGB(x * 5, y * 7, (x + y) * 3); }

// A 24-bit picture, bottom-up, whose pixel (x, y) is Pattern(x, y).
PackedDib PatternBlock(int width, int height) {
  PackedDib dib = MakeTestDib(width, height, 24, kBiRgb, {});
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(dib, layout));
  for (int y = 0; y < height; ++y) {
    // `y` counts from the top and MemoryRowOf turns it into the row's place in memory: with 30
    // rows bottom-up, y = 0 is the last one, 29.
    uint8_t* row = dib.data() + layout.pixelOffset + layout.MemoryRowOf(uint32_t(y)) * layout.rowBytes;
    for (int x = 0; x < width; ++x) {
      // A 24-bit pixel is stored blue, green, red.
      row[3 * x] = GetBValue(Pattern(x, y));
      row[3 * x + 1] = GetGValue(Pattern(x, y));
      row[3 * x + 2] = GetRValue(Pattern(x, y));
    }
  }
  return dib;
}

GdiBitmap Section(const PackedDib& dib) {
  WindowDc screen(nullptr);
  return DibCreateSection(screen.get(), dib);
}

// Places the bytes as they are, so a test can offer a damaged block.
void PutRawDib(const uint8_t* bytes, size_t size) {
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
  {
    GlobalLockGuard lock(block.get());
    std::memcpy(lock.data(), bytes, size);
  }
  // The block's ownership moves into the call.
  ASSERT_TRUE(PutDibOnClipboard(std::move(block)));
}

std::wstring TreeRootText(HWND tree, LPARAM* data, int* image) {
  HTREEITEM root = TreeView_GetRoot(tree);
  wchar_t text[64] = L"";
  TVITEMW item{};
  // Only the fields named in the mask are filled in: the text into the local buffer, the item's
  // data and its image index.
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE;
  item.hItem = root;
  item.pszText = text;
  item.cchTextMax = 64;
  TreeView_GetItem(tree, &item);
  *data = item.lParam;
  *image = item.iImage;
  return text;
}

}  // namespace

TEST(CopyAndSave, EachScopeGoesToTheClipboardAsADib) {
  TestFrame t;
  t.frame->AdoptPicture(Section(PatternBlock(40, 30)), L"File", 26);
  // 20 wide and 15 high, at (5, 5); the range below is 10 by 6 at (10, 8). The cases repeat these
  // numbers as size and first pixel.
  const Rect control{5, 5, 25, 20};
  t.frame->View().ShowControl(&control);
  t.frame->View().SetRange(Rect{10, 8, 20, 14});
  struct Case {
    UINT command;
    int32_t width, height, firstX, firstY;
  };
  const Case cases[] = {{ID_COPY_WHOLE, 40, 30, 0, 0},
                        {ID_COPY_CONTROL, 20, 15, 5, 5},
                        {ID_COPY_RANGE, 10, 6, 10, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(t.frame->ExecuteCommand(c.command));
    const PackedDib dib = ClipboardDib();
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(dib, layout));
    const DibHeader h = ReadDibHeader(dib.data());
    EXPECT_EQ(h.width, c.width);
    // The sign of the height gives only the row order, which the copy may choose.
    EXPECT_EQ(std::abs(h.height), c.height);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.sizeImage, layout.imageBytes);
    // Pixel (0, 0) of the range's copy must be Pattern(10, 8), which is RGB(50, 56, 54).
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(BlockPixel(dib, uint32_t(x), uint32_t(y)), Pattern(c.firstX + x, c.firstY + y));
  }
  // Only the copy of the range sets the previous range; the whole and the control leave it alone.
  EXPECT_EQ(t.frame->PrevRange(), (Rect{10, 8, 20, 14}));
}

TEST(CopyAndSave, SizeTextReplacesTheClipboardAndEmptyRectanglesLeaveIt) {
  TestFrame t;
  t.frame->AdoptPicture(Section(PatternBlock(300, 200)), L"File", 26);
  t.frame->View().SetRange(Rect{10, 20, 110, 70});
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_RANGE));
  EXPECT_EQ(ClipboardText(), "width=\"100\" height=\"50\"");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_WHOLE));
  EXPECT_EQ(ClipboardText(), "width=\"300\" height=\"200\"");
  // Left equals right, so the rectangle is empty although it is 4 high. The call gives 0 and the
  // text from before stays.
  EXPECT_EQ(t.frame->CopySizeText(Rect{5, 5, 5, 9}), 0);
  EXPECT_EQ(ClipboardText(), "width=\"300\" height=\"200\"");
  EXPECT_EQ(t.frame->PrevRange(), Rect{}) << "the size command records no previous range";
}

TEST(CopyAndSave, SavedFilesHoldTheScopeAndTheFolderIsRemembered) {
  TestFrame t;
  t.frame->AdoptPicture(Section(PatternBlock(40, 30)), L"File", 26);
  t.frame->View().SetRange(Rect{10, 8, 20, 14});
  const std::wstring base = TempFilePath(L"zephic-save");
  struct Case {
    TransferScope scope;
    // What is appended to the base name as if typed; `written` below is the ending the file must
    // then have.
    const wchar_t* typed;
    PictureFileType chosen;
    const wchar_t* written;
    bool png;
    int32_t width, height;
  };
  // A typed .png or .BMP decides the type over the chosen one, in either case of letters, while a
  // lone dot still gets .bmp added. No control is shown in this test, and the Control case expects
  // the whole 40 by 30 picture.
  const Case cases[] = {
      {TransferScope::Whole, L"", PictureFileType::kBmp, L".bmp", false, 40, 30},
      {TransferScope::Range, L".png", PictureFileType::kBmp, L".png", true, 10, 6},
      {TransferScope::Control, L".", PictureFileType::kBmp, L"..bmp", false, 40, 30},
      {TransferScope::Whole, L"", PictureFileType::kPng, L".png", true, 40, 30},
      {TransferScope::Range, L".BMP", PictureFileType::kPng, L".BMP", false, 10, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.written, c.written + wcslen(c.written)));
    const std::wstring written = base + c.written;
    // Removes a file left by an earlier run, so that what is read below was written by this save.
    DeleteFileW(written.c_str());
    ASSERT_TRUE(t.frame->SavePictureTo(c.scope, base + c.typed, c.chosen));
    const std::vector<uint8_t> file = ReadFileBytes(written);
    PackedDib dib;
    if (c.png) {
      // A name ending in .png always holds PNG bytes.
      ASSERT_TRUE(HasPngSignature(file.data(), file.size()));
      ASSERT_TRUE(ReadPngFile(file.data(), file.size(), dib));
      EXPECT_EQ(ReadDibHeader(dib.data()).width, c.width);
      EXPECT_EQ(ReadDibHeader(dib.data()).height, c.height);
    } else {
      ASSERT_GT(file.size(), 54u);
      // Fields of the BMP file: its size at byte 2, the start of the pixels at 10, width at 18 and
      // height at 22. 54 is 14 bytes of file header and 40 of picture header, with no color table
      // at 24 bits.
      EXPECT_EQ(LoadU32(&file[2]), file.size());
      EXPECT_EQ(LoadU32(&file[10]), 54u);
      EXPECT_EQ(LoadI32(&file[18]), c.width);
      EXPECT_EQ(LoadI32(&file[22]), c.height);
      // Behind the 14-byte file header the rest is a packed DIB, so both file types go through the
      // same pixel check.
      ASSERT_TRUE(dib.Assign(file.data() + 14, file.size() - 14));
    }
    // Only the range starts away from the corner.
    const int firstX = c.scope == TransferScope::Range ? 10 : 0;
    const int firstY = c.scope == TransferScope::Range ? 8 : 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(BlockPixel(dib, uint32_t(x), uint32_t(y)), Pattern(firstX + x, firstY + y));
    DeleteFileW(written.c_str());
  }
  std::wstring folder = TempFilePath(L"");
  // Removes the closing backslash, which the remembered folder does not have.
  folder.pop_back();
  EXPECT_EQ(t.frame->SaveDir(), folder);
  EXPECT_FALSE(t.frame->SavePictureTo(TransferScope::Whole, folder + L"\\no-such-folder\\x.bmp",
                                      PictureFileType::kBmp));
}

TEST(PasteOpenDrop, PastesEveryDepthAndReducesTheTreeToOneItem) {
  struct Case {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    std::vector<uint8_t> table;
  };
  // Three little-endian values in the order red, green, blue, placed where a color table would be.
  auto masks = [](uint32_t r, uint32_t g, uint32_t b) {
    std::vector<uint8_t> t(12);
    StoreU32(&t[0], r);
    StoreU32(&t[4], g);
    StoreU32(&t[8], b);
    return t;
  };
  std::vector<uint8_t> palette;
  for (int i = 0; i < 256; ++i) {
    // Stored blue, green, red, zero, with the red wrapping at 256: entry 100 is 100, 155, 44.
    palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
  }
  // The tables are cut to what the depth can address: 2 entries of 4 bytes for 1 bit, 16 for 4
  // bits.
  const Case cases[] = {
      {"1 bit", 1, kBiRgb, {palette.begin(), palette.begin() + 8}},
      {"4 bits", 4, kBiRgb, {palette.begin(), palette.begin() + 64}},
      {"8 bits", 8, kBiRgb, palette},
      {"16 bits 5-5-5", 16, kBiRgb, {}},
      {"16 bits 5-6-5", 16, kBiBitfields, masks(0xF800, 0x7E0, 0x1F)},
      {"24 bits", 24, kBiRgb, {}},
      {"32 bits", 32, kBiRgb, {}},
      {"32 bits bitfields", 32, kBiBitfields, masks(0xFF0000, 0xFF00, 0xFF)},
  };
  TestFrame t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = 13, height = 5;
    // Rows are padded to 4 bytes: 13 pixels take 2 bytes at 1 bit, padded to 4, and 39 at 24 bits,
    // padded to 40.
    const size_t rowBytes = size_t(DibRowBytes(width, c.bits));
    std::vector<uint8_t> rows(rowBytes * height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 29 + 3);
    for (int y = 0; y < height; ++y) {  // clear the bits after the last pixel
      const size_t used = (size_t(width) * c.bits + 7) / 8;
      for (size_t i = used; i < rowBytes; ++i) rows[size_t(y) * rowBytes + i] = 0;
      // In plain 32-bit pixels the fourth byte is no color, so it is cleared too.
      if (c.bits == 32 && c.compression == kBiRgb)
        for (int x = 0; x < width; ++x) rows[size_t(y) * rowBytes + size_t(x) * 4 + 3] = 0;
    }
    if (c.bits < 8) {
      const unsigned tail = (unsigned(width) * c.bits) % 8;
      // Keeps only the bits of the last, partly used byte that belong to pixels. At 1 bit, 13 % 8
      // = 5 bits remain and 0xFF00 >> 5 ends in 0xF8; at 4 bits 4 remain, giving 0xF0.
      for (int y = 0; y < height; ++y)
        if (tail) rows[size_t(y) * rowBytes + (size_t(width) * c.bits) / 8] &= uint8_t(0xFF00u >> tail);
    }
    const PackedDib source = MakeTestDib(width, height, c.bits, c.compression, rows, c.table);
    PutRawDib(source.data(), source.size());
    t.frame->ExecuteCommand(ID_PASTE);
    ASSERT_TRUE(t.frame->View().HasPicture());
    EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, width, height}));
    EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), std::to_wstring(c.bits) + L"Bits");
    // Copied out again, so that pixels are compared after the full way in and out, at each depth.
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    const PackedDib back = ClipboardDib();
    for (uint32_t y = 0; y < uint32_t(height); ++y)
      for (uint32_t x = 0; x < uint32_t(width); ++x)
        ASSERT_EQ(BlockPixel(back, x, y), BlockPixel(source, x, y)) << x << "," << y;
  }
  // Started at -1, a value none of the checks expects.
  LPARAM data = -1;
  int image = -1;
  EXPECT_EQ(TreeRootText(t.frame->TreeWindow(), &data, &image), L"Clipboard");
  EXPECT_EQ(data, 0);
  EXPECT_EQ(image, 25);
  EXPECT_EQ(TreeView_GetSelection(t.frame->TreeWindow()), nullptr) << "not selected";
  // One rectangle after eight pastes: each paste replaces the tree and adds nothing to it.
  ASSERT_EQ(t.frame->Snapshot().controlRects.size(), 1u);
  EXPECT_EQ(t.frame->Snapshot().controlRects[0], (Rect{0, 0, 13, 5}));
}

TEST(PasteOpenDrop, HeadersOtherProgramsWriteAreReadCorrectly) {
  TestFrame t;
  // A top-down 24-bit DIB with a BITMAPV5HEADER and biSizeImage 0.
  const PackedDib plain = PatternBlock(7, 4);
  std::vector<uint8_t> v5(124, 0);
  StoreU32(&v5[0], 124);
  StoreI32(&v5[4], 7);
  // The negative height marks the rows as running from the top.
  StoreI32(&v5[8], -4);
  StoreU16(&v5[12], 1);
  StoreU16(&v5[14], 24);
  DibLayout layout;
  EXPECT_TRUE(DibLayoutOf(plain, layout));
  for (uint32_t y = 0; y < 4; ++y) {  // top row first
    // The source is bottom-up, so its rows are picked through MemoryRowOf: y = 0 comes from memory
    // row 3 and goes first into the new block.
    const uint8_t* row = plain.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
    v5.insert(v5.end(), row, row + layout.rowBytes);
  }
  PutRawDib(v5.data(), v5.size());
  t.frame->ExecuteCommand(ID_PASTE);
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
  const PackedDib back = ClipboardDib();
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 7; ++x) ASSERT_EQ(BlockPixel(back, x, y), Pattern(int(x), int(y)));
}

TEST(PasteOpenDrop, MalformedInputLeavesThePreviousPicture) {
  TestFrame t;
  t.frame->AdoptPicture(Section(PatternBlock(12, 9)), L"File", 26);
  // Compared after each refused input; another handle would mean that the picture was replaced.
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  const PackedDib good = PatternBlock(6, 6);
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    UINT message = IDS_PASTE_UNREADABLE;  // what the user is told
  };
  std::vector<Case> cases;
  cases.push_back({"cut short by one byte", {good.data(), good.data() + good.size() - 1}});
  // Each case below starts again from an unspoiled copy of `good`, so that it differs only in the
  // fields set for it.
  std::vector<uint8_t> spoiled(good.data(), good.data() + good.size());
  StoreI32(&spoiled[4], 0x40000000);
  cases.push_back({"absurd width", spoiled, IDS_PASTE_TOO_LARGE});  // 19 GB of rows
  spoiled.assign(good.data(), good.data() + good.size());
  StoreU16(&spoiled[14], 2);
  cases.push_back({"2 bits per pixel", spoiled});
  spoiled.assign(good.data(), good.data() + good.size());
  StoreI32(&spoiled[8], -6);
  StoreU16(&spoiled[14], 8);
  StoreU32(&spoiled[16], 1);  // RLE8, which runs bottom-up only
  StoreU32(&spoiled[32], 1);  // one table entry; the rest of the block is a stream
  cases.push_back({"run-length encoded top-down", spoiled});
  spoiled.assign(good.data(), good.data() + good.size());
  StoreU32(&spoiled[16], 4);  // JPEG
  cases.push_back({"JPEG inside", spoiled});
  cases.push_back({"a header only", {good.data(), good.data() + 40}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutRawDib(c.block.data(), c.block.size());
    // A new answerer for each case, so its list holds exactly the one message of this paste.
    MessageBoxAnswerer answerer;
    t.frame->PastePicture();
    EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
    EXPECT_EQ(answerer.Texts(), std::vector<std::wstring>{LoadResString(c.message)});
  }
  // A file that is no bitmap, and one that is gone: each named in a message.
  const std::wstring junk = TempFilePath(L"zephic-junk.bmp");
  HANDLE file = CreateFileW(junk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  // Starts with the letters BM, but its 12 bytes are fewer than the 14 of a BMP file header.
  WriteFile(file, "BMnot really", 12, &written, nullptr);
  CloseHandle(file);
  // This path is only named; no file is created under it.
  const std::wstring gone = TempFilePath(L"zephic-gone.bmp");
  {
    MessageBoxAnswerer answerer;
    EXPECT_EQ(t.frame->LoadPictureFile(junk), 0);
    EXPECT_EQ(t.frame->LoadPictureFile(gone), 0);
    const std::vector<std::wstring> texts = answerer.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"ファイルを読み込めませんでした。\n" + junk);
    EXPECT_EQ(texts[1], L"ファイルを読み込めませんでした。\n" + gone);
  }
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
  DeleteFileW(junk.c_str());
}

namespace {

// Writes `dib` as a BMP file in the temporary folder and gives its path; the caller deletes the
// file.
std::wstring WriteBmp(const wchar_t* name, const PackedDib& dib) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(DibEncodeBmpFile(dib, bytes));
  const std::wstring path = TempFilePath(name);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

}  // namespace

TEST(PasteOpenDrop, ADropOfThreeFilesLoadsTheFirst) {
  TestFrame t;
  const std::wstring first = WriteBmp(L"zephic-drop1.bmp", PatternBlock(11, 7));
  const std::wstring second = WriteBmp(L"zephic-drop2.bmp", PatternBlock(5, 5));
  const std::wstring third = WriteBmp(L"zephic-drop3.bmp", PatternBlock(6, 6));
  // The list a drop carries: each path ends with a zero, and one more zero ends the list.
  std::wstring list = first + L'\0' + second + L'\0' + third + L'\0' + L'\0';
  // Room for the header and the list at 2 bytes a character.
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * 2);
  {
    GlobalLockGuard lock(drop);
    auto* header = static_cast<DROPFILES*>(lock.data());
    // The distance from the start of the block to the names, which follow the header directly.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, list.data(), list.size() * 2);
  }
  // Sent to the view's window and not the frame's, so the test covers the way from the view to the
  // frame as well.
  SendMessageW(t.frame->View().hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  // The three pictures differ in size, so 11 by 7 can only be the first.
  EXPECT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 11, 7}));
  LPARAM data = -1;
  int image = -1;
  EXPECT_EQ(TreeRootText(t.frame->TreeWindow(), &data, &image), L"File");
  EXPECT_EQ(image, 26);
  for (const auto& path : {first, second, third}) DeleteFileW(path.c_str());
}

TEST(PasteOpenDrop, OpenTakesTheFileChosenInTheSystemDialog) {
  TestFrame t;
  // A top-down file: read by the program's own reader, not the platform loader.
  PackedDib topDown = PatternBlock(9, 6);
  {
    DibHeader h = ReadDibHeader(topDown.data());
    PackedDib flipped = MakeTestDib(9, -6, 24, kBiRgb, {});
    DibLayout from, to;
    EXPECT_TRUE(DibLayoutOf(topDown, from));
    EXPECT_TRUE(DibLayoutOf(flipped, to));
    // The same picture row goes to another place in memory: y = 0 is read from row 5 and written
    // to row 0.
    for (uint32_t y = 0; y < 6; ++y)
      std::memcpy(flipped.data() + to.pixelOffset + to.MemoryRowOf(y) * to.rowBytes,
                  topDown.data() + from.pixelOffset + from.MemoryRowOf(y) * from.rowBytes, from.rowBytes);
    (void)h;
    topDown = std::move(flipped);
  }
  const std::wstring path = WriteBmp(L"zephic-open.bmp", topDown);
  // ID_OPEN does not return while its dialog is open, so a second thread finds the dialog, fills
  // in the path and confirms it. It tries 200 times, 50 ms apart, about 10 seconds.
  std::thread driver([&path] {
    for (int i = 0; i < 200; ++i) {
      HWND dialog = FindWindowW(L"#32770", L"ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙの指定");
      if (dialog != nullptr) {
        Sleep(300);
        HWND name = GetDlgItem(dialog, 0x47C);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        // Posted and not sent, so the thread can end without waiting for the dialog to act on it.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  });
  t.frame->ExecuteCommand(ID_OPEN);
  // The thread holds a reference to `path`, so it must have ended before the test goes on to its
  // checks, any of which may return.
  driver.join();
  ASSERT_EQ(t.frame->View().GetPictureRect(), (Rect{0, 0, 9, 6}));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
  const PackedDib back = ClipboardDib();
  // Compared with Pattern and not with the file, so a picture loaded upside down would fail here.
  for (uint32_t y = 0; y < 6; ++y)
    for (uint32_t x = 0; x < 9; ++x) ASSERT_EQ(BlockPixel(back, x, y), Pattern(int(x), int(y)));
  EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"24Bits");
  DeleteFileW(path.c_str());
}
