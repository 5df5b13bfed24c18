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
  EXPECT_EQ(o.control, std::optional<std::u16string>(u"#3"));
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
  EXPECT_EQ(o.outType, PictureFileType::kPng);
  EXPECT_EQ(o.map, std::optional<std::u16string>(u"m.HTM"));
  EXPECT_EQ(o.mapType, MapFileType::kHtml);

  const CliParse range =
      Parse({u"capture", u"--window=desktop", u"--range", u"0,5,640,1", u"--out", u"a.bmp"});
  ASSERT_FALSE(range.error);
  EXPECT_EQ(range.options.range, std::optional<Rect>(Rect{0, 5, 640, 6}));
  EXPECT_EQ(range.options.outType, PictureFileType::kBmp);
  EXPECT_FALSE(range.options.map);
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
      {"out twice",
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--out=b.bmp"},
       {IDS_CLI_REPEATED_OPTION, u"--out"}},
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
       {u"capture", u"--window", u"a", u"--out", u"a.bmp", u"--control", u"#1", u"--range",
        u"0,0,1,1"},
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
