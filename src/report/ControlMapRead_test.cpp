/*
 * Checks ParseControlMapJson from both sides: a map written by ControlMapJson has to come back
 * field for field, and a damaged one has to be refused with the right fault and field. Sample
 * builds the map both tests start from. The first test reads its JSON as written and again after
 * VersionOne has cut it down; the second makes most of its bad texts by editing the good JSON
 * through Replaced. Those edits match the writer's exact spacing and field order, so a change in
 * that layout shows up here as replacements that find nothing.
 */
#include "report/ControlMapRead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The indices skip 2, so index and position part ways: the entry with index 4 stands at position
// 3. The window repeats the root's caption because the reader fills it from there. The captions
// carry what JSON must escape or encode with care: quotes, a backslash, a newline, a tab, and a
// character that takes two UTF-16 units. One rectangle starts at a negative x, which has to be
// accepted.
ControlMap Sample() {
  ControlMap map;
  map.width = 482;
  map.height = 422;
  map.window = u"ZEPHIC \"sample\"";
  map.entries = {
      {0,
       -1,
       0,
       u"",
       u"",
       CTLKIND_WINDOW,
       u"ZEPHIC \"sample\"",
       u"ZephicSampleWindow",
       {0, 0, 482, 422}},
      {1,
       0,
       1,
       u"\"&OK\":Button",
       u"id=1",
       CTLKIND_PUSHBUTTON,
       u"&OK",
       u"Button",
       {11, 11, 91, 36}},
      {3,
       0,
       1,
       u"\"\u65E5\u672C\\/</script>\":Static",
       u"",
       CTLKIND_STATIC,
       u"\u65E5\u672C\\/</script>\n\t\U0001F600",
       u"Static",
       {-5, 40, 100, 41}},
      {4, 3, 2, u"\"\":Edit", u"id=1/id=1001", CTLKIND_EDIT, u"", u"Edit", {0, 0, 1, 1}},
  };
  return map;
}

// With withIds false the entries read must have empty identifier paths, whatever the written ones
// hold.
void ExpectSameEntries(const ControlMap& read, const ControlMap& written, bool withIds) {
  EXPECT_EQ(read.width, written.width);
  EXPECT_EQ(read.height, written.height);
  EXPECT_EQ(read.window, written.window);
  // A fatal check: the loop below indexes both lists by the size of the one read, so differing
  // sizes must end the function here.
  ASSERT_EQ(read.entries.size(), written.entries.size());
  for (size_t i = 0; i < read.entries.size(); ++i) {
    SCOPED_TRACE(i);
    const ControlMapEntry& r = read.entries[i];
    const ControlMapEntry& w = written.entries[i];
    EXPECT_EQ(r.index, w.index);
    EXPECT_EQ(r.parent, w.parent);
    EXPECT_EQ(r.depth, w.depth);
    EXPECT_EQ(r.path, w.path);
    EXPECT_EQ(r.ids, withIds ? w.ids : u"");
    EXPECT_EQ(r.kind, w.kind);
    EXPECT_EQ(r.caption, w.caption);
    EXPECT_EQ(r.className, w.className);
    EXPECT_EQ(r.rect, w.rect);
  }
}

// `text` with the first `from` replaced by `to`; the replaced text must be there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Text that is not found fails the test but is still returned unedited, so a case cannot quietly
  // run on a good map.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A version 1 map: what the program wrote before controls had identifier paths.
std::string VersionOne(std::string text) {
  text = Replaced(text, "\"version\": 2", "\"version\": 1");
  // Each pass erases one identifier path, so searching again from the start comes to an end. The
  // cut stops at the comma before "kind": , "ids": "id=1", "kind" becomes , "kind". A field
  // written between the two would be lost as well.
  for (size_t at; (at = text.find(", \"ids\": ")) != std::string::npos;) {
    const size_t end = text.find(", \"kind\"", at);
    text.erase(at, end - at);
  }
  return text;
}

}  // namespace

TEST(ControlMapRead, WhatTheWriterWritesReadsBackInBothVersions) {
  const ControlMap map = Sample();
  const std::string json = ControlMapJson(map);
  ControlMapReadError error;
  const std::optional<ControlMap> read = ParseControlMapJson(json, &error);
  ASSERT_TRUE(read) << int(error.fault) << " " << error.field;
  EXPECT_EQ(error.fault, ControlMapFault::kNone);
  ExpectSameEntries(*read, map, true);

  const std::optional<ControlMap> old = ParseControlMapJson(VersionOne(json), &error);
  ASSERT_TRUE(old) << int(error.fault) << " " << error.field;
  ExpectSameEntries(*old, map, false);

  ControlMap empty;
  // An empty map has no root to take a caption from. This call also leaves out the error pointer.
  const std::optional<ControlMap> none = ParseControlMapJson(ControlMapJson(empty));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->entries.empty());

  // Going through every kind also shows that no two share a name, since a shared name could lead
  // back to only one of them.
  for (int32_t k = 0; k < kControlKindCount; ++k) {
    EXPECT_EQ(ControlKindFromName(ControlKindName(ControlKind(k))), ControlKind(k));
  }
  EXPECT_FALSE(ControlKindFromName("button"));
}

TEST(ControlMapRead, MalformedMapsAreRefusedWithTheirReason) {
  const std::string good = ControlMapJson(Sample());
  // Starting at "rect" keeps the replacement off the picture's own size, which has the same width
  // and height; the match is the root's rectangle.
  const std::string firstRect = "\"rect\": {\"x\": 0, \"y\": 0, \"width\": 482, \"height\": 422}";
  // Only kBadField cases name a field; for the other faults it must stay empty.
  struct Case {
    const char* name;
    std::string text;
    ControlMapFault fault;
    const char* field;
  };
  // Some numbers would look right if cut to fewer bits: version 18446744073709551617 is 2^64 + 1
  // and would wrap to 1, and width 4294967296 is 2^32 and would wrap to 0. In the right-edge case
  // x and width each fit, but 2147483000 + 1000 passes 2147483647. 1e400 is beyond a double and
  // counts as bad JSON, while 1e300 is a double that no 32-bit height can hold. Field paths count
  // array positions, so the control with index 4 is controls/3.
  const Case cases[] = {
      {"nothing", "", ControlMapFault::kNotJson, ""},
      {"cut short", good.substr(0, good.size() / 2), ControlMapFault::kNotJson, ""},
      {"trailing text", good + "x", ControlMapFault::kNotJson, ""},
      {"a comment", "// map\n" + good, ControlMapFault::kNotJson, ""},
      {"invalid UTF-8 in a caption", Replaced(good, "&OK\", \"class", "\xC3\x28\", \"class"),
       ControlMapFault::kNotJson, ""},
      {"an array", "[1, 2]", ControlMapFault::kNotAControlMap, ""},
      {"another format", Replaced(good, "zephic-control-map", "zephic-shot-list"),
       ControlMapFault::kNotAControlMap, ""},
      {"version 3", Replaced(good, "\"version\": 2", "\"version\": 3"), ControlMapFault::kVersion,
       ""},
      {"version 0", Replaced(good, "\"version\": 2", "\"version\": 0"), ControlMapFault::kVersion,
       ""},
      {"version as text", Replaced(good, "\"version\": 2", "\"version\": \"2\""),
       ControlMapFault::kVersion, ""},
      {"a version past 64 bits",
       Replaced(good, "\"version\": 2", "\"version\": 18446744073709551617"),
       ControlMapFault::kVersion, ""},
      {"no picture", Replaced(good, "\"picture\"", "\"picturex\""), ControlMapFault::kBadField,
       "picture"},
      {"a negative width",
       Replaced(good, "\"width\": 482, \"height\": 422},\n", "\"width\": -1, \"height\": 422},\n"),
       ControlMapFault::kBadField, "picture/width"},
      {"a width beyond 32 bits",
       Replaced(good, "\"picture\": {\"width\": 482", "\"picture\": {\"width\": 4294967296"),
       ControlMapFault::kBadField, "picture/width"},
      {"a fractional height", Replaced(good, "\"height\": 422},\n", "\"height\": 4.5},\n"),
       ControlMapFault::kBadField, "picture/height"},
      {"a number past a double", Replaced(good, "\"height\": 422},\n", "\"height\": 1e400},\n"),
       ControlMapFault::kNotJson, ""},
      {"a huge number", Replaced(good, "\"height\": 422},\n", "\"height\": 1e300},\n"),
       ControlMapFault::kBadField, "picture/height"},
      {"controls as an object", Replaced(good, "\"controls\": [", "\"controls\": {\"a\": ["),
       ControlMapFault::kNotJson, ""},
      {"controls missing", Replaced(good, "\"controls\"", "\"controlz\""),
       ControlMapFault::kBadField, "controls"},
      {"a control that is a number", Replaced(good, "\"controls\": [", "\"controls\": [7, "),
       ControlMapFault::kBadField, "controls/0"},
      {"a missing path", Replaced(good, "\"path\": \"\", ", ""), ControlMapFault::kBadField,
       "controls/0/path"},
      {"a missing identifier path in version 2", Replaced(good, "\"ids\": \"\", ", ""),
       ControlMapFault::kBadField, "controls/0/ids"},
      {"an identifier path that is a number", Replaced(good, "\"ids\": \"id=1\"", "\"ids\": 1"),
       ControlMapFault::kBadField, "controls/1/ids"},
      {"an unknown kind", Replaced(good, "\"push-button\"", "\"rocket\""),
       ControlMapFault::kBadField, "controls/1/kind"},
      {"a caption that is null", Replaced(good, "\"caption\": \"&OK\"", "\"caption\": null"),
       ControlMapFault::kBadField, "controls/1/caption"},
      {"no rectangle", Replaced(good, firstRect, "\"rectangle\": {}"), ControlMapFault::kBadField,
       "controls/0/rect"},
      {"a negative rectangle width",
       Replaced(good, firstRect, "\"rect\": {\"x\": 0, \"y\": 0, \"width\": -4, \"height\": 422}"),
       ControlMapFault::kBadField, "controls/0/rect/width"},
      {"a right edge past 32 bits",
       Replaced(good, firstRect,
                "\"rect\": {\"x\": 2147483000, \"y\": 0, \"width\": 1000, \"height\": 422}"),
       ControlMapFault::kBadField, "controls/0/rect/width"},
      {"a parent after its child",
       Replaced(good, "\"index\": 4, \"parent\": 3", "\"index\": 4, \"parent\": 4"),
       ControlMapFault::kBadField, "controls/3/parent"},
      {"indices that fall",
       Replaced(good, "\"index\": 3, \"parent\": 0", "\"index\": 1, \"parent\": 0"),
       ControlMapFault::kBadField, "controls/2/index"},
      {"a parent below -1", Replaced(good, "\"parent\": -1", "\"parent\": -2"),
       ControlMapFault::kBadField, "controls/0/parent"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
       ControlMapFault::kTooDeep, ""},
      {"deep nesting inside a field",
       Replaced(good, "\"controls\": [",
                "\"extra\": " + std::string(40, '[') + std::string(40, ']') + ", \"controls\": ["),
       ControlMapFault::kTooDeep, ""},
      {"too long", std::string(kMaxControlMapBytes + 1, ' '), ControlMapFault::kTooLarge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh error for each case, so no fault or field is left over from the one before.
    ControlMapReadError error;
    EXPECT_FALSE(ParseControlMapJson(c.text, &error));
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.field, c.field);
    // The refusal has to work as well with no error object to fill in.
    EXPECT_FALSE(ParseControlMapJson(c.text));
  }
  // Brackets inside strings are text, not nesting; unknown fields are left alone.
  const std::string bracketed =
      Replaced(good, "\"caption\": \"&OK\"", "\"caption\": \"" + std::string(100, '[') + "\\\"{\"");
  // The 100 brackets in the caption would pass the nesting limit of 32 if they were counted.
  const std::optional<ControlMap> read = ParseControlMapJson(
      Replaced(bracketed, "\"controls\": [", "\"note\": {\"a\": [1]}, \"controls\": ["));
  ASSERT_TRUE(read);
  // The escaped quote in the file comes back as a plain one, so the caption ends in a quote and a
  // brace.
  EXPECT_EQ(read->entries[1].caption, std::u16string(100, u'[') + u"\"{");
}
