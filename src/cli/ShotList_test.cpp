/*
 * Feeds complete shot lists, held as strings in memory, to ParseShotList and checks either the
 * filled-in ShotList or the refusal that comes back. Each test builds its own text and shares no
 * state with the others, so they can run in any order. Tests of good lists first assert that there
 * is no refusal and then read the parsed fields; tests of bad ones assert a refusal before reading
 * its message id, value, line and column. The id and the place are what is pinned down, not the
 * wording shown to a user.
 */
#include "cli/ShotList.h"

#include <gtest/gtest.h>

#include <string>

#include "resource.h"

// One list covers the fallback to "defaults", a shot's own value winning over it, and the fields
// that accept either a single value or an array. The text is laid out by hand: adding a line or
// changing the indent above the first shot breaks the line and column checks below.
TEST(ShotList, ReadsEveryFieldWithDefaultsAndComments) {
  const std::string text = R"({
  // the Options dialog of the program being documented
  "version": 1,
  "defaults": {"wait": 10, "margin": 0, "window": "title~Options"},
  "shots": [
    {"name": "options", "out": "img/options.png", "map": "img/options.json"},
    {"name": "options-ok", "window": "class=#32770", "control": "\"OK\":Button", "margin": 6,
     "out": "img/ok.png"},
    {"name": "buttons", "controls": ["\"OK\":Button", "\"Cancel\":Button"],
     "margin": [4, 3, 2, 1], "out": "img/buttons.BMP", "map": ["img/b.html", "img/b.json"]},
    {"name": "proxy", "range": [10, 40, 300, 120], "steps": ["bits 8", "rotate 90"],
     "ignore": ["\"\":Edit", [0, 0, 5, 5]], "wait": 0.25, "out": "img/proxy.png"}
  ]
})";
  const ShotListParse parsed = ParseShotList(text, false);
  // Streaming dereferences the refusal, which is sound because the message is evaluated on
  // failure, and failure here means that a refusal exists.
  ASSERT_FALSE(parsed.refusal) << parsed.refusal->message.id << " at " << parsed.refusal->line
                               << ":" << parsed.refusal->column;
  const std::vector<ListedShot>& shots = parsed.list.shots;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].name, u"options");
  EXPECT_EQ(shots[0].window, u"title~Options") << "from the defaults";
  // A shot that names no control and no range leaves both parts of its scope empty instead of
  // being refused.
  EXPECT_TRUE(shots[0].scope.controls.empty());
  EXPECT_FALSE(shots[0].scope.range);
  // Seconds in the file become milliseconds in the struct: the default wait of 10 gives 10000.
  EXPECT_EQ(shots[0].waitMilliseconds, 10000u);
  // A single string for "map" gives a list of one, and the map's type follows from the file
  // extension.
  EXPECT_EQ(shots[0].maps, (std::vector<CliMapFile>{{u"img/options.json", MapFileType::kJson}}));
  // Lines and columns count from 1. The shot's opening brace stands on the sixth line of the text
  // after four spaces, hence column 5.
  EXPECT_EQ(shots[0].line, 6u);
  EXPECT_EQ(shots[0].column, 5u);
  EXPECT_EQ(shots[1].window, u"class=#32770") << "the shot's own wins";
  EXPECT_EQ(shots[1].scope.controls, std::vector<std::u16string>{u"\"OK\":Button"});
  // A single number sets all four sides, and here it also replaces the default margin of 0.
  EXPECT_EQ(shots[1].scope.margin, (ShotMargins{6, 6, 6, 6}));
  EXPECT_EQ(shots[2].scope.controls.size(), 2u);
  // Four numbers keep the order in which they are written.
  EXPECT_EQ(shots[2].scope.margin, (ShotMargins{4, 3, 2, 1}));
  // The extension is matched without regard to case, as ".BMP" shows.
  EXPECT_EQ(shots[2].outType, PictureFileType::kBmp);
  EXPECT_EQ(shots[2].maps.size(), 2u);
  EXPECT_EQ(shots[2].maps[0].type, MapFileType::kHtml);
  // The file gives left, top, width and height, while Rect holds edges: 10 + 300 = 310 and 40 +
  // 120 = 160.
  EXPECT_EQ(shots[3].scope.range, (Rect{10, 40, 310, 160}));
  EXPECT_TRUE(shots[3].scope.rangeInCapture);
  using K = PictureStep::Kind;
  EXPECT_EQ(shots[3].steps, (std::vector<PictureStep>{{K::kBits, 8}, {K::kRotateClockwise}}));
  // An entry's JSON type decides which half of IgnoredArea is filled: a string sets the control
  // and leaves the range unset, an array sets the range and leaves the control empty.
  EXPECT_EQ(shots[3].ignore,
            (std::vector<IgnoredArea>{{u"\"\":Edit", std::nullopt}, {u"", Rect{0, 0, 5, 5}}}));
  // Fractions of a second are kept: 0.25 becomes 250, and the default of 10 is not used.
  EXPECT_EQ(shots[3].waitMilliseconds, 250u);
}

// Table of bad files, each with the message id, line and offending value it must produce. A new
// kind of refusal needs a row here.
TEST(ShotList, RefusalsNameTheMessageLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    int id;
    size_t line;
    std::u16string value;
  };
  // Each case is a complete file; the shot under test sits on line 2.
  const auto list = [](const std::string& shot) {
    return "{\"version\": 1, \"shots\": [\n" + shot + "\n]}";
  };
  // Paths are compared by the file they mean, not by spelling: "img/A.png" and "img\./a.PNG" clash
  // because slash direction, a "." folder and letter case make no difference, yet the refusal
  // quotes the path as written. Maps take part in the same check. The nesting case goes 5000 deep
  // against a limit of 32, and depth is reported although "x" is not a known field either. In the
  // UTF-8 case, C3 opens a two-byte sequence that 28 cannot continue.
  const Case cases[] = {
      {"not JSON", "{\"version\": 1,\n \"shots\": [}", IDS_LIST_SYNTAX, 2, u""},
      {"unknown field", list(R"({"name": "a", "window": "desktop", "out": "a.png", "colour": 1})"),
       IDS_LIST_UNKNOWN_FIELD, 2, u"colour"},
      {"wrong type", list(R"({"name": "a", "window": "desktop", "out": 5})"), IDS_LIST_NEEDS_TEXT,
       2, u"out"},
      {"missing out", list(R"({"name": "a", "window": "desktop"})"), IDS_LIST_MISSING_FIELD, 2,
       u"out"},
      {"missing window", list(R"({"name": "a", "out": "a.png"})"), IDS_LIST_MISSING_FIELD, 2,
       u"window"},
      {"bad selector", list(R"({"name": "a", "window": "pid=x", "out": "a.png"})"),
       IDS_LIST_BAD_SELECTOR, 2, u"pid=x"},
      {"bad step", list(R"({"name": "a", "window": "desktop", "steps": ["blur"], "out": "a.png"})"),
       IDS_LIST_BAD_STEP, 2, u"blur"},
      {"negative margin",
       list(R"({"name": "a", "window": "desktop", "margin": -1, "out": "a.png"})"),
       IDS_LIST_NEEDS_MARGIN, 2, u"margin"},
      {"huge number",
       list(R"({"name": "a", "window": "desktop", "margin": 1e300, "out": "a.png"})"),
       IDS_LIST_NEEDS_MARGIN, 2, u"margin"},
      {"range of three",
       list(R"({"name": "a", "window": "desktop", "range": [1, 2, 3], "out": "a.png"})"),
       IDS_LIST_NEEDS_RANGE, 2, u"range"},
      {"empty range",
       list(R"({"name": "a", "window": "desktop", "range": [1, 2, 0, 3], "out": "a.png"})"),
       IDS_LIST_NEEDS_RANGE, 2, u"2"},
      {"two scopes",
       list(
           R"({"name": "a", "window": "desktop", "control": "#1", "range": [0, 0, 1, 1], "out": "a.png"})"),
       IDS_LIST_SEVERAL_SCOPES, 2, u"a"},
      {"picture type", list(R"({"name": "a", "window": "desktop", "out": "a.jpg"})"),
       IDS_LIST_PICTURE_TYPE, 2, u"a.jpg"},
      {"map type", list(R"({"name": "a", "window": "desktop", "out": "a.png", "map": "a.xml"})"),
       IDS_LIST_MAP_TYPE, 2, u"a.xml"},
      {"climbing out", list(R"({"name": "a", "window": "desktop", "out": "../a.png"})"),
       IDS_LIST_OUTSIDE, 2, u"../a.png"},
      {"an absolute path", list(R"({"name": "a", "window": "desktop", "out": "C:\\a.png"})"),
       IDS_LIST_OUTSIDE, 2, u"C:\\a.png"},
      {"a rooted path", list(R"({"name": "a", "window": "desktop", "out": "/tmp/a.png"})"),
       IDS_LIST_OUTSIDE, 2, u"/tmp/a.png"},
      {"wait too long", list(R"({"name": "a", "window": "desktop", "wait": 4000, "out": "a.png"})"),
       IDS_LIST_NEEDS_SECONDS, 2, u"wait"},
      {"one name twice",
       list("{\"name\": \"a\", \"window\": \"desktop\", \"out\": \"a.png\"},\n"
            "{\"name\": \"a\", \"window\": \"desktop\", \"out\": \"b.png\"}"),
       IDS_LIST_SAME_NAME, 3, u"a"},
      {"one file twice, written differently",
       list("{\"name\": \"a\", \"window\": \"desktop\", \"out\": \"img/A.png\"},\n"
            "{\"name\": \"b\", \"window\": \"desktop\", \"out\": \"img\\\\./a.PNG\"}"),
       IDS_LIST_SAME_FILE, 3, u"img\\./a.PNG"},
      {"a map over a picture",
       list(
           "{\"name\": \"a\", \"window\": \"desktop\", \"out\": \"a.png\", \"map\": \"m.json\"},\n"
           "{\"name\": \"b\", \"window\": \"desktop\", \"out\": \"b.png\", \"map\": [\"m.JSON\"]}"),
       IDS_LIST_SAME_FILE, 3, u"m.JSON"},
      {"version", "{\"version\": 2,\n \"shots\": []}", IDS_LIST_VERSION, 1, u"1"},
      {"unknown default", "{\"version\": 1,\n \"defaults\": {\"out\": \"a.png\"}, \"shots\": []}",
       IDS_LIST_UNKNOWN_FIELD, 2, u"out"},
      {"shots not a list", "{\"version\": 1,\n \"shots\": {}}", IDS_LIST_NEEDS_SHOTS, 2, u"shots"},
      {"deep nesting",
       "{\"version\": 1, \"x\":\n" + std::string(5000, '[') + std::string(5000, ']') + "}",
       IDS_LIST_TOO_DEEP, 2, u""},
      {"invalid UTF-8", "{\"version\": 1, \"shots\": [\n{\"name\": \"\xC3\x28\"}]}",
       IDS_LIST_SYNTAX, 2, u""},
      {"an empty file", "", IDS_LIST_SYNTAX, 1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShotListParse parsed = ParseShotList(c.text, false);
    // Reading the refusal below needs one to exist. A failure here leaves the whole test, so the
    // remaining cases do not run.
    ASSERT_TRUE(parsed.refusal.has_value());
    EXPECT_EQ(parsed.refusal->message.id, c.id);
    EXPECT_EQ(parsed.refusal->line, c.line);
    // An empty value in the table means that the case does not check the value, not that the
    // parser must return an empty one.
    if (!c.value.empty()) {
      EXPECT_EQ(parsed.refusal->message.value, c.value);
    }
  }
}

// The shot has a misspelt "ouf" and therefore no "out" either. The unknown field must be the one
// reported, since it carries the suggestion that helps the writer.
TEST(ShotList, PlacesPointAtTheFieldAndSuggestTheNearestName) {
  const std::string text =
      "{\"version\": 1, \"shots\": [\n  {\"name\": \"a\", \"window\": \"desktop\",\n"
      "   \"ouf\": \"a.png\"}]}";
  const ShotListParse parsed = ParseShotList(text, false);
  ASSERT_TRUE(parsed.refusal);
  EXPECT_EQ(parsed.refusal->message.id, IDS_LIST_UNKNOWN_FIELD);
  EXPECT_EQ(parsed.refusal->message.suggestion, u"out");
  EXPECT_EQ(parsed.refusal->line, 3u);
  // Three spaces precede the name on its line, so column 4 is its opening quote.
  EXPECT_EQ(parsed.refusal->column, 4u) << "where the field's name begins";
}

// Each mark is named by its kind, whose value is the target: one control, a list of controls or a
// range. The other fields set its look.
TEST(ShotList, MarksTakeControlsOrARangeAndTheirLook) {
  const std::string text = R"({"version": 1, "shots": [{"name": "a", "window": "desktop",
    "annotate": [{"number": "\"OK\":Button", "corner": "bottom-right"},
                 {"frame": "\"Proxy\":Button", "color": "#d00000", "width": 3},
                 {"spotlight": ["\"OK\":Button", "\"Cancel\":Button"], "grey": true},
                 {"redact": [10, 20, 30, 40], "style": "fill"}],
    "numbers": {"start": 4}, "legend": "img/a.md", "out": "img/a.png"}]})";
  const ShotListParse parsed = ParseShotList(text, false);
  ASSERT_FALSE(parsed.refusal) << parsed.refusal->message.id;
  const ListedShot& shot = parsed.list.shots.at(0);
  ASSERT_EQ(shot.marks.size(), 4u);
  EXPECT_EQ(shot.marks[0].look.kind, MarkKind::kNumber);
  EXPECT_EQ(shot.marks[0].look.corner, BadgeCorner::kBottomRight);
  EXPECT_EQ(shot.marks[1].look.color, (MarkColor{0xD0, 0, 0}));
  EXPECT_EQ(shot.marks[1].controls, std::vector<std::u16string>{u"\"Proxy\":Button"});
  EXPECT_EQ(shot.marks[2].controls.size(), 2u);
  EXPECT_TRUE(shot.marks[2].look.grey);
  // Same conversion as for a shot's range: 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_EQ(shot.marks[3].range, (Rect{10, 20, 40, 60}));
  EXPECT_EQ(shot.marks[3].look.style, RedactStyle::kFill);
  EXPECT_EQ(shot.numberStart, 4);
  EXPECT_EQ(shot.legend, u"img/a.md");

  // In order: two kinds in one mark, no kind at all, a colour by name instead of hex digits, a
  // label of four letters, a width that is too large, and a field that a frame does not take.
  for (const char* mark :
       {R"({"frame": "#1", "number": "#2"})", R"({"color": "#D00000"})",
        R"({"frame": "#1", "color": "red"})", R"({"number": "#1", "label": "ABCD"})",
        R"({"frame": "#1", "width": 500})", R"({"frame": "#1", "blur": 2})"}) {
    SCOPED_TRACE(mark);
    // The rest of the shot is complete, so the mark is what causes the refusal. Keep it that way,
    // because the check below accepts a refusal for whatever reason.
    const std::string bad =
        std::string(
            R"({"version": 1, "shots": [{"name": "a", "window": "desktop", "annotate": [)") +
        mark + R"(], "out": "a.png"}]})";
    EXPECT_TRUE(ParseShotList(bad, false).refusal);
  }
}

// The program's absolute path is accepted although outside paths are not allowed here, so that
// rule does not cover programs to start. An empty "shots" list is valid too.
TEST(ShotList, ProgramsToStartKeepTheirArgumentsAsWritten) {
  const std::string text = R"({"version": 1,
    "start": [{"program": "C:\\Program Files\\App\\app.exe", "args": ["--lang", "en", ""],
               "window": "title~App", "close": true}],
    "shots": []})";
  const ShotListParse parsed = ParseShotList(text, false);
  ASSERT_FALSE(parsed.refusal) << parsed.refusal->message.id;
  ASSERT_EQ(parsed.list.start.size(), 1u);
  const StartedProgram& p = parsed.list.start[0];
  EXPECT_EQ(p.program, u"C:\\Program Files\\App\\app.exe");
  // The empty third argument must survive, as dropping it would change what the program receives.
  EXPECT_EQ(p.args, (std::vector<std::u16string>{u"--lang", u"en", u""}));
  EXPECT_EQ(p.window, u"title~App");
  EXPECT_TRUE(p.close);
  // In order: no program, no window, "args" as a string instead of a list, and an unknown field.
  for (
      const char* bad :
      {R"({"version": 1, "start": [{"window": "desktop"}], "shots": []})",
       R"({"version": 1, "start": [{"program": "a.exe"}], "shots": []})",
       R"({"version": 1, "start": [{"program": "a.exe", "window": "desktop", "args": "x"}], "shots": []})",
       R"({"version": 1, "start": [{"program": "a.exe", "window": "desktop", "shell": true}], "shots": []})"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(ParseShotList(bad, false).refusal);
  }
}

TEST(ShotList, PathsOutsideTheFolderNeedPermissionAndHugeFilesAreRefused) {
  const std::string outside =
      R"({"version": 1, "shots": [{"name": "a", "window": "desktop", "out": "../shared/a.png"}]})";
  // The same text is parsed twice with only the permission changed, which shows that the ".." path
  // alone causes the refusal.
  EXPECT_TRUE(ParseShotList(outside, false).refusal);
  EXPECT_FALSE(ParseShotList(outside, true).refusal);
  // One byte over the limit, 16777217 in all, to test the boundary itself. Blank text would be
  // refused for its syntax anyway, so the message id below is what proves that the size check came
  // first.
  const std::string huge(kMaxShotListBytes + 1, ' ');
  const ShotListParse parsed = ParseShotList(huge, false);
  ASSERT_TRUE(parsed.refusal);
  EXPECT_EQ(parsed.refusal->message.id, IDS_LIST_TOO_LARGE);
}
