/*
 * Checks ReportJson, ReportHtml, WriteReport and ReportPictureName against one fixed run. Sample
 * builds six shots covering the four statuses, and Labels supplies bracketed words that can be
 * searched for in the page. The JSON test reads the report back with a parser, while the HTML test
 * searches the page as text. Both then compare the pictures a report refers to with the files
 * WriteReport returns, so that no picture is missing and none is left over. The expected values
 * are tied to the positions of the shots in Sample, so adding or reordering shots there means
 * updating the tests.
 */
#include "report/ReportWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "text/MarkupText.h"

namespace {

using Json = nlohmann::json;

// Labels that show where each one lands.
ReportLabels Labels() {
  // The brackets keep a label from matching ordinary markup or a shot's own text. Placeholders
  // stay inside them, so a search for the filled label checks both the wording and the order of
  // the values.
  ReportLabels l;
  l.title = u"[title]";
  l.summary = u"[%1 shots: %2 unchanged, %3 changed, %4 new, %5 failed]";
  l.statusNew = u"[new]";
  l.statusChanged = u"[changed]";
  l.statusUnchanged = u"[unchanged]";
  l.statusFailed = u"[failed: %1]";
  l.textOnly = u"[text only]";
  l.pixelsOnly = u"[pixels only]";
  l.before = u"[before]";
  l.after = u"[after]";
  l.difference = u"[difference]";
  l.size = u"[size %1]";
  l.sizeChanged = u"[size %1 to %2]";
  l.changedPixels = u"[%1 changed pixels]";
  l.areaInControl = u"[%1: %2 in %3]";
  l.areaNoControl = u"[%1: %2]";
  l.controls = u"[controls]";
  l.change = u"[change]";
  l.control = u"[control]";
  l.added = u"[added]";
  l.removed = u"[removed]";
  l.moved = u"[moved %1 %2]";
  l.resized = u"[resized]";
  l.captionChanged = u"[caption]";
  l.kindChanged = u"[kind]";
  l.oldMapUnreadable = u"[old map unreadable]";
  l.newMapUnreadable = u"[new map unreadable]";
  l.oldPictureUnreadable = u"[old picture unreadable]";
  l.unchangedHeading = u"[unchanged shots]";
  return l;
}

// Goes in as a shot name and as a caption. It holds a quote that would end an attribute, tags that
// would open or close elements, an ampersand sequence that already looks escaped, and a character
// outside ASCII to exercise the conversion to UTF-8.
const std::u16string kHostile = u"a\"b</script><img src=x onerror=alert(1)>&amp;\u65E5";

// The shots are, in run order: unchanged, changed, failed, new, changed, unchanged. This differs
// on purpose from the order the page uses, so the HTML test can tell sorting from plain copying.
RunReport Sample() {
  RunReport run;
  run.title = u"docs/shots.json";
  ShotReport unchanged;
  unchanged.name = u"toolbar";
  unchanged.status = ShotStatus::kUnchanged;
  unchanged.files = {u"img/toolbar.png"};
  run.shots.push_back(unchanged);

  // The fullest shot: a size change, two changed areas, two control changes and all three
  // pictures. Most of the detailed expectations read this one, at index 1.
  ShotReport changed;
  changed.name = kHostile;
  changed.status = ShotStatus::kChanged;
  changed.files = {u"img/options.png", u"img/options.json"};
  changed.nature = ChangeNature::kControls;
  changed.maps = MapComparison::kCompared;
  PictureDiff d;
  d.oldWidth = 300;
  d.oldHeight = 200;
  d.newWidth = 320;
  d.newHeight = 200;
  d.changedPixels = 1234;
  // Rectangles are left, top, right, bottom, so the first area is 20 by 20 and the second 10 by
  // 10. Their counts, 1000 and 234, add up to changedPixels. The second belongs to no control,
  // which is what -1 and the empty path say.
  d.areas = {{{10, 20, 30, 40}, 1000, 1, u"\"OK\":Button", u"id=1"},
             {{200, 150, 210, 160}, 234, -1, u"", u""}};
  changed.pixels = d;
  ControlChange moved;
  // Two flags on one change, so the writers have to list both.
  moved.what = kControlMoved | kControlCaptionChanged;
  moved.oldEntry = 1;
  moved.newEntry = 1;
  moved.oldPath = u"\"OK\":Button";
  moved.newPath = u"\"Okay\":Button";
  moved.ids = u"id=1";
  moved.oldCaption = u"OK";
  moved.newCaption = kHostile;
  moved.oldKind = moved.newKind = CTLKIND_PUSHBUTTON;
  moved.oldClass = moved.newClass = u"Button";
  // Both rectangles are 80 by 25, so this is a move without a resize: 13 - 10 = 3 across and 8 -
  // 10 = -2 down.
  moved.oldRect = {10, 10, 90, 35};
  moved.newRect = {13, 8, 93, 33};
  ControlChange removed;
  removed.what = kControlRemoved;
  removed.oldEntry = 2;
  removed.oldPath = u"\"Cancel\":Button";
  removed.oldKind = CTLKIND_PUSHBUTTON;
  changed.controls = {moved, removed};
  // The short byte lists are not real pictures. They differ from each other so that a mix-up of
  // before, after and diff shows, and the BMP among PNGs shows whether the extension follows the
  // type.
  changed.before = {{1, 2, 3}, PictureFileType::kBmp};
  changed.after = {{4, 5, 6}, PictureFileType::kPng};
  changed.diff = {{7, 8, 9}, PictureFileType::kPng};
  run.shots.push_back(changed);

  ShotReport failed;
  failed.name = u"proxy";
  failed.status = ShotStatus::kFailed;
  failed.reason = u"No window matches: <title~Proxy>";
  failed.files = {u"img/proxy.png"};
  run.shots.push_back(failed);

  ShotReport added;
  added.name = u"about";
  added.status = ShotStatus::kNew;
  added.files = {u"img/about.png"};
  added.after = {{10, 11}, PictureFileType::kPng};
  run.shots.push_back(added);

  // A changed shot without a pixel comparison or a diff picture, and with an old map that could
  // not be read. Its two pictures must still be reported.
  ShotReport caption;
  caption.name = u"caption";
  caption.status = ShotStatus::kChanged;
  caption.nature = ChangeNature::kTextOnly;
  caption.maps = MapComparison::kOldUnreadable;
  caption.mapError = {ControlMapFault::kBadField, "controls/3/rect"};
  caption.after = {{12}, PictureFileType::kPng};
  caption.before = {{13}, PictureFileType::kPng};
  run.shots.push_back(caption);

  // Only the name is replaced, so this shot keeps img/toolbar.png as its file. The HTML test
  // expects that path beside "status bar".
  unchanged.name = u"status bar";
  run.shots.push_back(unchanged);
  return run;
}

std::string Utf8(const std::u16string& text) {
  return Utf8FromUtf16(text);
}

// Escapes with AppendHtmlText, so expectations built here follow that function's rules and do not
// check the rules themselves.
std::string Html(const std::u16string& text) {
  std::string out;
  AppendHtmlText(out, text);
  return out;
}

}  // namespace

TEST(ReportWriter, TheJsonReportHoldsEveryShotForScripts) {
  const RunReport run = Sample();
  // The parser throws on malformed JSON, so this line also fails the test if the report is not
  // well formed. Comparing parsed values leaves spacing and key order free.
  const Json report = Json::parse(ReportJson(run));
  EXPECT_EQ(report["format"], "zephic-change-report");
  EXPECT_EQ(report["version"], kReportFormatVersion);
  EXPECT_EQ(report["title"], "docs/shots.json");
  EXPECT_EQ(report["summary"],
            Json::parse(R"({"shots": 6, "unchanged": 2, "changed": 2, "new": 1, "failed": 1})"));
  ASSERT_EQ(report["shots"].size(), run.shots.size());
  // The JSON keeps the run's order, so entry i describes shot i.
  const char* statuses[] = {"unchanged", "changed", "failed", "new", "changed", "unchanged"};
  for (size_t i = 0; i < run.shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(report["shots"][i]["name"], Utf8(run.shots[i].name));
    EXPECT_EQ(report["shots"][i]["status"], statuses[i]);
  }
  const Json& changed = report["shots"][1];
  EXPECT_EQ(changed["files"], Json::parse(R"(["img/options.png", "img/options.json"])"));
  EXPECT_EQ(changed["nature"], "controls");
  // Widths and heights differ in only one number, 300 against 320, which is enough for sizeChanged
  // to be true.
  EXPECT_EQ(changed["pixels"]["before"], Json::parse(R"({"width": 300, "height": 200})"));
  EXPECT_EQ(changed["pixels"]["after"], Json::parse(R"({"width": 320, "height": 200})"));
  EXPECT_EQ(changed["pixels"]["sizeChanged"], true);
  EXPECT_EQ(changed["pixels"]["changedPixels"], 1234);
  ASSERT_EQ(changed["pixels"]["areas"].size(), 2u);
  // The format gives position and size instead of the right and bottom edges: 30 - 10 = 20 and 40
  // - 20 = 20.
  EXPECT_EQ(changed["pixels"]["areas"][0]["rect"],
            Json::parse(R"({"x": 10, "y": 20, "width": 20, "height": 20})"));
  EXPECT_EQ(changed["pixels"]["areas"][0]["control"], "\"OK\":Button");
  EXPECT_EQ(changed["pixels"]["areas"][0]["ids"], "id=1");
  // An area outside every control has an explicit null. The key has to be there, because the const
  // operator[] of the JSON library must not be used with a missing key.
  EXPECT_TRUE(changed["pixels"]["areas"][1]["control"].is_null());
  ASSERT_EQ(changed["controls"].size(), 2u);
  const Json& moved = changed["controls"][0];
  EXPECT_EQ(moved["change"], Json::parse(R"(["moved", "caption"])"));
  // A control in both maps goes by its new path; the removed one below has only its old path to go
  // by.
  EXPECT_EQ(moved["path"], "\"Okay\":Button");
  EXPECT_EQ(moved["moved"], Json::parse(R"({"x": 3, "y": -2})"));
  EXPECT_EQ(moved["before"]["caption"], "OK");
  EXPECT_EQ(moved["after"]["caption"], Utf8(kHostile));
  EXPECT_EQ(moved["after"]["rect"], Json::parse(R"({"x": 13, "y": 8, "width": 80, "height": 25})"));
  const Json& removed = changed["controls"][1];
  EXPECT_EQ(removed["change"], Json::parse(R"(["removed"])"));
  EXPECT_EQ(removed["path"], "\"Cancel\":Button");
  EXPECT_TRUE(removed["after"].is_null());
  // Unlike "after", which is null for a removed control, "moved" is left out altogether, hence the
  // check with contains.
  EXPECT_FALSE(removed.contains("moved"));

  EXPECT_EQ(report["shots"][2]["reason"], "No window matches: <title~Proxy>");
  // A failed shot has no "pictures" key, while a new shot has one with a single entry, its after
  // picture.
  EXPECT_FALSE(report["shots"][2].contains("pictures"));
  EXPECT_EQ(report["shots"][3]["pictures"].size(), 1u);
  EXPECT_EQ(report["shots"][4]["nature"], "text only");
  EXPECT_EQ(report["shots"][4]["maps"], "old-unreadable");
  EXPECT_EQ(report["shots"][4]["mapProblem"],
            Json::parse(R"({"fault": "bad-field", "field": "controls/3/rect"})"));
  EXPECT_TRUE(report["shots"][4]["pixels"].is_null());

  // Every picture the report names is among the files written, with its bytes.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const ReportFile& f : WriteReport(run, Labels())) {
    // emplace reports false for a name already in the map, so two files that would overwrite each
    // other in the folder fail here.
    EXPECT_TRUE(files.emplace(Utf8(f.name), f.bytes).second) << Utf8(f.name);
  }
  EXPECT_EQ(files.count("report.json"), 1u);
  EXPECT_EQ(files.count("report.html"), 1u);
  size_t named = 0;
  for (const Json& shot : report["shots"]) {
    if (!shot.contains("pictures")) continue;
    for (const auto& [which, name] : shot["pictures"].items()) {
      ASSERT_EQ(files.count(name), 1u) << name;
      ++named;
    }
  }
  // The 2 stands for report.json and report.html. Sample has 3 + 1 + 2 = 6 pictures, so 8 files
  // are expected, and an unreferenced picture would break the equality.
  EXPECT_EQ(named + 2, files.size());
  EXPECT_EQ(files.at(changed["pictures"]["before"]), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(files.at(changed["pictures"]["diff"]), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_NE(std::string(changed["pictures"]["before"]).find(".bmp"), std::string::npos);
}

TEST(ReportWriter, TheHtmlReportPutsFailuresAndChangesFirstAndEscapesEveryText) {
  const RunReport run = Sample();
  const std::string html = ReportHtml(run, Labels());
  // Outside texts never open an element.
  EXPECT_EQ(html.find("</script>"), std::string::npos);
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  EXPECT_EQ(html.find("<title~"), std::string::npos);
  // The absence checks above would also pass if the text were dropped, so its escaped form has to
  // be present too.
  EXPECT_NE(html.find(Html(kHostile)), std::string::npos);
  EXPECT_NE(html.find(Html(u"[failed: No window matches: <title~Proxy>]")), std::string::npos);

  // Failures, then changes, then new shots; the unchanged last, one line each.
  const size_t failed = html.find("id=\"shot-3\"");
  const size_t changed = html.find("id=\"shot-2\"");
  const size_t caption = html.find("id=\"shot-5\"");
  const size_t added = html.find("id=\"shot-4\"");
  const size_t unchanged = html.find("[unchanged shots]");
  // npos is the largest size_t. Once this heading is known to be found, a shot id missing from the
  // page makes one of the comparisons below fail as well.
  ASSERT_NE(unchanged, std::string::npos);
  EXPECT_LT(failed, changed);
  EXPECT_LT(changed, caption);
  EXPECT_LT(caption, added);
  EXPECT_LT(added, unchanged);
  // Ids count from 1 in run order, not in page order: the shot at index 0 is shot-1 even though it
  // is listed near the end.
  EXPECT_NE(html.find("<li id=\"shot-1\">toolbar <code>img/toolbar.png</code></li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li id=\"shot-6\">status bar <code>img/toolbar.png</code></li>"),
            std::string::npos);

  // These cover filled labels: sizes as width × height, areas as x, y and size, moves with an
  // explicit sign, several changes joined by a comma, and quotes in a control path escaped.
  for (const char* text :
       {"[title]", "[6 shots: 2 unchanged, 2 changed, 1 new, 1 failed]", "[text only]",
        "[size 300 \u00D7 200 to 320 \u00D7 200]", "[1234 changed pixels]",
        "[10, 20, 20 \u00D7 20: 1000 in &quot;OK&quot;:Button]", "[200, 150, 10 \u00D7 10: 234]",
        "[moved +3 -2], [caption]", "[removed]", "[old map unreadable]", "[controls]",
        "<figcaption>[before]</figcaption>", "<figcaption>[difference]</figcaption>"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
  // The old and the new picture side by side at their own sizes, the diff at the common area.
  EXPECT_NE(html.find("width=\"300\" height=\"200\" alt=\"[before]\""), std::string::npos);
  EXPECT_NE(html.find("width=\"320\" height=\"200\" alt=\"[after]\""), std::string::npos);
  // The smaller of each dimension: 300 of 300 and 320, and 200 of both.
  EXPECT_NE(html.find("width=\"300\" height=\"200\" alt=\"[difference]\""), std::string::npos);
  // No shot in Sample has the pixels-only nature, so its label must not appear.
  EXPECT_EQ(html.find("[pixels only]"), std::string::npos);

  // Every picture shown is a file of the report.
  std::set<std::string> files;
  for (const ReportFile& f : WriteReport(run, Labels())) files.insert(Utf8(f.name));
  size_t shown = 0;
  for (size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at)) {
    // Steps over the five characters of the match. The name starts there, and the next search
    // begins past this match, without which the loop would never end.
    at += 5;
    const std::string name = html.substr(at, html.find('"', at) - at);
    EXPECT_EQ(files.count(name), 1u) << name;
    ++shown;
  }
  // Counted the same way as in the JSON test: six pictures shown plus the two report files.
  EXPECT_EQ(shown + 2, files.size());
  // The control table: one row per change below the heading row.
  size_t rows = 0;
  for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1))
    ++rows;
  // Only the shot at index 1 has control changes, so there is one table, with 1 + 2 = 3 rows.
  EXPECT_EQ(rows, 1 + run.shots[1].controls.size());
}

// The shot number in front keeps names distinct even when two shots reduce to the same text.
TEST(ReportWriter, PictureNamesAreSafeAndDistinct) {
  struct Case {
    size_t shot;
    std::u16string name;
    const char16_t* which;
    PictureFileType type;
    std::u16string expected;
  };
  // The number is the index plus one, padded to three digits but not cut, so 999 gives 1000. Each
  // character outside the allowed set becomes one underscore, which leaves no separator or dot
  // from the name in the path. An empty name leaves no doubled hyphen, and a long one is cut to 40
  // characters.
  const Case cases[] = {
      {0, u"options", u"before", PictureFileType::kPng, u"pictures/001-options-before.png"},
      {11, u"ok-button_2", u"after", PictureFileType::kBmp, u"pictures/012-ok-button_2-after.bmp"},
      {2, u"../..\\C:/x y", u"diff", PictureFileType::kPng, u"pictures/003-______C__x_y-diff.png"},
      {3, u"\u65E5\u672C", u"diff", PictureFileType::kPng, u"pictures/004-__-diff.png"},
      {4, u"", u"after", PictureFileType::kPng, u"pictures/005-after.png"},
      {999, std::u16string(60, u'a'), u"after", PictureFileType::kPng,
       u"pictures/1000-" + std::u16string(40, u'a') + u"-after.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportPictureName(c.shot, c.name, c.which, c.type), c.expected);
  }
}
