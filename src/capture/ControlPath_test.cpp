#include "capture/ControlPath.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// A snapshot from (parent, text) pairs in preorder; the rectangles do not matter here.
ControlSnapshot MakeSnapshot(std::initializer_list<std::pair<int32_t, std::u16string>> items) {
  ControlSnapshot snapshot;
  uint32_t entry = 0;
  for (const auto& [parent, text] : items) {
    snapshot.items.push_back(ControlItem{parent, text, CTLKIND_WINDOW, entry++});
    snapshot.controlRects.push_back(Rect{0, 0, 10, 10});
  }
  return snapshot;
}

// Units outside ASCII become question marks, so different texts could compare equal; use it only
// where the expected text is plain ASCII.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
  return narrow;
}

}  // namespace

TEST(ControlPath, PathsJoinTextsAndRankEqualSiblings) {
  const ControlSnapshot s = MakeSnapshot({
      {-1, u"\"Main\":#32770"},
      {0, u"\"OK\":Button"},     // 1
      {0, u"\"\":Edit"},         // 2
      {0, u"\"Group\":Button"},  // 3
      {3, u"\"A\":Button"},      // 4
      {3, u"\"A\":Button"},      // 5
      {0, u"\"\":Edit"},         // 6
  });
  const std::vector<std::u16string> paths = ControlPaths(s);
  // Ranks count equal texts under one parent, adjacent or not: items 2 and 6 are the first and
  // second Edit below the root. A text without an equal sibling gets no rank.
  const std::vector<std::string> expected = {"",
                                             "\"OK\":Button",
                                             "\"\":Edit[1]",
                                             "\"Group\":Button",
                                             "\"Group\":Button/\"A\":Button[1]",
                                             "\"Group\":Button/\"A\":Button[2]",
                                             "\"\":Edit[2]"};
  ASSERT_EQ(paths.size(), expected.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Narrow(paths[i]), expected[i]);
    EXPECT_EQ(ResolveControlPath(s, paths[i]), std::vector<uint32_t>{uint32_t(i)});
  }
  EXPECT_EQ(ControlDepths(s), (std::vector<uint32_t>{0, 1, 1, 1, 2, 2, 1}));
}

TEST(ControlPath, ResolvingReportsNoneOrSeveral) {
  const ControlSnapshot s = MakeSnapshot({
      {-1, u"\"Main\":#32770"},
      {0, u"\"\":Edit"},
      {0, u"\"\":Edit"},
      {0, u"\"OK\":Button"},
  });
  struct Case {
    const char* name;
    std::u16string path;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"root", u"", {0}},
      {"index", u"#3", {3}},
      {"index of the root", u"#0", {0}},
      {"index past the end", u"#4", {}},
      {"index with junk", u"#1x", {}},
      {"bare hash", u"#", {}},
      {"shared text without rank", u"\"\":Edit", {1, 2}},
      {"rank", u"\"\":Edit[2]", {2}},
      {"rank past the siblings", u"\"\":Edit[3]", {}},
      {"rank of a unique text", u"\"OK\":Button[1]", {3}},
      {"wrong rank of a unique text", u"\"OK\":Button[2]", {}},
      {"unknown", u"\"Cancel\":Button", {}},
      {"trailing slash", u"\"OK\":Button/", {}},
      {"leading slash", u"/\"OK\":Button", {}},
      {"prefix of a text", u"\"OK\":Butt", {}},
      {"class case differs", u"\"OK\":button", {3}},
      {"class case differs, with rank", u"\"\":EDIT[2]", {2}},
      {"caption case matters", u"\"ok\":Button", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveControlPath(s, c.path), c.expected);
  }
}

TEST(ControlPath, IdentifierPathsNameControlsInEveryLanguage) {
  // (parent, text, identifier) in preorder.
  ControlSnapshot s;
  const std::tuple<int32_t, std::u16string, int32_t> items[] = {
      {-1, u"\"Options\":#32770", 0},  {0, u"\"&OK\":Button", 1},  // 1
      {0, u"\"Proxy\":Button", 1001},                              // 2
      {2, u"\"\":Edit", 1002},                                     // 3
      {0, u"\"Name:\":Static", -1},                                // 4: a label without identifier
      {4, u"\"inner\":Static", 5},                                 // 5: below a window without one
      {0, u"\"Twin\":Button", 9},                                  // 6
      {0, u"\"Twin\":Button", 9},                                  // 7: shares 6's identifier
      {0, u"\"Save &As\":Button", 10},                             // 8
      {0, u"\"Save As\":Button", 11},                              // 9
      {0, u"\"&&Fish\":Button", 12},                               // 10
  };
  uint32_t entry = 0;
  for (const auto& [parent, text, id] : items) {
    s.items.push_back(ControlItem{parent, text, CTLKIND_PUSHBUTTON, entry++, id});
    s.controlRects.push_back(Rect{0, 0, 10, 10});
  }
  const std::vector<std::u16string> ids = ControlIdPaths(s);
  const std::vector<std::u16string> expected = {u"",      u"id=1",  u"id=1001", u"id=1001/id=1002",
                                                u"",      u"",      u"",        u"",
                                                u"id=10", u"id=11", u"id=12"};
  EXPECT_EQ(ids, expected);
  struct Case {
    const char* name;
    std::u16string path;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"an identifier", u"id=1", {1}},
      {"identifiers of ancestors and itself", u"id=1001/id=1002", {3}},
      {"an identifier without its parent's", u"id=1002", {}},
      {"an identifier two controls share", u"id=9", {}},
      {"a caption without its access key", u"\"OK\":Button", {1}},
      {"a caption with its access key", u"\"&OK\":Button", {1}},
      {"without the marker two captions read alike", u"\"Save As\":Button", {8, 9}},
      {"the marker tells them apart", u"\"Save &As\":Button", {8}},
      {"a doubled ampersand reads as one", u"\"&Fish\":Button", {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveControlPath(s, c.path), c.expected);
  }
}

TEST(ControlPath, CaptionsWithSlashesQuotesAndBracketsStillRoundTrip) {
  // Captions built so that one item's path reads as another's: "a":X/"b":Y as one caption.
  const ControlSnapshot s = MakeSnapshot({
      {-1, u"\"Root\":Window"},
      {0, u"\"a\":X"},                // 1
      {1, u"\"b\":Y"},                // 2
      {0, u"\"a\":X/\"b\":Y"},        // 3: caption a":X/"b, class Y
      {0, u"\"In/Out [2]\":Static"},  // 4
      {0, u"\"x\":Button[2]"},        // 5: a class that ends like a rank
  });
  const std::vector<std::u16string> paths = ControlPaths(s);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ResolveControlPath(s, paths[i]), std::vector<uint32_t>{uint32_t(i)});
  }
  // Item 2 joins its parent's text, a slash and its own text into exactly the text of item 3.
  // Neither can keep that path, so both fall back to their index.
  EXPECT_EQ(Narrow(paths[2]), "#2") << "its natural path also names item 3";
  EXPECT_EQ(Narrow(paths[3]), "#3");
  EXPECT_EQ(Narrow(paths[4]), "\"In/Out [2]\":Static");
  EXPECT_EQ(ResolveControlPath(s, u"\"a\":X/\"b\":Y"), (std::vector<uint32_t>{2, 3}));
}

TEST(ControlPath, DeepAndWideTreesResolveQuickly) {
  // Each level has many siblings whose texts are prefixes of one another: without the
  // visited set the search would branch at every level.
  ControlSnapshot s = MakeSnapshot({{-1, u"\"\":Root"}});
  int32_t parent = 0;
  for (int level = 0; level < 200; ++level) {
    int32_t last = parent;
    for (int k = 0; k < 5; ++k) {
      const uint32_t entry = uint32_t(s.items.size());
      s.items.push_back(ControlItem{parent, u"\"\":C", CTLKIND_STATIC, entry});
      s.controlRects.push_back(Rect{0, 0, 1, 1});
      last = int32_t(entry);
    }
    // The next level hangs under the fifth sibling, which keeps the items in preorder. The tree
    // ends with 1 + 200 * 5 = 1001 items, and the last path has 200 segments, each with rank 5.
    parent = last;
  }
  const std::vector<std::u16string> paths = ControlPaths(s);
  EXPECT_EQ(ResolveControlPath(s, paths.back()),
            std::vector<uint32_t>{uint32_t(s.items.size() - 1)});
}
