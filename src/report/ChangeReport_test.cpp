/*
 * Runs CompareShot on small generated pictures and control maps, then counts a run with
 * CountShots. The helpers build a noise picture with an optional white patch, encode it as PNG or
 * BMP, and make a map of a dialog with a button and a static. The first test is a table that
 * combines these files and checks status, nature, map result and kept pictures. The second looks
 * into one changed shot: its named area, its control change and its diff picture.
 */
#include "report/ChangeReport.h"

#include <gtest/gtest.h>

#include "image/PngEncode.h"

namespace {

// A 24-bit noise picture with `changed` filled white.
PackedDib Picture(int32_t width, int32_t height, Rect changed = {}) {
  DibHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = 24;
  PackedDib block;
  DibLayout layout;
  // The helpers return values, so they use EXPECT; the fatal ASSERT macros work only in functions
  // that return void.
  EXPECT_TRUE(DibAllocate(header, nullptr, block, layout, true));
  for (uint32_t y = 0; y < layout.height; ++y) {
    // MemoryRowOf turns a line counted from the top into its place in memory, so the patch lands
    // where its rectangle says, whichever way the rows are stored.
    uint8_t* row = block.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      // Right and bottom edges are excluded, so {20, 15, 30, 20} whitens 10 * 5 = 50 pixels. The
      // default empty rectangle whitens none.
      const bool white = x >= changed.left && x < changed.right && int32_t(y) >= changed.top &&
                         int32_t(y) < changed.bottom;
      // The mask keeps the noise at 127 or below, so each whitened pixel really differs from the
      // plain picture. The value depends only on position and channel, so pictures of different
      // widths agree where they overlap.
      for (int c = 0; c < 3; ++c)
        row[3 * x + c] = white ? 255 : uint8_t((x * 7 + y * 13 + c * 5) & 0x7F);
    }
  }
  return block;
}

std::vector<uint8_t> Png(const PackedDib& block) {
  std::vector<uint8_t> file;
  EXPECT_TRUE(DibEncodePng(block, file));
  return file;
}

std::vector<uint8_t> Bmp(const PackedDib& block) {
  std::vector<uint8_t> file;
  EXPECT_TRUE(DibEncodeBmpFile(block, file));
  return file;
}

// Caption and button rectangle are the two things a test can vary; a changed caption also changes
// the quoted text in front of ":Button", while the id stays the same.
ControlMap Map(const std::u16string& caption, Rect button = {10, 10, 50, 30}) {
  ControlMap map;
  map.width = 80;
  map.height = 60;
  map.entries = {
      {0, -1, 0, u"", u"", CTLKIND_DIALOG, u"Box", u"#32770", {0, 0, 80, 60}},
      {1, 0, 1, u"\"" + caption + u"\":Button", u"id=1", CTLKIND_PUSHBUTTON, caption, u"Button",
       button},
      {2, 0, 1, u"\"\":Static", u"id=2", CTLKIND_STATIC, u"", u"Static", {0, 40, 80, 60}},
  };
  return map;
}

}  // namespace

TEST(ChangeReport, AShotIsComparedByItsPictureAndItsMap) {
  const std::vector<uint8_t> plain = Png(Picture(80, 60));
  const std::vector<uint8_t> plainBmp = Bmp(Picture(80, 60));
  // This patch lies inside the button's default rectangle {10, 10, 50, 30}.
  const std::vector<uint8_t> inButton = Png(Picture(80, 60, {20, 15, 30, 20}));
  // This patch lies inside the static's rectangle {0, 40, 80, 60}, the one the clock case ignores.
  const std::vector<uint8_t> inClock = Png(Picture(80, 60, {5, 45, 15, 50}));
  const std::vector<uint8_t> wider = Png(Picture(90, 60));
  // Forty bytes keep the PNG signature and the whole header chunk (8 + 25 = 33) but no image data,
  // so the file starts like a picture and still cannot be decoded.
  const std::vector<uint8_t> damaged(plain.begin(), plain.begin() + 40);
  const std::string okMap = ControlMapJson(Map(u"OK"));
  const std::string okayMap = ControlMapJson(Map(u"Okay"));
  // The button shifts two pixels to the right and keeps its size and caption.
  const std::string movedMap = ControlMapJson(Map(u"OK", {12, 10, 52, 30}));
  // The closing brace is missing, so this is not complete JSON.
  const std::string broken = "{\"format\": \"zephic-control-map\"";
  using Bytes = std::span<const uint8_t>;
  struct Case {
    const char* name;
    std::optional<Bytes> before;
    PictureFileType beforeType;
    std::optional<std::string_view> beforeMap;
    Bytes after;
    std::optional<std::string_view> afterMap;
    std::vector<Rect> ignore;
    ShotStatus status;
    ChangeNature nature;
    MapComparison maps;
    // Stays 0 for the wider picture: the common 80 columns are equal, and the change lies in the
    // size alone.
    uint64_t changedPixels;  // when the pixels are compared
    bool pixelsCompared;
  };
  const auto png = PictureFileType::kPng;
  // Where the picture bytes are equal no pixels are compared, even if the maps differ. The BMP row
  // has equal pixels in unequal bytes, so it is decoded and found unchanged. The shot without an
  // old picture reports its maps as missing although it has a new one, because CompareShot returns
  // before it looks at them.
  const Case cases[] = {
      {"no old picture",
       std::nullopt,
       png,
       std::nullopt,
       plain,
       okMap,
       {},
       ShotStatus::kNew,
       ChangeNature::kNone,
       MapComparison::kMissing,
       0,
       false},
      {"the same bytes",
       Bytes(plain),
       png,
       okMap,
       plain,
       okMap,
       {},
       ShotStatus::kUnchanged,
       ChangeNature::kNone,
       MapComparison::kCompared,
       0,
       false},
      {"the same pixels in another format",
       Bytes(plainBmp),
       PictureFileType::kBmp,
       okMap,
       plain,
       okMap,
       {},
       ShotStatus::kUnchanged,
       ChangeNature::kNone,
       MapComparison::kCompared,
       0,
       true},
      {"a new caption",
       Bytes(plain),
       png,
       okMap,
       inButton,
       okayMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kTextOnly,
       MapComparison::kCompared,
       50,
       true},
      {"pixels only",
       Bytes(plain),
       png,
       okMap,
       inButton,
       okMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kPixelsOnly,
       MapComparison::kCompared,
       50,
       true},
      {"a moved control with the same pixels",
       Bytes(plain),
       png,
       okMap,
       plain,
       movedMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kControls,
       MapComparison::kCompared,
       0,
       false},
      {"no maps",
       Bytes(plain),
       png,
       std::nullopt,
       inButton,
       std::nullopt,
       {},
       ShotStatus::kChanged,
       ChangeNature::kUnknown,
       MapComparison::kMissing,
       50,
       true},
      {"an old map that cannot be read",
       Bytes(plain),
       png,
       std::string_view(broken),
       inButton,
       okMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kUnknown,
       MapComparison::kOldUnreadable,
       50,
       true},
      {"a new map that cannot be read",
       Bytes(plain),
       png,
       okMap,
       inButton,
       std::string_view(broken),
       {},
       ShotStatus::kChanged,
       ChangeNature::kUnknown,
       MapComparison::kNewUnreadable,
       50,
       true},
      {"a damaged old picture",
       Bytes(damaged),
       png,
       okMap,
       plain,
       okMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kPixelsOnly,
       MapComparison::kCompared,
       0,
       false},
      {"a change where the clock is ignored",
       Bytes(plain),
       png,
       okMap,
       inClock,
       okMap,
       {{0, 40, 80, 60}},
       ShotStatus::kUnchanged,
       ChangeNature::kNone,
       MapComparison::kCompared,
       0,
       true},
      {"an ignored control's new caption",
       Bytes(plain),
       png,
       okMap,
       plain,
       okayMap,
       {{0, 0, 60, 35}},
       ShotStatus::kUnchanged,
       ChangeNature::kNone,
       MapComparison::kCompared,
       0,
       false},
      {"a wider picture",
       Bytes(plain),
       png,
       okMap,
       wider,
       okMap,
       {},
       ShotStatus::kChanged,
       ChangeNature::kPixelsOnly,
       MapComparison::kCompared,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShotReport shot;
    // The name belongs to the caller; setting it first shows that CompareShot does not clear it
    // along with the results.
    shot.name = u"kept";
    CompareShot({c.before, c.beforeType, c.beforeMap}, {c.after, png, c.afterMap}, c.ignore, shot);
    EXPECT_EQ(shot.name, u"kept");
    EXPECT_EQ(shot.status, c.status);
    EXPECT_EQ(shot.nature, c.nature);
    EXPECT_EQ(shot.maps, c.maps);
    // Stops the test on a mismatch, so the checks below can rely on the row's flag.
    ASSERT_EQ(shot.pixels.has_value(), c.pixelsCompared);
    if (shot.pixels) {
      EXPECT_EQ(shot.pixels->changedPixels, c.changedPixels);
    }
    // The damaged file is recognised by its address: the span in the row still points into that
    // vector.
    EXPECT_EQ(shot.oldPictureUnreadable, c.before && c.before->data() == damaged.data());
    // The report keeps the pictures of new and changed shots only, and a diff where there
    // are pixels to show.
    const bool shown = c.status == ShotStatus::kChanged || c.status == ShotStatus::kNew;
    // For an unchanged shot the kept bytes are empty and so differ from the row's file, which is
    // what `shown` being false expects.
    EXPECT_EQ(std::vector<uint8_t>(c.after.begin(), c.after.end()) == shot.after.bytes, shown);
    EXPECT_EQ(!shot.before.bytes.empty(), c.status == ShotStatus::kChanged);
    // A changed shot can lack a diff: the moved control has equal picture bytes, and the damaged
    // picture has no pixels to compare.
    EXPECT_EQ(!shot.diff.bytes.empty(), c.status == ShotStatus::kChanged && c.pixelsCompared);
    if (c.status == ShotStatus::kChanged) {
      EXPECT_EQ(shot.before.type, c.beforeType);
    }
  }
}

// Caption, patch and width change together, so one shot exercises the area's name, the control
// list and the size of the diff.
TEST(ChangeReport, AChangedShotNamesItsControlsAndItsDiffCoversTheCommonArea) {
  const std::string okMap = ControlMapJson(Map(u"OK"));
  const std::string okayMap = ControlMapJson(Map(u"Okay"));
  const std::vector<uint8_t> before = Png(Picture(80, 60));
  // Ten columns narrower than the old picture, with the white patch inside both.
  const std::vector<uint8_t> after = Png(Picture(70, 60, {20, 15, 30, 20}));
  ShotReport shot;
  CompareShot({before, PictureFileType::kPng, okMap}, {after, PictureFileType::kPng, okayMap}, {},
              shot);
  ASSERT_TRUE(shot.pixels);
  EXPECT_TRUE(shot.pixels->SizeChanged());
  // The size is asserted before the first element is read; the same goes for the controls below.
  ASSERT_EQ(shot.pixels->areas.size(), 1u);
  // The area carries the new caption, so its name comes from the new map.
  EXPECT_EQ(shot.pixels->areas[0].path, u"\"Okay\":Button");
  ASSERT_EQ(shot.controls.size(), 1u);
  EXPECT_EQ(shot.controls[0].what, kControlCaptionChanged);
  ComparedPicture diff;
  // The diff is read back from its encoded bytes, which also shows that they form a readable
  // picture.
  ASSERT_TRUE(DecodeComparedPicture(shot.diff.bytes, diff));
  // The common area is min(80, 70) = 70 wide and 60 high.
  EXPECT_EQ(diff.width, 70);
  EXPECT_EQ(diff.height, 60);
  // The point (25, 17) lies inside the white patch, so it must have the colour for changed pixels.
  EXPECT_EQ(diff.At(25, 17), kDiffChangedColor);

  RunReport run;
  // Changed appears twice and the others once, so counting a status under the wrong name would
  // upset at least one total.
  for (const ShotStatus status : {ShotStatus::kNew, ShotStatus::kChanged, ShotStatus::kChanged,
                                  ShotStatus::kFailed, ShotStatus::kUnchanged}) {
    run.shots.emplace_back().status = status;
  }
  const RunCounts counts = CountShots(run);
  EXPECT_EQ(counts.shots, 5u);
  EXPECT_EQ(counts.added, 1u);
  EXPECT_EQ(counts.changed, 2u);
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(counts.unchanged, 1u);
}
