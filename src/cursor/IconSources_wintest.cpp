/*
 * Checks how cursors, animated cursors, icon files and modules become still icons, and that
 * damaged files are turned away. Most tests build source files byte by byte in a scratch folder,
 * let the system load them or pass their paths to IconCount and CollectIconImages, and compare the
 * resulting icons with the pictures they were built from. Others compare renderings with GetPixel
 * and a written icon file with the icon made in memory. The tests that collect from many files
 * also compare the count of user handles before and after, so every icon must be released by then.
 */
#include "cursor/IconSources.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cursor/IconTestIcons.h"
#include "ui/DeviceContext.h"
#include "ui/WinTestSupport.h"

namespace {

using namespace icon_test_files;

// Laid out as COLORREF values, with red in the low byte and blue in the third: teal, 0x808000, is
// blue 0x80 and green 0x80 without red.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kTeal = 0x808000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

std::wstring BesideTestProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  // Keeps the last separator. Without one, find_last_of gives npos, npos + 1 wraps to 0 and the
  // bare name is returned.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// The still icon shows the picture over two backgrounds, so transparency and colour are both
// checked, and has the size and hot spot of an icon loaded from an icon file.
void ExpectStillIcon(HICON icon, const Picture& picture) {
  ASSERT_NE(icon, nullptr);
  // A transparent pixel takes on each background while an opaque one stays the same, so an opaque
  // pixel that happens to match one background is caught over the other.
  for (const uint32_t background : {0x808080u, 0x123456u}) {
    EXPECT_EQ(PixelDifference(Shown(icon, background), Expected(picture, background)), "")
        << "over " << std::hex << background;
  }
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  // GetIconInfo hands out copies of the bitmaps that the caller must delete; these two owners do
  // so on every way out. The colour bitmap is null for a monochrome icon.
  GdiBitmap mask(info.hbmMask);
  GdiBitmap colour(info.hbmColor);
  // Icon, not cursor: the sources are mostly cursors, and the result has to have changed kind. The
  // hot spot is the centre, 32 / 2 = 16, wherever the source had its own.
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 16u);
  EXPECT_EQ(info.yHotspot, 16u);
  BITMAP shape{};
  GetObjectW(info.hbmMask, sizeof(shape), &shape);
  EXPECT_EQ(shape.bmWidth, 32);
  EXPECT_EQ(shape.bmHeight, colour ? 32 : 64);  // a monochrome icon stacks image and mask
}

IconHandle LoadCursorBytes(ScratchFiles& files, const std::wstring& name, const Bytes& bytes) {
  const std::wstring path = files.Write(name, bytes);
  // The sizes of 0 without LR_DEFAULTSIZE keep the image at its stored size. The result is null
  // when the system cannot load the bytes, so callers assert on it.
  return IconHandle(
      static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)));
}

// A picture with an inverting pixel at (10, 10), and the picture its still icon should show:
// the inverting pixel turns black.
struct InvertingCursor {
  Bytes file;
  Picture still;
};
InvertingCursor WithInvertingPixel() {
  // Both the file and the expected picture start from this one, so they differ only at the pixel
  // changed below.
  Picture drawn = Marked(kTeal, kWhite);
  InvertingCursor cursor{CursorFile(drawn, 3, 5), drawn};
  // The pixel is column 22 of row 5, index 5 * 32 + 22 = 182. Inverting shows black over white and
  // white over black, the reverse of a transparent pixel, and a still icon with a plain mask
  // cannot express that.
  MakeInverting(cursor.file, 22, 5);
  cursor.still.pixels[5 * 32 + 22] = kBlack;
  return cursor;
}

}  // namespace

// A memory context holding a section of the given depth: bitmaps made compatible with it get
// that depth, whatever the screen's.
struct SectionContext {
  MemoryDc dc;
  GdiBitmap section;
  // Optional because the context and the section exist only once the constructor body has made
  // them. Declared last, it is destroyed first, so the section is out of the context before either
  // is deleted.
  std::optional<SelectGuard> select;
  explicit SectionContext(WORD bits) {
    WindowDc screen(nullptr);
    BITMAPINFO info{};
    // An 8 x 8 section is enough: only its depth matters, not its size or pixels.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    section.reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    dc.reset(CreateCompatibleDC(screen.get()));
    select.emplace(dc.get(), section.get());
  }
};

TEST(IconSources, RenderingsReadLikeGetPixel) {
  ScratchFiles files;
  const IconHandle cursor = LoadCursorBytes(files, L"parity.cur", WithInvertingPixel().file);
  ASSERT_TRUE(cursor);
  // Only the first cursor is owned. The arrow and the hand are shared system cursors, which must
  // not be destroyed, so they stay plain handles.
  const HICON icons[] = {cursor.get(), LoadCursorW(nullptr, IDC_ARROW),
                         LoadCursorW(nullptr, IDC_HAND)};

  WindowDc screen(nullptr);
  SectionContext sixteen(16);
  SectionContext twentyFour(24);
  struct Reference {
    const char* name;
    HDC dc;
  };
  // Below 24 bits a pixel the pixels are read one by one; these contexts take both ways.
  const Reference references[] = {
      {"screen", screen.get()},
      {"16-bit section", sixteen.dc.get()},
      {"24-bit section", twentyFour.dc.get()},
  };
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.name);
    for (size_t n = 0; n < std::size(icons); ++n) {
      SCOPED_TRACE(testing::Message() << "icon " << n);
      IconRendering onWhite{};
      IconRendering onBlack{};
      ASSERT_TRUE(RenderIconStep(icons[n], 0, reference.dc, onWhite, onBlack));
      for (const auto& [rendering, fill] :
           {std::pair{&onWhite, WHITENESS}, std::pair{&onBlack, BLACKNESS}}) {
        // The same drawing is repeated by hand in a bitmap of the same depth, so the two can
        // differ only in how the pixels were read.
        GdiBitmap bitmap(CreateCompatibleBitmap(reference.dc, 32, 32));
        MemoryDc dc(CreateCompatibleDC(reference.dc));
        SelectGuard select(dc.get(), bitmap.get());
        PatBlt(dc.get(), 0, 0, 32, 32, fill);
        DrawIconEx(dc.get(), 0, 0, icons[n], 32, 32, 0, nullptr, DI_NORMAL);
        int differing = 0;
        for (int i = 0; i < 1024; ++i) {
          // Renderings are stored row by row: i = 182 is x = 182 % 32 = 22 and y = 182 / 32 = 5.
          // Mismatches are counted, so a wrong rendering gives one failure and not up to 1024.
          if ((*rendering)[size_t(i)] != GetPixel(dc.get(), i % 32, i / 32)) ++differing;
        }
        EXPECT_EQ(differing, 0) << (fill == WHITENESS ? "over white" : "over black");
      }
    }
  }
  IconRendering unused{};
  // A null icon is refused before any drawing, so one rendering can stand in for both outputs.
  EXPECT_FALSE(RenderIconStep(nullptr, 0, screen.get(), unused, unused));
}

TEST(IconSources, StillIconShowsTheImageWithItsMaskAndCentredHotSpot) {
  ScratchFiles files;
  // Twenty colours, one a column from the left along the lower rows. Met from the bottom row
  // up, the first fifteen get table entries; the others take the first one's.
  Picture twentyColours;
  for (int i = 0; i < 20; ++i) {
    twentyColours.Fill(i, 12, i + 1, 32, RGB(10 * i + 5, 200 - 7 * i, 3 * i + 40));
  }
  Picture twentyColoursStill = twentyColours;
  // Columns 15 to 19 find no free table entry. Column 15, drawn as (155, 95, 85), is expected as
  // column 0's (5, 200, 40).
  twentyColoursStill.Fill(15, 12, 20, 32, twentyColours.At(0, 31));
  const InvertingCursor inverting = WithInvertingPixel();

  struct Case {
    const char* name;
    Bytes cursorFile;
    Picture expected;
  };
  const Case cases[] = {
      {"two-colour arrow-like cursor", CursorFile(Marked(kWhite, kBlack), 0, 0),
       Marked(kWhite, kBlack)},
      {"true-colour cursor of twenty colours, hot spot off centre",
       TrueColourCursorFile(twentyColours, 30, 2), twentyColoursStill},
      {"inverting pixel becomes opaque black", inverting.file, inverting.still},
  };
  WindowDc screen(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same scratch file, and its icon is loaded before the next case does
    // so.
    const IconHandle source = LoadCursorBytes(files, L"still.cur", c.cursorFile);
    ASSERT_TRUE(source);
    const IconHandle still = CreateStaticIconFromFrame(source.get(), 0, screen.get());
    ExpectStillIcon(still.get(), c.expected);
  }
  EXPECT_FALSE(CreateStaticIconFromFrame(nullptr, 0, screen.get()));
}

TEST(IconSources, IconFileHoldsTheSameIconAsTheOneMadeInMemory) {
  ScratchFiles files;
  const InvertingCursor inverting = WithInvertingPixel();
  const IconHandle source = LoadCursorBytes(files, L"frame-source.cur", inverting.file);
  ASSERT_TRUE(source);
  WindowDc screen(nullptr);
  const std::wstring path = files.Name(L"frame.ico");

  ASSERT_TRUE(WriteIconFrameFile(source.get(), 0, path, screen.get()));
  IconRendering onWhite{};
  IconRendering onBlack{};
  ASSERT_TRUE(RenderIconStep(source.get(), 0, screen.get(), onWhite, onBlack));
  const IconFrameFile expected = BuildIconFrameFile(onWhite, onBlack);
  // Both sides use BuildIconFrameFile, so this shows only that the bytes reached the disk whole.
  // That the format itself is right shows when the system loads the file below.
  EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>(expected.begin(), expected.end()));

  const IconHandle fromFile(ExtractIconW(Window::Instance(), path.c_str(), 0));
  ExpectStillIcon(fromFile.get(), inverting.still);
  const IconHandle fromMemory = CreateStaticIconFromFrame(source.get(), 0, screen.get());
  ASSERT_TRUE(fromMemory);
  // The picture check above covers only the icon from the file; this ties the one made in memory
  // to it.
  EXPECT_EQ(Shown(fromMemory.get(), 0x336699), Shown(fromFile.get(), 0x336699));
}

TEST(IconSources, IconFileIsNotWrittenWhenDrawingOrCreatingFails) {
  ScratchFiles files;
  WindowDc screen(nullptr);
  const std::wstring nothingDrawn = files.Name(L"not-drawn.ico");
  EXPECT_FALSE(WriteIconFrameFile(nullptr, 0, nothingDrawn, screen.get()));
  // Drawing comes before the file is created, so a failed drawing must leave no file, not even an
  // empty one.
  EXPECT_EQ(GetFileAttributesW(nothingDrawn.c_str()), INVALID_FILE_ATTRIBUTES);

  const std::wstring noFolder = files.Name(L"missing-folder\\frame.ico");
  // Here the arrow can be drawn, and the failure comes from opening the file: CREATE_ALWAYS makes
  // files but not folders.
  EXPECT_FALSE(WriteIconFrameFile(LoadCursorW(nullptr, IDC_ARROW), 0, noFolder, screen.get()));
}

TEST(IconSources, EachFileGivesItsStillIconsInOrder) {
  ScratchFiles files;
  const Picture a = Marked(kRed, kBlack);
  const Picture b = Marked(kGreen, kWhite);
  const Picture c = Marked(kBlue, kYellow);
  const Picture stillCursor = Marked(kTeal, kBlack);
  auto upperHalf = [](uint32_t colour) {
    Picture p;
    p.Fill(0, 0, 32, 16, colour);
    return p;
  };
  const std::wstring threeGroups = BesideTestProgram(L"ThreeIconGroups.dll");
  const std::wstring noIcons = BesideTestProgram(L"NoIcons.dll");

  struct Case {
    const char* name;
    std::wstring path;
    int count;
    std::vector<Picture> expected;
  };
  // The count is of images, not steps, so an animated cursor counts 1 and still yields several
  // icons. The sequence {2, 0, 1, 0} picks from frames a, b, c and gives c, a, b, a. The still
  // cursor named .ani gives 256 equal icons, as drawing a further step never fails for it.
  const Case cases[] = {
      {"icon file", files.Write(L"one.ico", IconFile(a)), 1, {a}},
      {"cursor file", files.Write(L"one.cur", CursorFile(b, 4, 4)), 1, {b}},
      {"cursor file, upper-case extension", files.Write(L"UPPER.CUR", CursorFile(c, 1, 1)), 1, {c}},
      {"animated cursor, steps in frame order",
       files.Write(L"three.ani", AnimatedCursorFile({CursorFile(a, 0, 0), CursorFile(b, 0, 0),
                                                     CursorFile(c, 0, 0)})),
       1,
       {a, b, c}},
      {"animated cursor, steps in sequence order",
       files.Write(L"sequenced.Ani",
                   AnimatedCursorFile({IconFile(a), IconFile(b), IconFile(c)}, {2, 0, 1, 0})),
       1,
       {c, a, b, a}},
      {"still cursor under an animated name ends at the step limit",
       files.Write(L"still.ani", CursorFile(stillCursor, 8, 8)), 1,
       std::vector<Picture>(kMaxStepsPerIcon, stillCursor)},
      {"library with three icon groups", threeGroups, 3,
       {upperHalf(kRed), upperHalf(kGreen), upperHalf(kBlue)}},
      {"the same module named as a program", files.Copy(threeGroups, L"groups.EXE"), 3,
       {upperHalf(kRed), upperHalf(kGreen), upperHalf(kBlue)}},
      {"library without icons", noIcons, 0, {}},
      {"text under an icon name", files.Write(L"text.ico", Bytes(300, 'x')), 0, {}},
      {"text under a cursor name", files.Write(L"text.cur", Bytes(300, 'x')), 0, {}},
      {"missing file", files.Name(L"missing.ico"), 0, {}},
  };
  WindowDc screen(nullptr);
  // Taken after the files are written and before the first icon is loaded. The collected icons are
  // released at the end of each turn, so the count must be back to this after the loop.
  const long userHandles = HandleCounts::User();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(IconCount(test.path), test.count);
    std::vector<IconHandle> collected;
    CollectIconImages(test.path, IconCount(test.path), screen.get(),
                      [&](IconHandle icon) { collected.push_back(std::move(icon)); });
    // Has to stop the test on a mismatch, because the loop below indexes the expected pictures by
    // collected icon.
    ASSERT_EQ(collected.size(), test.expected.size());
    for (size_t i = 0; i < collected.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "still icon " << i);
      ASSERT_NO_FATAL_FAILURE(ExpectStillIcon(collected[i].get(), test.expected[i]));
    }
  }
  EXPECT_EQ(HandleCounts::User(), userHandles);
}

TEST(IconSources, CallerCountBoundsTheImagesTaken) {
  const std::wstring threeGroups = BesideTestProgram(L"ThreeIconGroups.dll");
  struct Case {
    int count;
    size_t collected;
  };
  // Indices the module does not have yield nothing; a count of zero or less takes nothing.
  const Case cases[] = {{2, 2}, {5, 3}, {0, 0}, {-1, 0}};
  WindowDc screen(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    std::vector<IconHandle> collected;
    CollectIconImages(threeGroups, c.count, screen.get(),
                      [&](IconHandle icon) { collected.push_back(std::move(icon)); });
    EXPECT_EQ(collected.size(), c.collected);
  }
}

// Files whose directories, offsets, chunk sizes or images lie. Those that point outside
// themselves (which made the system's loaders read past them) are refused before the system
// sees them: no count and no image even when asked for one. The others give at most their one
// image with at most the step limit of still icons, each a real icon. Nothing is left behind.
// The file offset of the resource section of a module the toolchain made.
size_t ResourceSectionOffset(const Bytes& module) {
  // The field at 0x3C gives the offset of the PE header. The section count is at 6 and the
  // optional header's size at 20 within it, and the section table follows the 24 fixed bytes and
  // the optional header. The offsets are followed as they stand, so the module must be intact.
  const size_t header = LoadU32(&module[0x3C]);
  const size_t sections = LoadU16(&module[header + 6]);
  const size_t table = header + 24 + LoadU16(&module[header + 20]);
  for (size_t i = 0; i < sections; ++i) {
    const uint8_t* section = &module[table + 40 * i];
    // A section header is 40 bytes, with the name first and the offset of its raw data at 20.
    if (std::memcmp(section, ".rsrc", 5) == 0) return LoadU32(section + 20);
  }
  // No section's data can start at 0, where the module's own header is, so 0 stands for none
  // found.
  return 0;
}

// A 16-bit module whose resource table (at 0xC0) holds one icon group.
Bytes SixteenBitModule() {
  Bytes m(0x200, 0);
  m[0] = 'M';
  m[1] = 'Z';
  StoreU32(&m[0x3C], 0x80);
  m[0x80] = 'N';
  m[0x81] = 'E';
  // Counted from the NE header, so the table lies at 0x80 + 0x40 = 0xC0.
  StoreU16(&m[0x80 + 0x24], 0x40);
  // A shift of 4 puts offsets and lengths in units of 16 bytes: the offset 0x10 below means 0x100
  // and the length 2 means 32 bytes. The group's own header therefore starts at 0x100, with its
  // type at 0x102 and its image count at 0x104.
  StoreU16(&m[0xC0], 4);
  StoreU16(&m[0xC2], 0x800E);
  StoreU16(&m[0xC4], 1);
  StoreU16(&m[0xCA], 0x10);
  StoreU16(&m[0xCC], 2);
  StoreU16(&m[0xD0], 0x8001);
  StoreU16(&m[0x102], 1);
  StoreU16(&m[0x104], 1);
  return m;
}

TEST(IconSources, LyingFilesAreRefusedOrGiveAtMostTheirStepsAndLeakNothing) {
  ScratchFiles files;
  const Picture a = Marked(kRed, kBlack);
  // The file is taken by value, so the intact original can be spoiled again for the next case.
  // Four bytes are always overwritten, even where the field has only two.
  auto spoiled = [](Bytes file, size_t offset, uint32_t value) {
    StoreU32(file.data() + offset, value);
    return file;
  };
  const Bytes icon = IconFile(a);
  const Bytes animated = AnimatedCursorFile({CursorFile(a, 0, 0), CursorFile(a, 1, 1)});
  // 6 bytes of file header and 16 of one directory entry. Within that entry the image's size is at
  // 14 and its offset at 18, the two fields spoiled below.
  constexpr size_t kImage = 22;       // the image header of a one-image file
  // 12 bytes of RIFF header, then the chunk's name and size. The frame count is 4 into the body
  // and the step count 8.
  constexpr size_t kAnimation = 20;   // the body of an animation's "anih" chunk
  const Bytes library = ReadFileBytes(BesideTestProgram(L"ThreeIconGroups.dll"));
  const size_t resources = ResourceSectionOffset(library);
  ASSERT_NE(resources, 0u);
  struct Case {
    const char* name;
    std::wstring path;
    // True where the file points outside itself. The other files keep their directory consistent
    // and lie only inside the image or about the steps: rows.ico is cut to 60 bytes of image, and
    // its entry is set to 60 to match.
    bool refused;
  };
  const Case cases[] = {
      {"65535 images claimed in six bytes", files.Write(L"many.ico", {0, 0, 1, 0, 0xFF, 0xFF}), true},
      {"image offset past the end", files.Write(L"offset.ico", spoiled(icon, 18, 0x7FFFFFF0)), true},
      {"image size past the end", files.Write(L"size.ico", spoiled(icon, 14, 0xFFFFFFFF)), true},
      {"animation claiming a million frames",
       files.Write(L"frames.ani", spoiled(animated, kAnimation + 4, 1000000)), true},
      {"animation whose RIFF size runs past the end",
       files.Write(L"riff.ani", spoiled(animated, 4, 0xFFFFFFF0)), true},
      {"empty file", files.Write(L"empty.ico", {}), true},
      {"library whose resource directory claims 131070 entries",
       files.Write(L"counts.dll", spoiled(library, resources + 12, 0xFFFFFFFF)), true},
      {"16-bit module whose resource table lies past the end",
       files.Write(L"table.exe", spoiled(SixteenBitModule(), 0x80 + 0x24, 0x7000)), true},
      {"16-bit module claiming 65535 icon groups",
       files.Write(L"groups.exe", spoiled(SixteenBitModule(), 0xC4, 0xFFFF)), true},
      {"library whose first resource type lies past the end",
       files.Write(L"offset.dll", spoiled(library, resources + 16 + 4, 0xFFFFFFF0)), true},
      {"animation cut in its frame list",
       files.Write(L"cut.ani", Bytes(animated.begin(), animated.end() - 700)), true},
      {"image of absurd width", files.Write(L"width.ico", spoiled(icon, kImage + 4, 0x7FFFFFFF)), false},
      {"image of absurd height", files.Write(L"height.cur", spoiled(icon, kImage + 8, 0x80000000)), false},
      {"image rows cut short",
       files.Write(L"rows.ico", spoiled(Bytes(icon.begin(), icon.begin() + kImage + 60), 14, 60)), false},
      {"image header of four gibibytes", files.Write(L"hsize.ico", spoiled(icon, kImage, 0xFFFFFFFF)), false},
      {"32 bits claimed over 4-bit rows", files.Write(L"bits.ico", spoiled(icon, kImage + 12, 0x00200001)), false},
      {"32 bits claimed over 4-bit rows of a cursor",
       files.Write(L"bits.cur", spoiled(CursorFile(a, 1, 1), kImage + 12, 0x00200001)), false},
      {"two thousand million colours", files.Write(L"colours.ico", spoiled(icon, kImage + 32, 0x7FFFFFFF)), false},
      {"animation claiming a million steps",
       files.Write(L"steps.ani", spoiled(animated, kAnimation + 8, 1000000)), false},
  };
  WindowDc screen(nullptr);
  const long userHandles = HandleCounts::User();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const int count = IconCount(test.path);
    std::vector<IconHandle> collected;
    const auto collect = [&](int asked) {
      CollectIconImages(test.path, asked, screen.get(),
                        [&](IconHandle still) { collected.push_back(std::move(still)); });
    };
    if (test.refused) {
      EXPECT_EQ(count, 0);
      // Asks for one image although the count is 0: with 0, CollectIconImages would return at its
      // first check and the refusal would go untested.
      collect(1);
      EXPECT_TRUE(collected.empty());
      continue;
    }
    // The system may open such an image or not, so 0 and 1 are both accepted.
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 1);
    collect(count);
    // A count of 0 allows no icons, a count of 1 at most 256.
    EXPECT_LE(collected.size(), size_t(kMaxStepsPerIcon) * size_t(count));
    for (const IconHandle& still : collected) {
      ICONINFO info{};
      // Succeeds only for a live icon handle. The two bitmaps it makes are taken over at once so
      // that they are deleted again.
      ASSERT_TRUE(GetIconInfo(still.get(), &info));
      GdiBitmap mask(info.hbmMask);
      GdiBitmap colour(info.hbmColor);
    }
  }
  EXPECT_EQ(HandleCounts::User(), userHandles);
}
