#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "resource.h"

namespace {

// Files that exist for the parser: names ending in ".bmp" and ".json".
bool FakeFileExists(std::u16string_view path) {
  return path.ends_with(u".bmp") || path.ends_with(u".json");
}

CliParse Parse(std::initializer_list<std::u16string> args) {
  const std::vector<std::u16string> list(args);
  return ParseCommandLine(list, FakeFileExists);
}

}  // namespace

// Covers the choice of command, including the cases where no sub-command is involved.
TEST(CommandLine, PicksTheModeFromTheFirstArgument) {
  EXPECT_EQ(Parse({}).options.command, CliCommand::kWindow);
  const CliParse file = Parse({u"C:\\shots\\a.bmp"});
  EXPECT_FALSE(file.error);
  EXPECT_EQ(file.options.command, CliCommand::kOpenFile);
  EXPECT_EQ(file.options.file, u"C:\\shots\\a.bmp");
  for (const std::u16string help : {u"--help", u"-h", u"/?"}) {
    EXPECT_EQ(Parse({help}).options.command, CliCommand::kHelp);
  }
  EXPECT_EQ(Parse({u"--version"}).options.command, CliCommand::kVersion);
  EXPECT_EQ(Parse({u"list"}).options.command, CliCommand::kList);
  // Help is accepted although --window and --out are absent, because the parser returns before it
  // checks for required options.
  EXPECT_EQ(Parse({u"capture", u"--help"}).options.command, CliCommand::kHelp);
}

TEST(CommandLine, CaptureTakesItsOptionsAndStepsInOrder) {
  const CliParse p =
      Parse({u"capture",    u"--window", u"title~Sample", u"--control=#3",    u"--delay",
             u"1.25",       u"--cursor", u"--bits",       u"4fixed",          u"--rotate",
             u"90",         u"--mirror", u"--grey",       u"--rotate=270",    u"--flip",
             u"--negative", u"--bits=8", u"--out",        u"C:\\x\\Shot.PNG", u"--map",
             u"m.HTM"});
  ASSERT_FALSE(p.error) << p.error->id;
  const CliOptions& o = p.options;
  EXPECT_EQ(o.command, CliCommand::kCapture);
  EXPECT_EQ(o.window, u"title~Sample");
  EXPECT_EQ(o.delayMilliseconds, 1250u);
  EXPECT_TRUE(o.cursor);
  using K = PictureStep::Kind;
  const std::vector<PictureStep> steps = {{K::kBits, 4, true},
                                          {K::kRotateClockwise},
                                          {K::kMirror},
                                          {K::kGreyscale},
                                          {K::kRotateCounterClockwise},
                                          {K::kFlip},
                                          {K::kNegative},
                                          {K::kBits, 8}};
  EXPECT_EQ(o.steps, steps);
  EXPECT_FALSE(o.timings);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.shots[0].scope.controls, std::vector<std::u16string>{u"#3"});
  EXPECT_EQ(o.shots[0].outType, PictureFileType::kPng);
  EXPECT_EQ(o.shots[0].maps, (std::vector<CliMapFile>{{u"m.HTM", MapFileType::kHtml}}));

  const CliParse range = Parse({u"capture", u"--window=desktop", u"--range", u"0,5,640,1",
                                u"--timings", u"--out", u"a.bmp"});
  ASSERT_FALSE(range.error);
  EXPECT_TRUE(range.options.timings);
  ASSERT_EQ(range.options.shots.size(), 1u);
  EXPECT_EQ(range.options.shots[0].scope.range, std::optional<Rect>(Rect{0, 5, 640, 6}));
  EXPECT_EQ(range.options.shots[0].outType, PictureFileType::kBmp);
  EXPECT_TRUE(range.options.shots[0].maps.empty());
}

TEST(CommandLine, ElementsWithoutWindowsAreAskedUnlessTurnedOff) {
  struct Case {
    std::vector<std::u16string> args;
    bool accessible;
  };
  const Case cases[] = {
      {{u"tree", u"--window", u"a"}, true},
      {{u"tree", u"--no-accessible", u"--window", u"a", u"--json"}, false},
      {{u"capture", u"--window", u"a", u"--out", u"a.png"}, true},
      {{u"capture", u"--window", u"a", u"--out", u"a.png", u"--no-accessible"}, false},
  };
  for (const Case& c : cases) {
    const CliParse p = ParseCommandLine(c.args, FakeFileExists);
    ASSERT_FALSE(p.error) << p.error->id;
    EXPECT_EQ(p.options.accessible, c.accessible) << c.args.size();
  }
}

namespace {

// What each shot of a capture holds, in a compact form: scope ("" whole, "c:PATH", "r:X,Y"),
// picture file and map files ("" none, several joined by '+').
struct ShotText {
  std::u16string scope;
  std::u16string out;
  std::u16string map;
  friend bool operator==(const ShotText&, const ShotText&) = default;
};

std::vector<ShotText> ShotTexts(const CliOptions& options) {
  std::vector<ShotText> texts;
  for (const CliShot& shot : options.shots) {
    std::u16string scope;
    if (!shot.scope.controls.empty()) scope = u"c:" + shot.scope.controls.front();
    if (shot.scope.range) {
      const std::string at =
          std::to_string(shot.scope.range->left) + "," + std::to_string(shot.scope.range->top);
      scope = u"r:" + std::u16string(at.begin(), at.end());
    }
    std::u16string maps;
    for (const CliMapFile& map : shot.maps) maps += (maps.empty() ? u"" : u"+") + map.path;
    texts.push_back({scope, shot.out, maps});
  }
  return texts;
}

}  // namespace

TEST(CommandLine, SeveralShotsAreGatheredInOrder) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;  // after "capture --window w"
    std::vector<ShotText> shots;
  };
  const Case cases[] = {
      {"one shot in any order",
       {u"--map", u"a.json", u"--out", u"a.png", u"--control", u"#2"},
       {{u"c:#2", u"a.png", u"a.json"}}},
      {"one shot, its range after its picture",
       {u"--out", u"a.png", u"--range", u"3,4,5,6"},
       {{u"r:3,4", u"a.png", u""}}},
      {"groups of control, out and map",
       {u"--control", u"#1", u"--out", u"a.png", u"--map", u"a.json", u"--control", u"#2", u"--out",
        u"b.png", u"--control=#3", u"--out=c.bmp", u"--map=c.html"},
       {{u"c:#1", u"a.png", u"a.json"}, {u"c:#2", u"b.png", u""}, {u"c:#3", u"c.bmp", u"c.html"}}},
      {"a map may come before its picture",
       {u"--control", u"#1", u"--map", u"a.json", u"--out", u"a.png", u"--control", u"#2", u"--map",
        u"b.json", u"--out", u"b.png"},
       {{u"c:#1", u"a.png", u"a.json"}, {u"c:#2", u"b.png", u"b.json"}}},
      {"the whole window, a range and a control",
       {u"--out", u"w.png", u"--range", u"3,4,5,6", u"--out", u"r.png", u"--control", u"#1",
        u"--out", u"c.png"},
       {{u"", u"w.png", u""}, {u"r:3,4", u"r.png", u""}, {u"c:#1", u"c.png", u""}}},
      {"the whole window twice, in both formats",
       {u"--out", u"w.png", u"--out", u"w.bmp"},
       {{u"", u"w.png", u""}, {u"", u"w.bmp", u""}}},
      {"steps before the first picture apply to every shot",
       {u"--control", u"#1", u"--grey", u"--mirror", u"--out", u"a.png", u"--control", u"#2",
        u"--out", u"b.png"},
       {{u"c:#1", u"a.png", u""}, {u"c:#2", u"b.png", u""}}},
      {"both maps of the only picture",
       {u"--map", u"a.json", u"--out", u"a.png", u"--map", u"a.html"},
       {{u"", u"a.png", u"a.json+a.html"}}},
      {"both maps of each of two pictures",
       {u"--control", u"#1", u"--out", u"a.png", u"--map", u"a.json", u"--map", u"a.html",
        u"--control", u"#2", u"--map", u"b.json", u"--map", u"b.html", u"--out", u"b.png"},
       {{u"c:#1", u"a.png", u"a.json+a.html"}, {u"c:#2", u"b.png", u"b.json+b.html"}}},
      {"maps before the first of two pictures are its own",
       {u"--map", u"a.json", u"--map", u"b.json", u"--out", u"a.bmp", u"--out", u"b.bmp"},
       {{u"", u"a.bmp", u"a.json+b.json"}, {u"", u"b.bmp", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> args = {u"capture", u"--window", u"w"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliParse p = ParseCommandLine(args, FakeFileExists);
    ASSERT_FALSE(p.error) << p.error->id;
    EXPECT_EQ(ShotTexts(p.options), c.shots);
  }
}

TEST(CommandLine, MarksAndLegendsJoinTheirPicture) {
  const CliParse p =
      Parse({u"capture", u"--window",    u"w",    u"--number-start", u"4",     u"--control",
             u"#1",      u"--number",    u"#2",   u"--out",          u"a.png", u"--frame",
             u"#3",      u"--legend",    u"a.md", u"--control",      u"#4",    u"--redact",
             u"#5",      u"--spotlight", u"#6",   u"--out",          u"b.png"});
  ASSERT_FALSE(p.error) << p.error->id;
  EXPECT_EQ(p.options.numberStart, 4);
  ASSERT_EQ(p.options.shots.size(), 2u);
  const std::vector<MarkRequest>& a = p.options.shots[0].marks;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].look.kind, MarkKind::kNumber);
  EXPECT_EQ(a[0].controls, std::vector<std::u16string>{u"#2"});
  EXPECT_EQ(a[1].look.kind, MarkKind::kFrame) << "a mark after the picture is still its own";
  EXPECT_EQ(p.options.shots[0].legend, u"a.md");
  const std::vector<MarkRequest>& b = p.options.shots[1].marks;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].look.kind, MarkKind::kRedact);
  EXPECT_EQ(b[1].look.kind, MarkKind::kSpotlight);
  EXPECT_TRUE(
      Parse({u"capture", u"--window", u"w", u"--out", u"a.png", u"--legend", u"a.txt"}).error);
  EXPECT_TRUE(
      Parse({u"capture", u"--window", u"w", u"--out", u"a.png", u"--number-start", u"1000"}).error);
}

TEST(CommandLine, RefusalsNameTheirMessageAndArgument) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    CliMessage expected;
  };
  const Case cases[] = {
      {"unknown global option", {u"--verbose"}, {IDS_CLI_UNKNOWN_OPTION, u"--verbose"}},
      {"a mistyped global option",
       {u"--verison"},
       {IDS_CLI_UNKNOWN_OPTION, u"--verison", u"", u"--version"}},
      {"two files", {u"a.bmp", u"b.bmp"}, {IDS_CLI_EXTRA_ARGUMENT, u"b.bmp"}},
      {"a mistyped command with its options",
       {u"captur", u"--window", u"desktop", u"--out", u"x.png"},
       {IDS_CLI_UNKNOWN_COMMAND, u"captur", u"", u"capture"}},
      {"a mistyped command alone",
       {u"captur"},
       {IDS_CLI_UNKNOWN_COMMAND, u"captur", u"", u"capture"}},
      {"a short command mistyped", {u"lst"}, {IDS_CLI_UNKNOWN_COMMAND, u"lst", u"", u"list"}},
      {"a word that is no command", {u"frobnicate"}, {IDS_CLI_UNKNOWN_COMMAND, u"frobnicate"}},
      {"a missing file", {u"tree.png"}, {IDS_CLI_NO_SUCH_FILE, u"tree.png"}},
      {"a missing file in a folder", {u"shots\\a"}, {IDS_CLI_NO_SUCH_FILE, u"shots\\a"}},
      {"a missing file with more", {u"a.png", u"--json"}, {IDS_CLI_NO_SUCH_FILE, u"a.png"}},
      {"version with more", {u"--version", u"x"}, {IDS_CLI_EXTRA_ARGUMENT, u"x"}},
      {"option of another command",
       {u"list", u"--window", u"x"},
       {IDS_CLI_UNKNOWN_OPTION, u"--window"}},
      {"json for capture", {u"capture", u"--json"}, {IDS_CLI_UNKNOWN_OPTION, u"--json"}},
      {"mistyped option",
       {u"tree", u"--windw", u"x"},
       {IDS_CLI_UNKNOWN_OPTION, u"--windw", u"", u"--window"}},
      {"mistyped option with its value",
       {u"capture", u"--window", u"x", u"--contrl=#1", u"--out", u"a.png"},
       {IDS_CLI_UNKNOWN_OPTION, u"--contrl", u"", u"--control"}},
      {"unknown option",
       {u"tree", u"--frobnicate", u"x"},
       {IDS_CLI_UNKNOWN_OPTION, u"--frobnicate"}},
      {"a step after the first picture",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--out", u"a.png", u"--rotate", u"90",
        u"--control", u"#2", u"--out", u"b.png"},
       {IDS_CLI_STEP_AFTER_OUT, u"--rotate"}},
      {"a step after the only picture",
       {u"capture", u"--window", u"a", u"--out", u"a.png", u"--grey"},
       {IDS_CLI_STEP_AFTER_OUT, u"--grey"}},
      {"stray argument", {u"tree", u"--window", u"x", u"y"}, {IDS_CLI_EXTRA_ARGUMENT, u"y"}},
      {"value missing at the end", {u"tree", u"--window"}, {IDS_CLI_MISSING_VALUE, u"--window"}},
      {"flag with a value", {u"list", u"--json=1"}, {IDS_CLI_BAD_VALUE, u"--json", u"1"}},
      {"empty selector", {u"tree", u"--window="}, {IDS_CLI_BAD_VALUE, u"--window", u""}},
      {"window missing", {u"tree", u"--json"}, {IDS_CLI_MISSING_OPTION, u"--window"}},
      {"out missing", {u"capture", u"--window", u"x"}, {IDS_CLI_MISSING_OPTION, u"--out"}},
      {"window twice",
       {u"tree", u"--window", u"a", u"--window", u"b"},
       {IDS_CLI_REPEATED_OPTION, u"--window"}},
      {"no-accessible for list",
       {u"list", u"--no-accessible"},
       {IDS_CLI_UNKNOWN_OPTION, u"--no-accessible"}},
      {"no-accessible twice",
       {u"tree", u"--window", u"a", u"--no-accessible", u"--no-accessible"},
       {IDS_CLI_REPEATED_OPTION, u"--no-accessible"}},
      {"no-accessible with a value",
       {u"tree", u"--window", u"a", u"--no-accessible=1"},
       {IDS_CLI_BAD_VALUE, u"--no-accessible", u"1"}},
      {"timings twice",
       {u"capture", u"--window", u"a", u"--timings", u"--out", u"a.bmp", u"--timings"},
       {IDS_CLI_REPEATED_OPTION, u"--timings"}},
      {"a control without a picture",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--control", u"#2", u"--out", u"b.bmp",
        u"--out", u"c.bmp"},
       {IDS_CLI_SHOT_WITHOUT_OUT, u"--control", u"#1"}},
      {"a dangling control at the end",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--out", u"a.bmp", u"--control",
        u"#2"},
       {IDS_CLI_SHOT_WITHOUT_OUT, u"--control", u"#2"}},
      {"a dangling range at the end",
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--out", u"b.bmp", u"--range",
        u"0,0,2,2"},
       {IDS_CLI_SHOT_WITHOUT_OUT, u"--range", u"0,0,2,2"}},
      {"two controls for the only picture",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--control", u"#2", u"--out",
        u"a.bmp"},
       {IDS_CLI_REPEATED_OPTION, u"--control"}},
      {"a control after several shots and another scope",
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--range", u"0,0,1,1", u"--control",
        u"#1", u"--out", u"b.bmp"},
       {IDS_CLI_CONTROL_AND_RANGE, u"--control"}},
      {"a control alone",
       {u"capture", u"--window", u"a", u"--control", u"#1"},
       {IDS_CLI_MISSING_OPTION, u"--out"}},
      {"one picture file twice",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--out", u"x\\A.png", u"--control",
        u"#2", u"--out", u"x/a.PNG"},
       {IDS_CLI_SAME_FILE, u"x/a.PNG"}},
      {"one map file twice",
       {u"capture", u"--window", u"a", u"--out", u"a.png", u"--map", u"m.json", u"--out", u"b.png",
        u"--map", u"m.json"},
       {IDS_CLI_SAME_FILE, u"m.json"}},
      {"picture type",
       {u"capture", u"--window", u"a", u"--out", u"a.jpg"},
       {IDS_CLI_PICTURE_EXTENSION, u"a.jpg"}},
      {"no extension",
       {u"capture", u"--window", u"a", u"--out", u"dir.png\\a"},
       {IDS_CLI_PICTURE_EXTENSION, u"dir.png\\a"}},
      {"map type",
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--map", u"m.xml"},
       {IDS_CLI_MAP_EXTENSION, u"m.xml"}},
      {"bits", {u"capture", u"--bits", u"32"}, {IDS_CLI_BAD_VALUE, u"--bits", u"32"}},
      {"rotate", {u"capture", u"--rotate", u"45"}, {IDS_CLI_BAD_VALUE, u"--rotate", u"45"}},
      {"rotate negative",
       {u"capture", u"--rotate", u"-90"},
       {IDS_CLI_BAD_VALUE, u"--rotate", u"-90"}},
      {"control and range",
       {u"capture", u"--window", u"a", u"--control", u"#1", u"--range", u"0,0,1,1", u"--out",
        u"a.bmp"},
       {IDS_CLI_CONTROL_AND_RANGE, u"--control"}},
      {"range and control",
       {u"capture", u"--window", u"a", u"--range", u"0,0,1,1", u"--control", u"#1", u"--out",
        u"a.bmp"},
       {IDS_CLI_CONTROL_AND_RANGE, u"--control"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParse p = ParseCommandLine(c.args, FakeFileExists);
    ASSERT_TRUE(p.error.has_value());
    EXPECT_EQ(*p.error, c.expected);
  }
}

TEST(CommandLine, RangesAndDelaysAreCheckedAsNumbers) {
  struct Case {
    std::u16string option;
    std::u16string value;
    bool accepted;
  };
  const Case cases[] = {
      {u"--range", u"0,0,1,1", true},
      {u"--range", u"2147483646,0,1,1", true},
      {u"--range", u"2147483647,0,1,1", false},
      {u"--range", u"0,0,0,1", false},
      {u"--range", u"-1,0,5,5", false},
      {u"--range", u"0,0,5", false},
      {u"--range", u"0,0,5,5,5", false},
      {u"--range", u"0, 0,5,5", false},
      {u"--range", u"0,0,99999999999,5", false},
      {u"--delay", u"0", true},
      {u"--delay", u"3600", true},
      {u"--delay", u"3600.001", false},
      {u"--delay", u"0.5", true},
      {u"--delay", u"1.", false},
      {u"--delay", u".5", false},
      {u"--delay", u"1.2345", false},
      {u"--delay", u"-1", false},
      {u"--delay", u"1e3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value.begin(), c.value.end()));
    const std::vector<std::u16string> args = {u"capture", u"--window", u"w",    c.option,
                                              c.value,    u"--out",    u"a.bmp"};
    const CliParse p = ParseCommandLine(args, FakeFileExists);
    EXPECT_EQ(!p.error.has_value(), c.accepted);
    if (p.error) {
      EXPECT_EQ(*p.error, (CliMessage{IDS_CLI_BAD_VALUE, c.option, c.value}));
    }
  }
}
