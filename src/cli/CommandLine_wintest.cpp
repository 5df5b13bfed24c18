// The command line run inside the test process against real windows: listings, paths that
// round-trip, pictures equal to the window's own capture, map rectangles, exit codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameTestSupport.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "geometry/Rect_win.h"
#include "cli/CliRun.h"
#include "cli/CliWindows.h"
#include "cli/SampleWindow.h"
#include "image/PackedDib.h"
#include "transfer/PngReader.h"
#include "resource.h"
#include "ui/WinTestSupport.h"
#include "geometry/TextFormat.h"
#include "ui/ResourceLanguage.h"

namespace {

// Drives the whole command line through RunCli, from argument parsing to written files, with both
// output streams caught in strings that the tests search. Expected values come by other routes
// than the run under test: a control snapshot recorded directly, the frame's own capture, or
// rectangles turned by hand. Pictures and maps land in a Scratch folder and are read back by
// ReadBmp and MapRects before they are compared. A sample window has to be open and its messages
// pumped before a run, and must then stay unchanged, because separate grabs of it are compared
// byte for byte.
class StringOutput final : public CliOutput {
 public:
  void Out(std::string_view text) override { out.append(text); }
  void Err(std::string_view text) override { err.append(text); }
  std::string out;
  std::string err;
};

// Copies unit by unit, which is enough because wchar_t on Windows already holds UTF-16 code units.
std::u16string U16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}
// Turns each byte into one UTF-16 unit without decoding UTF-8, so the result is right only for
// ASCII text. The captions and class names read back from the tree have to stay ASCII for this
// reason.
std::u16string U16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// The arguments start at the command, without a program name. The version text is passed in from
// here, and the --version check in ExitCodesAndMessages expects exactly this number back.
int RunCli(std::vector<std::u16string> args, StringOutput& output) {
  return RunCommandLine(ParseCommandLine(args, FileExists), output, u"9.8.7.6");
}

// A fresh folder for the files of one test.
class Scratch {
 public:
  Scratch() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test processes running at the same time apart, and the counter does so
    // for folders within one process: the second Scratch of process 1234 gets a name ending in
    // "zephic-cli-1234-2". GetTempPathW returns a path that ends in a backslash, so none is added.
    static int serial = 0;
    path_ = std::wstring(base) + L"zephic-cli-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~Scratch() {
    for (const std::wstring& name : Names()) {
      const std::wstring file = path_ + L"\\" + name;
      // DeleteFileW refuses a read-only file, so the attributes are reset first. It also fails on
      // a folder, which is what sends such an entry on to RemoveDirectoryW.
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(file.c_str())) RemoveDirectoryW(file.c_str());
    }
    // Comes last because Windows removes a folder only once it is empty.
    RemoveDirectoryW(path_.c_str());
  }
  // Only joins text, so the result may name something that does not exist. The tests use this for
  // "missing\\a.bmp", whose folder is never made.
  std::u16string operator/(const wchar_t* name) const { return U16(path_ + L"\\" + name); }
  std::vector<std::wstring> Names() const { return FileNamesIn(path_); }

 private:
  std::wstring path_;
};

std::string ReadFileBytes(const std::u16string& path) {
  const std::wstring wide(path.begin(), path.end());
  HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // The marker stands in for the contents of a file that cannot be opened. At 9 characters it is
  // shorter than a BMP file header, so ReadBmp takes no block from it.
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  // Cuts the text to what was really read, so a short read does not leave zero bytes at the end.
  bytes.resize(read);
  return bytes;
}

// The packed block of a BMP file (the file without its 14-byte header).
PackedDib ReadBmp(const std::u16string& path) {
  const std::string bytes = ReadFileBytes(path);
  PackedDib block;
  // A file with nothing after the header leaves the block as it was constructed, and the pointer
  // below never passes the end of the bytes.
  if (bytes.size() > kBmpFileHeaderSize) {
    block.Assign(reinterpret_cast<const uint8_t*>(bytes.data()) + kBmpFileHeaderSize,
                 bytes.size() - kBmpFileHeaderSize);
  }
  return block;
}

// What two pictures must share to be the same picture: size, depth, colour table or masks, and
// every pixel row. The resolution fields say nothing about the pixels.
void ExpectSamePicture(const PackedDib& a, const PackedDib& b) {
  DibLayout la;
  DibLayout lb;
  // An ASSERT that fails here leaves only this function, and the calling test goes on to its next
  // step. The checks on size, depth and colour count must come before the memcmp calls, which use
  // a's measures to read from both blocks.
  ASSERT_TRUE(DibLayoutOf(a, la));
  ASSERT_TRUE(DibLayoutOf(b, lb));
  ASSERT_EQ(la.width, lb.width);
  ASSERT_EQ(la.height, lb.height);
  ASSERT_EQ(la.bitCount, lb.bitCount);
  ASSERT_EQ(la.colorCount, lb.colorCount);
  EXPECT_EQ(
      0, memcmp(a.data() + kDibHeaderSize, b.data() + kDibHeaderSize, 4 * size_t(la.colorCount)));
  for (uint32_t y = 0; y < la.height; ++y) {
    // Each picture finds row y through its own layout, so the two may store their rows at
    // different offsets or in a different order and still match. The whole stride is compared,
    // padding included: at 24 bits, three pixels fill 9 bytes of a 12-byte row, and the last 3
    // bytes have to agree as well.
    const uint8_t* ra = a.data() + la.pixelOffset + la.MemoryRowOf(y) * la.rowBytes;
    const uint8_t* rb = b.data() + lb.pixelOffset + lb.MemoryRowOf(y) * lb.rowBytes;
    ASSERT_EQ(0, memcmp(ra, rb, la.rowBytes)) << "line " << y;
  }
}

// The part `r` of a picture, for comparing a control's picture with the whole one.
PackedDib Cut(const PackedDib& picture, const Rect& r) {
  PackedDib out;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
  // return void. After a failed crop the caller still gets `out` and goes on.
  EXPECT_TRUE(DibCrop(picture, r, out));
  return out;
}

// The paths `tree` printed, by preorder index.
std::map<uint32_t, std::u16string> TreePaths(const std::string& text) {
  std::map<uint32_t, std::u16string> paths;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    uint32_t index = 0;
    // Skips lines that do not start with "#N", and also index 0, which is the window itself and
    // not one of its controls.
    if (std::sscanf(line.c_str(), "#%u", &index) != 1 || index == 0) continue;
    // "#N", kind and rectangle fill fixed columns; the identifier path is one word; the
    // indented path follows.
    const size_t ids = line.find_first_not_of(' ', 6 + 1 + 22 + 1 + 20 + 1);
    // The search for the identifier path starts at column 51, past fields of 6, 22 and 20
    // characters with a space after each. The first space after that word ends it, and the next
    // other character begins the wanted path. That path runs to the end of the line because it can
    // hold spaces, as in "Inside tab". A change to the column widths of the tree listing has to be
    // made here too.
    const size_t start = line.find_first_not_of(' ', line.find(' ', ids));
    paths[index] = U16(line.substr(start));
  }
  return paths;
}

// The rectangles of a JSON control map, by preorder index.
std::map<uint32_t, Rect> MapRects(const std::string& json) {
  std::map<uint32_t, Rect> rects;
  std::istringstream lines(json);
  std::string line;
  while (std::getline(lines, line)) {
    uint32_t index = 0;
    const size_t at = line.find("{\"index\": ");
    const size_t rect = line.find("\"rect\": ");
    // Works line by line, so it counts on the map giving a control's index and rectangle on the
    // same line. Index 0, the window, is kept here, unlike in TreePaths.
    if (at == std::string::npos || rect == std::string::npos) continue;
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(line.c_str() + at, "{\"index\": %u", &index);
    std::sscanf(line.c_str() + rect,
                "\"rect\": {\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d}", &x, &y, &w, &h);
    // The map holds width and height while Rect holds the right and bottom edges: x 10, y 20,
    // width 30, height 40 becomes {10, 20, 40, 60}.
    rects[index] = Rect{x, y, x + w, y + h};
  }
  return rects;
}

// Records the controls without going through the command line. The tests rely on its item order
// being the numbering that `tree` prints as #N, and on its rectangles being measured from the top
// left of the window's picture, with the window itself at index 0.
ControlSnapshot SnapshotOf(HWND window) {
  const LiveWindowSource source;
  return RecordControls(source, WindowIdOf(window), RectOf(GetScreenArea()));
}

// Serves as the --window selector too, so only one open window may carry it. Two with the same
// title end in kCliNotFound, as the "ZEPHIC twin" case shows.
constexpr wchar_t kTitle[] = L"ZEPHIC command line sample";

}  // namespace

TEST(CommandLine, ListAndTreeShowTheSampleWindow) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  StringOutput list;
  ASSERT_EQ(RunCli({u"list"}, list), kCliDone) << list.err;
  // Position 0 means that the listing starts directly with a window and has no heading line.
  EXPECT_EQ(list.out.find("hwnd=0x"), 0u);
  EXPECT_NE(list.out.find("  desktop\n"), std::string::npos);
  char handle[32];
  // The space at the end of the format makes the handle match as a whole: without it, 0x1a2 would
  // also be found at the start of 0x1a2b.
  std::snprintf(handle, sizeof(handle), "hwnd=0x%llx ",
                static_cast<unsigned long long>(WindowIdOf(sample.hwnd())));
  const size_t line = list.out.find(handle);
  ASSERT_NE(line, std::string::npos);
  EXPECT_NE(list.out.find("class=ZephicSampleWindow  ZEPHIC command line sample\n", line),
            std::string::npos);
  StringOutput json;
  ASSERT_EQ(RunCli({u"list", u"--json"}, json), kCliDone);
  EXPECT_NE(
      json.out.find("\"title\": \"ZEPHIC command line sample\", \"class\": \"ZephicSampleWindow\""),
      std::string::npos);

  StringOutput tree;
  ASSERT_EQ(RunCli({u"tree", u"--window", U16(kTitle)}, tree), kCliDone) << tree.err;
  const ControlSnapshot snapshot = SnapshotOf(sample.hwnd());
  ASSERT_GE(snapshot.items.size(), 20u) << "a dozen kinds, some nested";
  // One less than the snapshot because TreePaths drops the window at index 0. A number printed
  // twice would fill one map entry only, so the count also shows that the indexes are distinct.
  EXPECT_EQ(TreePaths(tree.out).size(), snapshot.items.size() - 1);
  // Controls with the same caption and class are told apart by a number in brackets. Without it
  // the path would fit several controls, which `capture` refuses, as the "several controls" case
  // below checks.
  EXPECT_NE(tree.out.find("\"\":Edit[2]\n"), std::string::npos);
  EXPECT_NE(tree.out.find("\"\":SysListView32/\"\":SysHeader32\n"), std::string::npos);
  EXPECT_NE(tree.out.find("\"\":SysTabControl32/\"Inside tab\":Button\n"), std::string::npos);
}

TEST(CommandLine, TreePathsRoundTripThroughCapture) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  Scratch dir;
  StringOutput tree;
  ASSERT_EQ(RunCli({u"tree", u"--window", U16(kTitle)}, tree), kCliDone);
  StringOutput whole;
  ASSERT_EQ(RunCli({u"capture", u"--window", U16(kTitle), u"--out", dir / L"whole.bmp"}, whole),
            kCliDone)
      << whole.err;
  const PackedDib wholePicture = ReadBmp(dir / L"whole.bmp");
  const ControlSnapshot snapshot = SnapshotOf(sample.hwnd());

  for (const auto& [index, path] : TreePaths(tree.out)) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    std::u16string byIndex = u"#";
    byIndex += U16(std::to_string(index));
    // Both ways to name a control, the printed path and "#N", must lead to the same picture and
    // map. The second run overwrites the files of the first.
    for (const std::u16string& name : {path, byIndex}) {
      StringOutput run;
      ASSERT_EQ(RunCli({u"capture", u"--window", U16(kTitle), u"--control", name, u"--out",
                        dir / L"part.bmp", u"--map", dir / L"part.json"},
                       run),
                kCliDone)
          << run.err;
      // A control may reach past the window, but the picture ends at the window's edge, so the
      // expected part is what the two rectangles share.
      const Rect control = IntersectRects(snapshot.controlRects[index], snapshot.controlRects[0]);
      ExpectSamePicture(ReadBmp(dir / L"part.bmp"), Cut(wholePicture, control));
      const std::map<uint32_t, Rect> rects = MapRects(ReadFileBytes(dir / L"part.json"));
      ASSERT_TRUE(rects.count(index));
      // With --control the map is measured from the control's own corner, so the control lies at
      // 0,0 with the size of its visible part. Its index remains the one it has in the whole tree.
      EXPECT_EQ(rects.at(index),
                (Rect{0, 0, control.right - control.left, control.bottom - control.top}));
    }
  }
}

TEST(CommandLine, PicturesEqualTheWindowsOwnCaptureAfterTheSameSteps) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  TestFrame t;
  Scratch dir;
  struct Case {
    const char* name;
    std::vector<std::u16string> options;
    // Menu commands that do the same as `options`, in the same order. The order matters because
    // each step works on the result of the one before: the last case reduces to 16 bits and then
    // to 16 colours, and both --bits take effect.
    std::vector<UINT> commands;
  };
  const Case cases[] = {
      {"as grabbed", {}, {}},
      {"clockwise, 256 colours",
       {u"--rotate", u"90", u"--bits", u"8"},
       {ID_ROTATE_CW, ID_COLOR_8BITS}},
      {"mirror, grey", {u"--mirror", u"--grey"}, {ID_MIRROR, ID_GREYSCALE}},
      {"16 fixed colours, flip, negative",
       {u"--bits", u"4fixed", u"--flip", u"--negative"},
       {ID_COLOR_4BITS_FIXED, ID_FLIP, ID_NEGATIVE}},
      {"counter-clockwise, 1 bit",
       {u"--rotate", u"270", u"--bits", u"1"},
       {ID_ROTATE_CCW, ID_COLOR_1BIT}},
      {"half turn, 16 bits, 16 colours",
       {u"--rotate", u"180", u"--bits", u"16", u"--bits", u"4"},
       {ID_ROTATE_180, ID_COLOR_16BITS, ID_COLOR_4BITS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grab for each case, since the run it is compared with also begins from the window and
    // not from the previous case's result.
    t.frame->CaptureWindow(sample.hwnd());
    PumpMessages(50);
    for (UINT command : c.commands) ASSERT_TRUE(t.frame->ExecuteCommand(command));
    const std::u16string framePath = dir / L"frame.bmp";
    ASSERT_TRUE(t.frame->SavePictureTo(TransferScope::Whole,
                                       std::wstring(framePath.begin(), framePath.end()),
                                       PictureFileType::kBmp));
    std::vector<std::u16string> args = {u"capture", u"--window", U16(kTitle)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // --out goes in after the steps: a step that follows the picture is a usage error, as
    // ExitCodesAndMessages checks.
    args.insert(args.end(), {u"--out", dir / L"cli.bmp"});
    StringOutput run;
    ASSERT_EQ(RunCli(args, run), kCliDone) << run.err;
    ExpectSamePicture(ReadBmp(dir / L"cli.bmp"), ReadBmp(framePath));
  }
}

TEST(CommandLine, PngHoldsThePixelsOfTheBmpAndIsTheSameEachRun) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  Scratch dir;
  for (const char16_t* bits : {u"24", u"8", u"1"}) {
    // The iterator pair needs an explicit end, which comes from the length of the zero-terminated
    // char16_t text. Narrowing is harmless for these digits.
    SCOPED_TRACE(std::string(bits, bits + std::char_traits<char16_t>::length(bits)));
    std::vector<std::string> pngs;
    for (const wchar_t* name : {L"a.png", L"b.png"}) {
      StringOutput run;
      ASSERT_EQ(
          RunCli({u"capture", u"--window", U16(kTitle), u"--bits", bits, u"--out", dir / name},
                 run),
          kCliDone)
          << run.err;
      pngs.push_back(ReadFileBytes(dir / name));
    }
    EXPECT_EQ(pngs[0], pngs[1]) << "an unchanged window gives the same file";
    StringOutput run;
    ASSERT_EQ(
        RunCli({u"capture", u"--window", U16(kTitle), u"--bits", bits, u"--out", dir / L"c.bmp"},
               run),
        kCliDone);
    PackedDib fromPng;
    ASSERT_TRUE(
        ReadPngFile(reinterpret_cast<const uint8_t*>(pngs[0].data()), pngs[0].size(), fromPng));
    // Depth and colour table are compared along with the pixels, so an 8-bit or 1-bit PNG has to
    // come back as a picture of the same depth and not as plain 24-bit colour.
    ExpectSamePicture(fromPng, ReadBmp(dir / L"c.bmp"));
  }
}

TEST(CommandLine, MapRectanglesFollowTheCropAndEachOrientation) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  Scratch dir;
  const ControlSnapshot snapshot = SnapshotOf(sample.hwnd());
  // The window's rectangle starts at 0,0, so its right and bottom edges are the width and height
  // of the picture before any turn.
  const int32_t w = snapshot.controlRects[0].right;
  const int32_t h = snapshot.controlRects[0].bottom;
  struct Case {
    const char* name;
    std::vector<std::u16string> options;
    // Gives the place of a rectangle after the orientation step. Here w and h are the sizes before
    // the turn, also where the turn swaps them.
    Rect (*turn)(const Rect&, int32_t w, int32_t h);
    Rect scope;  // after the turn
  };
  const Case cases[] = {
      {"as grabbed", {}, [](const Rect& r, int32_t, int32_t) { return r; }, Rect{0, 0, w, h}},
      {"clockwise",
       {u"--rotate", u"90"},
       [](const Rect& r, int32_t, int32_t hh) {
         // A point x,y moves to h - y, x. With a height of 422, {10, 20, 70, 40} becomes {382, 10,
         // 402, 70}: 60 by 20 turns into 20 by 60. The old bottom gives the new left, which keeps
         // left below right.
         return Rect{hh - r.bottom, r.left, hh - r.top, r.right};
       },
       Rect{0, 0, h, w}},
      {"counter-clockwise",
       {u"--rotate", u"270"},
       [](const Rect& r, int32_t ww, int32_t) {
         // A point x,y moves to y, w - x. With a width of 482, {10, 20, 70, 40} becomes {20, 412,
         // 40, 472}.
         return Rect{r.top, ww - r.right, r.bottom, ww - r.left};
       },
       Rect{0, 0, h, w}},
      {"half turn",
       {u"--rotate", u"180"},
       [](const Rect& r, int32_t ww, int32_t hh) {
         return Rect{ww - r.right, hh - r.bottom, ww - r.left, hh - r.top};
       },
       Rect{0, 0, w, h}},
      {"mirror",
       {u"--mirror"},
       [](const Rect& r, int32_t ww, int32_t) {
         return Rect{ww - r.right, r.top, ww - r.left, r.bottom};
       },
       Rect{0, 0, w, h}},
      {"flip, then a range",
       {u"--flip", u"--range", u"100,50,250,200"},
       [](const Rect& r, int32_t, int32_t hh) {
         // Only the vertical edges change, and top and bottom trade places. The range is then laid
         // on the flipped picture: 100,50,250,200 is a corner and a size, which gives the scope
         // {100, 50, 350, 250}.
         return Rect{r.left, hh - r.bottom, r.right, hh - r.top};
       },
       Rect{100, 50, 350, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> args = {u"capture", u"--window", U16(kTitle)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {u"--out", dir / L"shot.bmp", u"--map", dir / L"shot.json"});
    StringOutput run;
    ASSERT_EQ(RunCli(args, run), kCliDone) << run.err;
    const std::map<uint32_t, Rect> rects = MapRects(ReadFileBytes(dir / L"shot.json"));
    size_t inside = 0;
    for (size_t i = 0; i < snapshot.items.size(); ++i) {
      SCOPED_TRACE(i);
      // The turn comes first and the cut second, because `scope` is given in coordinates of the
      // turned picture.
      const Rect turned = IntersectRects(c.turn(snapshot.controlRects[i], w, h), c.scope);
      if (turned.IsEmpty()) {
        EXPECT_FALSE(rects.count(uint32_t(i))) << "wholly outside: left out";
        continue;
      }
      ++inside;
      ASSERT_TRUE(rects.count(uint32_t(i)));
      // The map counts from the corner of the written picture. With the scope at 100,50, a control
      // at {120, 60, 180, 80} is expected at {20, 10, 80, 30}.
      EXPECT_EQ(rects.at(uint32_t(i)), OffsetRectBy(turned, -c.scope.left, -c.scope.top));
    }
    // The loop looks only for indexes it knows, so this count is what catches an extra entry in
    // the map.
    EXPECT_EQ(rects.size(), inside);
  }
}

TEST(CommandLine, ExitCodesAndMessages) {
  // The messages are checked in English; the suite speaks Japanese otherwise.
  struct EnglishForThisTest {
    EnglishForThisTest() { SetResourceLanguage(kEnglishLanguageId); }
    // The destructor brings Japanese back even when an ASSERT leaves the test early, so later
    // tests are not affected.
    ~EnglishForThisTest() { SetResourceLanguage(kJapaneseLanguageId); }
  } english;
  SampleWindow sample(kTitle, 760, 40);
  SampleWindow twin1(L"ZEPHIC twin", 700, 500);
  SampleWindow twin2(L"ZEPHIC twin", 720, 520);
  SampleWindow minimised(L"ZEPHIC minimised", 100, 100);
  ShowWindow(minimised.hwnd(), SW_MINIMIZE);
  SampleWindow away(L"ZEPHIC away", 5000, 4000);
  // The same form of handle that `list` prints, used as a selector. The window is tried both this
  // way and by title, and both must report that it is off the screen rather than not found.
  const std::u16string awayHandle = U16(Format(
      "hwnd=0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(away.hwnd()))));
  // A child placed below its parent's bottom edge: on the screen, but outside the window's
  // picture.
  CreateWindowExW(0, L"Button", L"Beyond", WS_CHILD | WS_VISIBLE, 10, kSampleHeight + 40, 60, 20,
                  sample.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  PumpMessages(150);
  Scratch dir;
  // Most cases name this file as their target, yet none may create it: the folder is checked for
  // being empty after each case.
  const std::u16string out = dir / L"shot.bmp";
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    int code;
    // A part of the expected error text. Where it ends in a line break, it also fixes the end of
    // the line: "frobnicate" must get no suggestion after it, while "captur" does.
    std::string inErr;
  };
  const Case cases[] = {
      {"unknown option", {u"capture", u"--bogus"}, kCliUsage, "--bogus"},
      {"a mistyped option",
       {u"tree", u"--windw", U16(kTitle)},
       kCliUsage,
       "Did you mean --window?"},
      {"a mistyped command with options",
       {u"captur", u"--window", u"desktop", u"--out", out},
       kCliUsage,
       "Unknown command: captur Did you mean capture?"},
      {"a word that is no command", {u"frobnicate"}, kCliUsage, "Unknown command: frobnicate\n"},
      {"a lone name that looks like a file", {u"tree.png"}, kCliUsage, "No such file: tree.png"},
      {"a step after the picture",
       {u"capture", u"--window", U16(kTitle), u"--out", out, u"--rotate", u"90"},
       kCliUsage,
       "--rotate comes after --out"},
      {"a minimised window",
       {u"capture", u"--window", u"ZEPHIC minimised", u"--out", out},
       kCliCaptureFailed,
       "minimised"},
      {"a window off every screen, named exactly",
       {u"capture", u"--window", awayHandle, u"--out", out},
       kCliCaptureFailed,
       "off the screen"},
      {"a window off every screen, by title",
       {u"tree", u"--window", u"ZEPHIC away"},
       kCliCaptureFailed,
       "off the screen"},
      {"a control outside the window",
       {u"capture", u"--window", U16(kTitle), u"--control", u"\"Beyond\":Button", u"--out", out},
       kCliCaptureFailed,
       "The control lies outside the window: \"Beyond\":Button"},
      {"a device name",
       {u"capture", u"--window", U16(kTitle), u"--out", dir / L"CON.png"},
       kCliWriteFailed,
       "Windows reserves the name CON.png for a device."},
      {"a character file names cannot hold",
       {u"capture", u"--window", U16(kTitle), u"--out", out, u"--map", dir / L"a|b.json"},
       kCliWriteFailed,
       "cannot contain the character |"},
      {"malformed selector", {u"tree", u"--window", u"pid=x"}, kCliUsage, "pid=x"},
      {"a picture type the program does not write",
       {u"capture", u"--window", U16(kTitle), u"--out", dir / L"a.gif"},
       kCliUsage,
       "a.gif"},
      {"no such window",
       {u"tree", u"--window", u"No such window here"},
       kCliNotFound,
       "No such window here"},
      {"several windows",
       {u"capture", u"--window", u"ZEPHIC twin", u"--out", out},
       kCliNotFound,
       "class=ZephicSampleWindow  ZEPHIC twin\n"},
      {"no such control",
       {u"capture", u"--window", U16(kTitle), u"--control", u"#999", u"--out", out},
       kCliNotFound,
       "#999"},
      {"several controls",
       {u"capture", u"--window", U16(kTitle), u"--control", u"\"\":Edit", u"--out", out},
       kCliNotFound,
       "\"\":Edit[2]"},
      {"range outside the picture",
       {u"capture", u"--window", U16(kTitle), u"--range", u"5000,0,10,10", u"--out", out},
       kCliCaptureFailed,
       "5000,0,10,10"},
      {"no such folder",
       {u"capture", u"--window", U16(kTitle), u"--out", dir / L"missing\\a.bmp"},
       kCliWriteFailed,
       "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringOutput run;
    // EXPECT lets the remaining cases run after one has failed.
    EXPECT_EQ(RunCli(c.args, run), c.code);
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    if (c.code == kCliUsage) {
      // One line that says what was wrong, and where the usage is: a script's log shows both.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
      EXPECT_TRUE(run.err.ends_with("\nSee zephic --help.\n")) << run.err;
    }
    EXPECT_TRUE(dir.Names().empty()) << "nothing written, nothing left behind";
  }
  // A range that reaches past the picture is cut to it, and the size written is said.
  StringOutput cut;
  EXPECT_EQ(
      RunCli({u"capture", u"--window", U16(kTitle), u"--range", u"400,300,500,500", u"--out", out},
             cut),
      kCliDone);
  EXPECT_NE(cut.err.find("400,300,500,500"), std::string::npos) << cut.err;
  // The sample's picture is 482 by 422, so of the 500 by 500 asked for at 400,300 there remain 482
  // - 400 = 82 and 422 - 300 = 122. A range that shares nothing with the picture, such as
  // 5000,0,10,10 above, fails instead of being cut.
  EXPECT_NE(cut.err.find("written: 400,300,82,122"), std::string::npos) << cut.err;
  const PackedDib written = ReadBmp(out);
  DibLayout layout;
  ASSERT_TRUE(DibLayoutOf(written, layout));
  // The sample's frame is its client area and a border of one pixel.
  EXPECT_EQ(layout.width, kSampleWidth + 2 - 400);
  EXPECT_EQ(int32_t(layout.height), kSampleHeight + 2 - 300);

  StringOutput help;
  EXPECT_EQ(RunCli({u"--help"}, help), kCliDone);
  EXPECT_NE(help.out.find("zephic capture --window SEL"), std::string::npos);
  StringOutput version;
  EXPECT_EQ(RunCli({u"--version"}, version), kCliDone);
  EXPECT_EQ(version.out, "ZEPHIC 9.8.7.6\n");
}

TEST(CommandLine, AFailedMapKeepsTheEarlierPicture) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  Scratch dir;
  const std::u16string out = dir / L"shot.bmp";
  StringOutput first;
  ASSERT_EQ(RunCli({u"capture", u"--window", U16(kTitle), u"--out", out}, first), kCliDone);
  const std::string earlier = ReadFileBytes(out);
  StringOutput run;
  // --mirror makes the new picture differ from the earlier one. Without it, a run that wrongly
  // replaced the file could write the same bytes and go unnoticed.
  EXPECT_EQ(RunCli({u"capture", u"--window", U16(kTitle), u"--mirror", u"--out", out, u"--map",
                    dir / L"missing\\shot.json"},
                   run),
            kCliWriteFailed);
  EXPECT_EQ(ReadFileBytes(out), earlier) << "neither file replaces anything unless both can";
  // Also shows that no half-finished or temporary file stays in the folder after the failure.
  EXPECT_EQ(dir.Names(), std::vector<std::wstring>{L"shot.bmp"});
}

TEST(CommandLine, TheWindowSavesTheSameMapAsTheCommandLine) {
  SampleWindow sample(kTitle, 760, 40);
  PumpMessages(150);
  TestFrame t;
  Scratch dir;
  t.frame->CaptureWindow(sample.hwnd());
  PumpMessages(50);
  // The turn makes the comparison cover the conversion of the rectangles, not just the list of
  // controls.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_ROTATE_CW));
  const std::u16string framePath = dir / L"frame.json";
  ASSERT_TRUE(t.frame->SaveControlMapTo(TransferScope::Whole,
                                        std::wstring(framePath.begin(), framePath.end())));
  StringOutput run;
  ASSERT_EQ(RunCli({u"capture", u"--window", U16(kTitle), u"--rotate", u"90", u"--out",
                    dir / L"cli.bmp", u"--map", dir / L"cli.json"},
                   run),
            kCliDone);
  // The two maps go with pictures of different names and must still agree byte for byte, so a
  // picture name written into the JSON would break this. The HTML map below does name its picture.
  EXPECT_EQ(ReadFileBytes(framePath), ReadFileBytes(dir / L"cli.json"));

  // The selected control (the OK button), as HTML.
  SendMessageW(t.frame->hwnd(), UWM_VIEWNOTIFY, VN_PICKCONTROL, MAKELPARAM(20, 20));
  PumpMessages(100);
  const std::u16string htmlPath = dir / L"frame.html";
  ASSERT_TRUE(t.frame->SaveControlMapTo(TransferScope::Control,
                                        std::wstring(htmlPath.begin(), htmlPath.end())));
  const std::string html = ReadFileBytes(htmlPath);
  // The picture beside it is the one saved in the type chosen last: PNG until BMP is chosen.
  EXPECT_NE(html.find("<img src=\"frame.png\""), std::string::npos);
  EXPECT_NE(html.find("<area shape=\"rect\""), std::string::npos);
  // The same path was written successfully just before, so the refusal comes from the scope and
  // not from the file.
  EXPECT_FALSE(t.frame->SaveControlMapTo(TransferScope::Range,
                                         std::wstring(htmlPath.begin(), htmlPath.end())))
      << "no range selected";
}

// On a display of two monitors, the listing reaches the one that is not primary, and its
// desktop entry spans both.
TEST(TwoMonitors, CommandLineListsWindowsOnEveryMonitor) {
  const std::vector<MonitorAreas> monitors = ListMonitors();
  if (monitors.size() < 2) {
    GTEST_SKIP() << "the display reports " << monitors.size()
                 << " monitor(s); this test needs two (an X display of two screens joined by "
                    "Xinerama)";
  }
  const auto other = std::find_if(monitors.begin(), monitors.end(), [](const MonitorAreas& m) {
    // Windows puts the top left of the primary monitor at 0,0, so a monitor with any other corner
    // is not the primary one. Its coordinates can be negative: with a left edge at -1920, the
    // sample window opens at -1880.
    return m.monitor.left != 0 || m.monitor.top != 0;
  });
  ASSERT_NE(other, monitors.end());
  SampleWindow sample(kTitle, other->monitor.left + 40, other->monitor.top + 40);
  PumpMessages(150);

  const std::vector<WindowFacts> windows = ListCaptureWindows();
  ASSERT_FALSE(windows.empty());
  // The desktop entry has to come first in the list, since only the front element is checked
  // against the area of all monitors.
  EXPECT_TRUE(windows.front().desktop);
  EXPECT_EQ(windows.front().rect, VirtualScreenOf(monitors));
  const auto listed = std::find_if(windows.begin(), windows.end(), [&](const WindowFacts& w) {
    return w.window == WindowIdOf(sample.hwnd());
  });
  ASSERT_NE(listed, windows.end());
  EXPECT_EQ(listed->rect, RectOf(GetFrameBounds(sample.hwnd())));

  StringOutput list;
  ASSERT_EQ(RunCli({u"list"}, list), kCliDone) << list.err;
  // The window list was checked directly above; this run shows that the printed listing also
  // reaches the second monitor.
  EXPECT_NE(list.out.find("ZEPHIC command line sample\n"), std::string::npos) << list.out;
}
