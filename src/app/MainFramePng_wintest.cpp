// PNG through copy, paste, open and drop, and the clipboard while another program holds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/PngEncode.h"
#include "image/RandomPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "transfer/ClipboardTestSupport.h"
#include "transfer/PngReader.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"

namespace {

// A null window gives the screen's DC, which is needed just while the section is made.
GdiBitmap Section(const PackedDib& dib) {
  WindowDc screen(nullptr);
  return DibCreateSection(screen.get(), dib);
}

// A copy of the clipboard's block for `format`, as long as the lock reports; empty when the
// clipboard cannot be opened or offers no such format. The bytes are copied out before the session
// ends, because the handle stays the clipboard's and must not be freed here. For a format the
// owner has only promised, GetClipboardData makes Windows ask the owner's window for it first.
std::vector<uint8_t> ClipboardBytes(UINT format) {
  std::vector<uint8_t> out;
  ClipboardSession session(nullptr);
  if (!session.open()) return out;
  if (HANDLE data = GetClipboardData(format)) {
    GlobalLockGuard lock(data);
    const auto* bytes = static_cast<const uint8_t*>(lock.data());
    if (bytes != nullptr) out.assign(bytes, bytes + lock.size());
  }
  return out;
}

// Empties the clipboard and offers each (format, bytes) pair, as another program would.
void OfferOnClipboard(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& offers) {
  ClipboardSession session(nullptr);
  ASSERT_TRUE(session.open());
  // The previous owner gets WM_DESTROYCLIPBOARD here, which is how it learns that data it promised
  // is no longer wanted.
  ASSERT_TRUE(EmptyClipboard());
  // The formats are placed in the order of `offers`, and the paste cases depend on that order. A
  // failed ASSERT ends this helper but not the test that called it.
  for (const auto& [format, bytes] : offers) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    {
      // The inner scope unlocks the block before it is handed over.
      GlobalLockGuard lock(block.get());
      std::memcpy(lock.data(), bytes.data(), bytes.size());
    }
    ASSERT_NE(SetClipboardData(format, block.get()), nullptr);
    // After a successful SetClipboardData the memory belongs to the system, so the guard gives it
    // up. On failure the ASSERT returns first and the guard still frees the block.
    block.release();
  }
}

std::vector<uint8_t> BytesOf(const PackedDib& dib) {
  return {dib.data(), dib.data() + dib.size()};
}

std::vector<uint8_t> PngOf(const PackedDib& dib) {
  std::vector<uint8_t> png;
  // EXPECT and not ASSERT, which works only in functions that return void.
  EXPECT_TRUE(DibEncodePng(dib, png));
  return png;
}

// The picture's pixels top row first as COLORREFs.
std::vector<COLORREF> Pixels(const PackedDib& dib) {
  DibLayout l;
  std::vector<COLORREF> out;
  // A block whose layout cannot be read gives an empty vector.
  if (!DibLayoutOf(dib, l)) return out;
  for (uint32_t y = 0; y < l.height; ++y)
    for (uint32_t x = 0; x < uint32_t(l.width); ++x) out.push_back(BlockPixel(dib, x, y));
  return out;
}

std::wstring WriteTempFile(const wchar_t* name, const std::vector<uint8_t>& bytes) {
  const std::wstring path = TempFilePath(name);
  // CREATE_ALWAYS replaces a file left by an earlier run. The handle shares nothing, so it is
  // closed before the path goes back to a caller that opens the file; the caller also deletes it.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

// Runs this test program again to hold the clipboard open for up to `milliseconds`, until
// Release() or the end of the scope.
class ClipboardHolder {
 public:
  // The events exist before the other process starts, so it finds them under the names on its
  // command line. Both are manual-reset and start unsignalled: once set they stay set, and a wait
  // that begins late still succeeds.
  explicit ClipboardHolder(DWORD milliseconds) {
    held_ = CreateEventA(nullptr, TRUE, FALSE, "ZephicTestClipboardHeld");
    release_ = CreateEventA(nullptr, TRUE, FALSE, "ZephicTestClipboardRelease");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The quotes keep a program path with spaces in one piece. CreateProcessW may write into the
    // command line, so it gets the string's own buffer.
    std::wstring command = L"\"" + std::wstring(self) + L"\" --hold-clipboard " +
                           std::to_wstring(milliseconds) +
                           L" ZephicTestClipboardHeld ZephicTestClipboardRelease";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    // When the start fails, process_ stays null: WaitUntilHeld() then gives false and Release()
    // does nothing.
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
    }
  }
  ~ClipboardHolder() {
    // Release() signals release_, so it has to run before the events are closed.
    Release();
    CloseHandle(held_);
    CloseHandle(release_);
  }
  // Whether the other process has the clipboard open.
  bool WaitUntilHeld() const {
    // Has to succeed before the test touches the clipboard; otherwise the command could run before
    // the other process has opened it. Gives up after 20 seconds.
    return process_ != nullptr && WaitForSingleObject(held_, 20000) == WAIT_OBJECT_0;
  }
  // Lets the other process close the clipboard, and waits for it to end.
  void Release() {
    // A second call does nothing, so a test may release early and still let the destructor run.
    if (process_ == nullptr) return;
    SetEvent(release_);
    // Waiting for the process to end, up to 30 seconds, means the clipboard is free again for the
    // caller's next read.
    WaitForSingleObject(process_, 30000);
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  // Set by the other process once it has the clipboard open.
  HANDLE held_ = nullptr;
  // Set by this process to end the hold early.
  HANDLE release_ = nullptr;
  // Null before a successful start and again after Release().
  HANDLE process_ = nullptr;
};

// The generator starts from a fixed seed, so a failure can be repeated.
PackedDib Random4BitPicture(int width, int height) {
  std::mt19937 rng(4);
  return MakeRandomPicture(rng, {"4 bits", 4, kBiRgb, {}}, width, height);
}

// Callers pass different seeds where pictures must differ from each other.
PackedDib Random24BitPicture(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  return MakeRandomPicture(rng, {"24 bits", 24, kBiRgb, {}}, width, height);
}

}  // namespace

TEST(PngTransfer, CopyOffersTheDibAndALosslessIndexedPngAndTheSizeTextInBothForms) {
  TestFrame t;
  const PackedDib picture = Random4BitPicture(23, 9);
  t.frame->AdoptPicture(Section(picture), L"File", 26);
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
  const PackedDib dib = ClipboardDib();
  EXPECT_EQ(ReadDibHeader(dib.data()).bitCount, 4);
  const std::vector<uint8_t> png = ClipboardBytes(PngClipboardFormat());
  PackedDib fromPng;
  ASSERT_TRUE(ReadPngFile(png.data(), png.size(), fromPng));
  DibLayout l;
  ASSERT_TRUE(DibLayoutOf(fromPng, l));
  EXPECT_EQ(l.bitCount, 4) << "indexed stays indexed";
  // The color table is compared byte for byte as well, since equal pixels alone would also pass
  // with a reordered table.
  EXPECT_EQ(std::vector<uint8_t>(fromPng.data() + kDibHeaderSize, fromPng.data() + l.pixelOffset),
            std::vector<uint8_t>(picture.data() + kDibHeaderSize, picture.data() + l.pixelOffset));
  EXPECT_EQ(Pixels(fromPng), Pixels(picture));
  EXPECT_EQ(Pixels(dib), Pixels(picture));

  // Right and bottom are exclusive: 11 - 1 = 10 wide and 7 - 2 = 5 high.
  t.frame->View().SetRange(Rect{1, 2, 11, 7});
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_SIZE_RANGE));
  EXPECT_EQ(ClipboardText(), "width=\"10\" height=\"5\"");
  const std::vector<uint8_t> wide = ClipboardBytes(CF_UNICODETEXT);
  // At least and not exactly, because a global block can be larger than what was asked for.
  ASSERT_GE(wide.size(), 44u);  // 21 characters and the terminating zero
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(wide.data())),
            L"width=\"10\" height=\"5\"");
  // The size text replaces the copy, so the PNG offered before it has to be gone.
  EXPECT_FALSE(IsClipboardFormatAvailable(PngClipboardFormat()));
}

TEST(PngTransfer, PasteTakesPngThenTheDibPlacedFirst) {
  TestFrame t;
  const PackedDib a = Random24BitPicture(7, 5, 1);
  const PackedDib b = Random24BitPicture(6, 4, 2);
  const PackedDib c = Random4BitPicture(9, 3);
  // CF_DIBV5: a 124-byte header in front of the rows of `c`.
  std::vector<uint8_t> v5(124, 0);
  // The longer header begins with the same fields as the 40-byte one, so these are copied and only
  // the size is changed. In little-endian order 124 fits in the first byte.
  std::memcpy(v5.data(), c.data(), kDibHeaderSize);
  v5[0] = 124;
  // Everything after the short header goes along: the color table of `c` and then its rows.
  v5.insert(v5.end(), c.data() + kDibHeaderSize, c.data() + c.size());
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, std::vector<uint8_t>>> offers;
    const PackedDib* expected;
  };
  // Byte 20 is the first byte of the height: 8 of signature, 8 of chunk length and type, 4 of
  // width come before it. The CRC stored in the file no longer fits.
  std::vector<uint8_t> brokenPng = PngOf(a);
  brokenPng[20] ^= 1;  // IHDR CRC error
  // A readable PNG wins wherever it stands. Among the DIB formats the one placed first wins;
  // Windows offers CF_DIB for a placed CF_DIBV5 and the other way round, so both can be present
  // when one was placed.
  const Case cases[] = {
      {"PNG before CF_DIB", {{CF_DIB, BytesOf(b)}, {PngClipboardFormat(), PngOf(a)}}, &a},
      {"CF_DIBV5 placed before CF_DIB", {{CF_DIBV5, v5}, {CF_DIB, BytesOf(b)}}, &c},
      {"CF_DIBV5 alone", {{CF_DIBV5, v5}}, &c},
      {"PNG before CF_DIBV5", {{CF_DIBV5, v5}, {PngClipboardFormat(), PngOf(a)}}, &a},
      {"a broken PNG gives way", {{PngClipboardFormat(), brokenPng}, {CF_DIB, BytesOf(b)}}, &b},
      {"PNG alone", {{PngClipboardFormat(), PngOf(c)}}, &c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OfferOnClipboard(k.offers);
    ASSERT_TRUE(t.frame->CurrentCommandState().clipboardHasDib) << "paste is enabled";
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_PASTE));
    // What was pasted is seen by copying it out again, so each case also passes through the
    // document and the crop.
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    const PackedDib back = ClipboardDib();
    // The depth tells `c` with 4 bits from `a` and `b` with 24, and shows that pasting does not
    // convert.
    EXPECT_EQ(ReadDibHeader(back.data()).bitCount, ReadDibHeader(k.expected->data()).bitCount);
    EXPECT_EQ(Pixels(back), Pixels(*k.expected));
  }
  // Text alone must not enable paste.
  OfferOnClipboard({{CF_TEXT, {'x', 0}}});
  EXPECT_FALSE(t.frame->CurrentCommandState().clipboardHasDib);
}

TEST(PngTransfer, PngFilesOpenAndDropAndBadOnesAreRefusedWithTheirNames) {
  TestFrame t;
  {
    const PackedDib source = Random4BitPicture(31, 17);
    const std::vector<uint8_t> png = PngOf(source);
    const std::wstring path = WriteTempFile(L"zephic-open.png", png);
    ASSERT_EQ(t.frame->LoadPictureFile(path), 1);
    EXPECT_EQ(t.Pane(ID_INDICATOR_BITS), L"4Bits");
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    EXPECT_EQ(Pixels(ClipboardDib()), Pixels(source));
    DeleteFileW(path.c_str());
  }
  // The same handle after the refused files shows that the picture held was not replaced.
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  const std::vector<uint8_t> good = PngOf(Random24BitPicture(40, 30, 9));
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 of the chunk
  // before it.
  cases.push_back({L"zephic-cut.png", {good.begin(), good.end() - 20}});
  std::vector<uint8_t> crc = good;
  // The header chunk ends at byte 33, and 4 bytes of length follow, so byte 40 is the last of the
  // next chunk's type. The CRC covers type and data and fails.
  crc[40] ^= 0x10;  // inside the first IDAT
  cases.push_back({L"zephic-crc.png", crc});
  std::vector<uint8_t> huge = good;
  // Byte 16 is the highest byte of the big-endian width: 40 becomes 0x7F000028.
  huge[16] = 0x7F;  // a width near 2^31: beyond the picture limit, with a correct CRC
  // The CRC runs over the type and the 13 data bytes, 4 + 13 = 17 from byte 12, and is stored
  // big-endian at bytes 29 to 32. With it correct, the size is what must get the file refused.
  const uint32_t crcOfHeader = PngCrc(0, huge.data() + 12, 17);
  for (int i = 0; i < 4; ++i) huge[29 + size_t(i)] = uint8_t(crcOfHeader >> (24 - 8 * i));
  cases.push_back({L"zephic-huge.png", huge});
  // Has to exist before the loads, which show a message box for each refused file.
  MessageBoxAnswerer answerer;
  std::vector<std::wstring> paths;
  for (const Case& c : cases) paths.push_back(WriteTempFile(c.name, c.bytes));
  for (const std::wstring& path : paths) EXPECT_EQ(t.frame->LoadPictureFile(path), 0);
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
  const std::vector<std::wstring> texts = answerer.Texts();
  ASSERT_EQ(texts.size(), paths.size());
  // Messages come in the order of the loads, so text i must name path i.
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_NE(texts[i].find(paths[i]), std::wstring::npos);
    DeleteFileW(paths[i].c_str());
  }
}

TEST(PngTransfer, ACopyWaitsOutAShortHoldOfTheClipboard) {
  TestFrame t;
  const PackedDib picture = Random24BitPicture(12, 8, 5);
  t.frame->AdoptPicture(Section(picture), L"File", 26);
  MessageBoxAnswerer answerer;
  // The other process lets go by itself after 300 ms. Release() comes after the copy, so the copy
  // has to outlast the hold without help from this thread.
  ClipboardHolder holder(300);
  ASSERT_TRUE(holder.WaitUntilHeld());
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
  holder.Release();
  EXPECT_EQ(Pixels(ClipboardDib()), Pixels(picture));
  EXPECT_TRUE(answerer.Texts().empty());
}

TEST(PngTransfer, AClipboardHeldTooLongIsReportedAndNothingElseChanges) {
  TestFrame t;
  const PackedDib picture = Random24BitPicture(12, 8, 6);
  t.frame->AdoptPicture(Section(picture), L"File", 26);
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  // Placed before the hold, so that the end of the test can tell whether anything replaced it.
  OfferOnClipboard({{CF_TEXT, {'e', 'a', 'r', 'l', 'i', 'e', 'r', 0}}});
  MessageBoxAnswerer answerer;
  {
    // A hold of 20 seconds is meant to outlast the waiting of all three commands. The end of the
    // block frees the clipboard for the checks below.
    ClipboardHolder holder(20000);
    ASSERT_TRUE(holder.WaitUntilHeld());
    // The command counts as executed even though the clipboard could not be opened; the failure
    // shows only in the message.
    EXPECT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    EXPECT_TRUE(t.frame->ExecuteCommand(ID_SIZE_WHOLE));
    t.frame->PastePicture();  // paste is disabled with no picture offered; called as it is
  }
  const std::vector<std::wstring> texts = answerer.Texts();
  ASSERT_EQ(texts.size(), 3u) << "copy, size text and paste each tell the user";
  for (const std::wstring& text : texts) {
    // rfind with position 0 looks at the start only, so this tests how the text begins.
    EXPECT_EQ(text.rfind(L"クリップボードを開けませんでした。", 0), 0u);
  }
  EXPECT_EQ(ClipboardText(), "earlier");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
}

namespace {

// Runs this test program again with `arguments`, answering the messages sent to this thread's
// windows meanwhile: another program's request for clipboard data reaches the owner that way.
// The child's exit code, or -1 when it could not be started or did not end.
int RunChildPumping(const std::wstring& arguments) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  // One deadline of 60 seconds for the whole run: each pass waits only for what is left, so a
  // stream of messages cannot extend it.
  const DWORD until = GetTickCount() + 60000;
  DWORD code = DWORD(-1);
  for (;;) {
    const DWORD now = GetTickCount();
    if (now >= until) break;
    const DWORD wait =
        MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, until - now, QS_ALLINPUT);
    // The process has ended. Other results, a message or a timeout, go on to the pump and back to
    // the deadline check.
    if (wait == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &code);
      break;
    }
    // PeekMessageW itself delivers messages sent from other threads, such as a request to render a
    // format. The queue is emptied each time, because the next wait wakes only for input that is
    // new.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  CloseHandle(process.hProcess);
  return int(code);
}

// The clipboard's "PNG" as another program reads it.
std::vector<uint8_t> PngReadByAnotherProgram() {
  const std::wstring path = TempFilePath(L"zephic-clipboard.png");
  // A file left from before must not pass for this run's result.
  DeleteFileW(path.c_str());
  std::vector<uint8_t> bytes;
  // Exit code 0 is taken as the file having been written; otherwise the result stays empty.
  if (RunChildPumping(L"--save-clipboard-png \"" + path + L"\"") == 0) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      bytes.resize(GetFileSize(file, nullptr));
      DWORD read = 0;
      if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr)) bytes.clear();
      CloseHandle(file);
    }
  }
  DeleteFileW(path.c_str());
  return bytes;
}

// A 24-bit picture of several PNG bands: ramps, repeats and noise.
PackedDib BandedPicture(int width, int height, unsigned seed) {
  PackedDib dib = Random24BitPicture(width, height, seed);
  DibLayout l;
  if (!DibLayoutOf(dib, l)) return dib;
  // Every third row in memory becomes a ramp, the others keep their noise. Nine bytes, three
  // pixels, share a value: row 51 starts with nine bytes of 0 + 51 % 50 = 1, then nine of 2.
  // Padding is left alone.
  for (uint32_t y = 0; y < l.height; y += 3) {
    uint8_t* row = dib.data() + l.pixelOffset + size_t(y) * l.rowBytes;
    for (size_t i = 0; i < size_t(l.width) * 3; ++i) row[i] = uint8_t(i / 9 + y % 50);
  }
  return dib;
}

// The pixels of a PNG file; empty when it cannot be read.
std::vector<COLORREF> PngPixels(const std::vector<uint8_t>& png) {
  PackedDib block;
  if (!ReadPngFile(png.data(), png.size(), block)) return {};
  return Pixels(block);
}

}  // namespace

TEST(PngTransfer, AnotherProgramGetsTheCopysPngAlsoAfterTheProgramHasGone) {
  const PackedDib picture = BandedPicture(400, 700, 12);
  {
    TestFrame t;
    t.frame->AdoptPicture(Section(picture), L"File", 26);
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    EXPECT_TRUE(IsClipboardFormatAvailable(PngClipboardFormat()));
    EXPECT_EQ(PngPixels(PngReadByAnotherProgram()), Pixels(picture));
    // Asked again, after it was handed over once.
    EXPECT_EQ(PngPixels(PngReadByAnotherProgram()), Pixels(picture));
    // The negative changes the pixels, so this copy needs a file of its own.
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_NEGATIVE));
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
    // The frame goes while the clipboard still waits for the negative's file.
  }
  PackedDib negative;
  negative.Assign(picture.data(), picture.size());
  DibLayout l;
  ASSERT_TRUE(DibLayoutOf(negative, l));
  for (uint32_t y = 0; y < l.height; ++y) {
    uint8_t* row = negative.data() + l.pixelOffset + size_t(y) * l.rowBytes;
    // Each color byte is mirrored, 10 to 245 for example. The loop stops at the last pixel and
    // leaves the row padding as it was.
    for (size_t i = 0; i < size_t(l.width) * 3; ++i) row[i] = uint8_t(255 - row[i]);
  }
  // The frame is destroyed by now, so both formats must have been handed over in full before its
  // window went.
  EXPECT_EQ(Pixels(ClipboardDib()), Pixels(negative));
  EXPECT_EQ(PngPixels(PngReadByAnotherProgram()), Pixels(negative));
}

TEST(PngTransfer, OnlyANewPictureIsEncodedAndTakingTheClipboardDropsTheEncoding) {
  TestFrame t;
  const PackedDib picture = BandedPicture(300, 500, 13);
  t.frame->AdoptPicture(Section(picture), L"File", 26);
  // A reference into the frame, read again after each step.
  const ClipboardPng& png = t.frame->ClipboardPicture();
  struct Step {
    const char* name;
    std::function<void()> action;
    int encodings;  // started in all after the step
    bool holding;   // an encoding or its file held
  };
  // The steps build on each other and must keep their order. A repeated copy, or a range with the
  // same pixels, starts nothing new. Only the latest encoding is kept, so the whole picture after
  // a smaller range counts again. The size text drops it, so the unchanged negative goes from 4 to
  // 5.
  const Step steps[] = {
      {"copy", [&] { t.frame->ExecuteCommand(ID_COPY_WHOLE); }, 1, true},
      {"the same copy again", [&] { t.frame->ExecuteCommand(ID_COPY_WHOLE); }, 1, true},
      {"a range of the whole picture",
       [&] {
         t.frame->View().SetRange(Rect{0, 0, 300, 500});
         t.frame->ExecuteCommand(ID_COPY_RANGE);
       },
       1, true},
      {"a smaller range",
       [&] {
         // 200 by 300 pixels, so the content differs from the copy before.
         t.frame->View().SetRange(Rect{10, 20, 210, 320});
         t.frame->ExecuteCommand(ID_COPY_RANGE);
       },
       2, true},
      {"the whole after the range", [&] { t.frame->ExecuteCommand(ID_COPY_WHOLE); }, 3, true},
      {"the negative",
       [&] {
         t.frame->ExecuteCommand(ID_NEGATIVE);
         t.frame->ExecuteCommand(ID_COPY_WHOLE);
       },
       4, true},
      {"the size text", [&] { t.frame->ExecuteCommand(ID_SIZE_WHOLE); }, 4, false},
      {"the negative once more", [&] { t.frame->ExecuteCommand(ID_COPY_WHOLE); }, 5, true},
      {"another program's text",
       [&] {
         OfferOnClipboard({{CF_TEXT, {'x', 0}}});
       },
       5, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.action();
    EXPECT_EQ(png.EncodingsStarted(), step.encodings);
    EXPECT_EQ(png.Holding(), step.holding);
    EXPECT_EQ(IsClipboardFormatAvailable(PngClipboardFormat()) != FALSE, step.holding);
    if (step.holding) {
      const std::vector<COLORREF> dib = Pixels(ClipboardDib());
      // Without this, an unreadable DIB and an unreadable PNG would compare as two equal empty
      // lists.
      ASSERT_FALSE(dib.empty());
      EXPECT_EQ(PngPixels(ClipboardBytes(PngClipboardFormat())), dib);
    }
  }
}
