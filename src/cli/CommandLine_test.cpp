#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "resource.h"

namespace {

CliParse Parse(std::initializer_list<std::u16string> args) {
  const std::vector<std::u16string> list(args);
  return ParseCommandLine(list);
}

}  // namespace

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
  using K = CliStep::Kind;
  const std::vector<CliStep> steps = {{K::kBits, 4, true},
                                      {K::kRotate, 0, false, -90},
                                      {K::kMirror},
                                      {K::kGreyscale},
                                      {K::kRotate, 0, false, 90},
                                      {K::kFlip},
                                      {K::kNegative},
                                      {K::kBits, 8}};
  EXPECT_EQ(o.steps, steps);
  EXPECT_FALSE(o.timings);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.shots[0].control, std::optional<std::u16string>(u"#3"));
  EXPECT_EQ(o.shots[0].outType, PictureFileType::kPng);
  EXPECT_EQ(o.shots[0].map, std::optional<std::u16string>(u"m.HTM"));
  EXPECT_EQ(o.shots[0].mapType, MapFileType::kHtml);

  const CliParse range = Parse({u"capture", u"--window=desktop", u"--range", u"0,5,640,1",
                                u"--timings", u"--out", u"a.bmp"});
  ASSERT_FALSE(range.error);
  EXPECT_TRUE(range.options.timings);
  ASSERT_EQ(range.options.shots.size(), 1u);
  EXPECT_EQ(range.options.shots[0].range, std::optional<Rect>(Rect{0, 5, 640, 6}));
  EXPECT_EQ(range.options.shots[0].outType, PictureFileType::kBmp);
  EXPECT_FALSE(range.options.shots[0].map);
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
    const CliParse p = ParseCommandLine(c.args);
    ASSERT_FALSE(p.error) << p.error->id;
    EXPECT_EQ(p.options.accessible, c.accessible) << c.args.size();
  }
}

namespace {

// What each shot of a capture holds, in a compact form: scope ("" whole, "c:PATH", "r:X,Y"),
// picture file and map file ("" none).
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
    if (shot.control) scope = u"c:" + *shot.control;
    if (shot.range) {
      const std::string at =
          std::to_string(shot.range->left) + "," + std::to_string(shot.range->top);
      scope = u"r:" + std::u16string(at.begin(), at.end());
    }
    texts.push_back({scope, shot.out, shot.map.value_or(u"")});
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
      {"steps anywhere apply to every shot",
       {u"--control", u"#1", u"--grey", u"--out", u"a.png", u"--mirror", u"--control", u"#2",
        u"--out", u"b.png"},
       {{u"c:#1", u"a.png", u""}, {u"c:#2", u"b.png", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> args = {u"capture", u"--window", u"w"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliParse p = ParseCommandLine(args);
    ASSERT_FALSE(p.error) << p.error->id;
    EXPECT_EQ(ShotTexts(p.options), c.shots);
  }
}

TEST(CommandLine, RefusalsNameTheirMessageAndArgument) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    CliMessage expected;
  };
  const Case cases[] = {
      {"unknown global option", {u"--verbose"}, {IDS_CLI_UNKNOWN_OPTION, u"--verbose"}},
      {"two files", {u"a.bmp", u"b.bmp"}, {IDS_CLI_EXTRA_ARGUMENT, u"b.bmp"}},
      {"version with more", {u"--version", u"x"}, {IDS_CLI_EXTRA_ARGUMENT, u"x"}},
      {"option of another command",
       {u"list", u"--window", u"x"},
       {IDS_CLI_UNKNOWN_OPTION, u"--window"}},
      {"json for capture", {u"capture", u"--json"}, {IDS_CLI_UNKNOWN_OPTION, u"--json"}},
      {"unknown option", {u"tree", u"--windw", u"x"}, {IDS_CLI_UNKNOWN_OPTION, u"--windw"}},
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
      {"a dangling map",
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--map", u"a.json", u"--map",
        u"b.json"},
       {IDS_CLI_SHOT_WITHOUT_OUT, u"--map", u"b.json"}},
      {"two maps for one of two pictures",
       {u"capture", u"--window", u"a", u"--map", u"a.json", u"--map", u"b.json", u"--out", u"a.bmp",
        u"--out", u"b.bmp"},
       {IDS_CLI_SHOT_WITHOUT_OUT, u"--map", u"a.json"}},
      {"two maps for the only picture",
       {u"capture", u"--window", u"a", u"--map", u"a.json", u"--map", u"b.json", u"--out",
        u"a.bmp"},
       {IDS_CLI_REPEATED_OPTION, u"--map"}},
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
    const CliParse p = ParseCommandLine(c.args);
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
    const CliParse p = ParseCommandLine(args);
    EXPECT_EQ(!p.error.has_value(), c.accepted);
    if (p.error) {
      EXPECT_EQ(*p.error, (CliMessage{IDS_CLI_BAD_VALUE, c.option, c.value}));
    }
  }
}

TEST(CommandLine, MessagesFillTheirPlaceholdersOnce) {
  EXPECT_EQ(FillMessage(u"no %1 in %2", u"x", u"y"), u"no x in y");
  EXPECT_EQ(FillMessage(u"%1 %1", u"%2", u"z"), u"%2 %2") << "arguments are not templates";
  EXPECT_EQ(FillMessage(u"100%% %3 %", u"a"), u"100% %3 %");
}
