/*
 * Checks how controls of two maps are paired and which changes are reported for the pairs. Both
 * maps start as the same small dialog, a case edits one or both, and the reported changes are
 * compared in order with the expected ones. Whether an entry keeps its identifiers, path or place
 * decides which matching pass finds it. The last tests cover the pairing alone and the one-word
 * summary.
 */
#include "report/ControlMapDiff.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An options dialog: OK and Cancel with identifiers, a group with an edit and a label without.
ControlMap Options() {
  // Entries stand in preorder, as matching needs. OK, Cancel and the Proxy group all have class
  // Button, so under the dialog they hold places 0, 1 and 2 of that class.
  ControlMap map;
  map.width = 300;
  map.height = 200;
  map.entries = {
      {0, -1, 0, u"", u"", CTLKIND_DIALOG, u"Options", u"#32770", {0, 0, 300, 200}},
      {1, 0, 1, u"\"OK\":Button", u"id=1", CTLKIND_PUSHBUTTON, u"OK", u"Button", {10, 10, 90, 35}},
      {2,
       0,
       1,
       u"\"Cancel\":Button",
       u"id=2",
       CTLKIND_PUSHBUTTON,
       u"Cancel",
       u"Button",
       {100, 10, 180, 35}},
      {3,
       0,
       1,
       u"\"Proxy\":Button",
       u"id=3",
       CTLKIND_GROUPBOX,
       u"Proxy",
       u"Button",
       {10, 50, 290, 190}},
      {4, 3, 2, u"\"Proxy\":Button/\"\":Edit", u"", CTLKIND_EDIT, u"", u"Edit", {20, 70, 200, 90}},
      {5,
       3,
       2,
       u"\"Proxy\":Button/\"Port\":Static",
       u"",
       CTLKIND_STATIC,
       u"Port",
       u"Static",
       {20, 100, 80, 120}},
  };
  return map;
}

// Looks up by index, not by position, since the two differ once an entry is erased. A missing
// index records a failure and yields the first entry, so the map must not be empty.
ControlMapEntry& At(ControlMap& map, uint32_t index) {
  for (ControlMapEntry& e : map.entries) {
    if (e.index == index) return e;
  }
  ADD_FAILURE() << "no entry " << index;
  return map.entries.front();
}

// The other entries keep their index and parent values; children of an erased entry then count as
// having a parent outside the map.
void Erase(ControlMap& map, uint32_t index) {
  std::erase_if(map.entries, [index](const ControlMapEntry& e) { return e.index == index; });
}

struct Expected {
  uint32_t what;
  std::u16string path;
  int64_t dx = 0, dy = 0;
  friend bool operator==(const Expected&, const Expected&) = default;
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "{" << e.what << ", " << std::string(e.path.begin(), e.path.end()) << ", " << e.dx
             << ", " << e.dy << "}";
}

}  // namespace

TEST(ControlMapDiff, ChangesBetweenOldAndNewMaps) {
  struct Case {
    const char* name;
    std::function<void(ControlMap& before, ControlMap& after)> edit;
    std::vector<Expected> changes;
  };
  const std::u16string ok = u"\"OK\":Button";
  const std::u16string cancel = u"\"Cancel\":Button";
  const Case cases[] = {
      {"nothing", [](ControlMap&, ControlMap&) {}, {}},
      {"a moved button",
       [](ControlMap&, ControlMap& a) {
         // From {10, 10, 90, 35} the corner moves by (5, -2) while the size stays 80 x 25, so no
         // resize is reported.
         At(a, 1).rect = {15, 8, 95, 33};
       },
       {{kControlMoved, ok, 5, -2}}},
      {"a resized button",
       [](ControlMap&, ControlMap& a) {
         At(a, 2).rect = {100, 10, 200, 40};
       },
       {{kControlResized, cancel}}},
      {"moved and resized at once",
       [](ControlMap&, ControlMap& a) {
         At(a, 2).rect = {90, 20, 200, 40};
       },
       {{kControlMoved | kControlResized, cancel, -10, 10}}},
      {"a new caption, matched by the identifier path",
       [](ControlMap&, ControlMap& a) {
         // id=1 occurs once in each map, so the pair is made before paths are looked at.
         At(a, 1).caption = u"Okay";
         At(a, 1).path = u"\"Okay\":Button";
       },
       {{kControlCaptionChanged, u"\"Okay\":Button"}}},
      {"a new caption without identifiers, matched by place",
       [](ControlMap&, ControlMap& a) {
         // The label has no identifiers and its old path is gone. Its group is paired by id=3, and
         // it is still the first Static in it, so the place finds it.
         At(a, 5).caption = u"Port number";
         At(a, 5).path = u"\"Proxy\":Button/\"Port number\":Static";
       },
       {{kControlCaptionChanged, u"\"Proxy\":Button/\"Port number\":Static"}}},
      {"a group's new caption changes its children's paths, not the children",
       [](ControlMap&, ControlMap& a) {
         // The edit and the label lose their old paths with the group's caption, but their places
         // under the paired group hold. Paths are not compared for changes, so only the group is
         // reported.
         At(a, 3).caption = u"Proxy server";
         At(a, 3).path = u"\"Proxy server\":Button";
         At(a, 4).path = u"\"Proxy server\":Button/\"\":Edit";
         At(a, 5).path = u"\"Proxy server\":Button/\"Port\":Static";
       },
       {{kControlCaptionChanged, u"\"Proxy server\":Button"}}},
      {"new identifiers and a new caption, matched by place",
       [](ControlMap&, ControlMap& a) {
         // Neither id=9 nor the new path is in the old map. The dialog itself is paired by its
         // unchanged path, which makes OK the first Button under a paired parent.
         At(a, 1).ids = u"id=9";
         At(a, 1).caption = u"Okay";
         At(a, 1).path = u"\"Okay\":Button";
       },
       {{kControlCaptionChanged, u"\"Okay\":Button"}}},
      {"an added button",
       [](ControlMap&, ControlMap& a) {
         // As the fourth Button under the dialog it asks for place 3, which the old map does not
         // have.
         a.entries.push_back({6,
                              0,
                              1,
                              u"\"Help\":Button",
                              u"id=9",
                              CTLKIND_PUSHBUTTON,
                              u"Help",
                              u"Button",
                              {190, 10, 270, 35}});
       },
       {{kControlAdded, u"\"Help\":Button"}}},
      {"a removed button, listed after the changes",
       [](ControlMap&, ControlMap& a) {
         Erase(a, 2);
         At(a, 1).rect = {11, 10, 91, 35};
       },
       {{kControlMoved, u"\"OK\":Button", 1, 0}, {kControlRemoved, cancel}}},
      {"the first of two buttons without identifiers removed",
       [](ControlMap& b, ControlMap& a) {
         // Cancel now holds place 0, which was OK's. The path pass pairs it with the old Cancel
         // first, so OK is the one left over.
         for (ControlMap* m : {&b, &a}) At(*m, 1).ids = At(*m, 2).ids = u"";
         Erase(a, 1);
       },
       {{kControlRemoved, ok}}},
      {"a button that became a check box",
       [](ControlMap&, ControlMap& a) { At(a, 1).kind = CTLKIND_CHECKBOX; },
       {{kControlKindChanged, ok}}},
      {"a class that changed, without identifiers: removed and added",
       [](ControlMap&, ControlMap& a) {
         // The class is part of both the path and the place, so with no identifiers nothing joins
         // the two edits.
         At(a, 4).className = u"RichEdit20W";
         At(a, 4).path = u"\"Proxy\":Button/\"\":RichEdit20W";
       },
       {{kControlAdded, u"\"Proxy\":Button/\"\":RichEdit20W"},
        {kControlRemoved, u"\"Proxy\":Button/\"\":Edit"}}},
      {"a class name in another case is the same class",
       [](ControlMap&, ControlMap& a) { At(a, 4).className = u"EDIT"; },
       {}},
      {"two buttons that swapped places",
       [](ControlMap&, ControlMap& a) { std::swap(At(a, 1).rect, At(a, 2).rect); },
       {{kControlMoved, ok, 90, 0}, {kControlMoved, cancel, -90, 0}}},
      {"identifiers that are not unique are not trusted",
       [](ControlMap& b, ControlMap& a) {
         // An identifier that occurs twice is dropped from the lookup, so the paths decide: the
         // new entry at (10, 10) is Cancel, which was at (100, 10), hence -90.
         for (ControlMap* m : {&b, &a}) At(*m, 1).ids = At(*m, 2).ids = u"id=5";
         std::swap(At(a, 1).path, At(a, 2).path);
         std::swap(At(a, 1).caption, At(a, 2).caption);
       },
       {{kControlMoved, cancel, -90, 0}, {kControlMoved, ok, 90, 0}}},
      {"the picture of one control: its parent lies outside the map",
       [](ControlMap& b, ControlMap& a) {
         // With the dialog gone, the group's parent 0 is in neither map. Both groups then have
         // parent position -1 and pair as the first Button there, which in turn lets the label be
         // found by place.
         for (ControlMap* m : {&b, &a}) {
           Erase(*m, 0);
           Erase(*m, 1);
           Erase(*m, 2);
           At(*m, 3).ids = u"";
         }
         At(a, 3).caption = u"Proxy server";
         At(a, 3).path = u"\"Proxy server\":Button";
         At(a, 5).path = u"\"Proxy server\":Button/\"Port\":Static";
         At(a, 5).rect = {20, 100, 90, 120};
       },
       {{kControlCaptionChanged, u"\"Proxy server\":Button"},
        {kControlResized, u"\"Proxy server\":Button/\"Port\":Static"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlMap before = Options();
    ControlMap after = Options();
    c.edit(before, after);
    std::vector<Expected> got;
    for (const ControlChange& change : CompareControlMaps(before, after)) {
      const bool moved = (change.what & kControlMoved) != 0;
      // Dx and Dy are plain differences of the two rects, which mean nothing for an added or
      // removed control, so they count only with the moved flag.
      got.push_back({change.what, change.Path(), moved ? change.Dx() : 0, moved ? change.Dy() : 0});
      // Each side is the control as that map holds it.
      if (change.oldEntry >= 0) {
        EXPECT_EQ(change.oldRect, before.entries[size_t(change.oldEntry)].rect);
        EXPECT_EQ(change.oldCaption, before.entries[size_t(change.oldEntry)].caption);
      }
      if (change.newEntry >= 0) {
        EXPECT_EQ(change.newRect, after.entries[size_t(change.newEntry)].rect);
        EXPECT_EQ(change.newPath, after.entries[size_t(change.newEntry)].path);
      }
      EXPECT_EQ(change.oldEntry < 0, (change.what & kControlAdded) != 0);
      EXPECT_EQ(change.newEntry < 0, (change.what & kControlRemoved) != 0);
    }
    EXPECT_EQ(got, c.changes);
  }
}

TEST(ControlMapDiff, EveryControlIsMatchedAtMostOnce) {
  ControlMap before = Options();
  ControlMap after = Options();
  // Every caption new and no identifiers: only places are left to match by.
  for (ControlMap* m : {&before, &after}) {
    for (ControlMapEntry& e : m->entries) e.ids.clear();
  }
  for (ControlMapEntry& e : after.entries) e.caption += u"!";
  // Its path is new and it is the fourth Button under the dialog where the old map has three, so
  // it must stay without a partner.
  after.entries.push_back(
      {6, 0, 1, u"\"OK\":Button[2]", u"", CTLKIND_PUSHBUTTON, u"OK", u"Button", {0, 0, 1, 1}});
  const std::vector<int32_t> match = MatchControls(before, after);
  ASSERT_EQ(match.size(), before.entries.size());
  std::vector<int> used(after.entries.size(), 0);
  for (const int32_t n : match) {
    ASSERT_GE(n, 0);
    ASSERT_LT(size_t(n), after.entries.size());
    EXPECT_EQ(++used[size_t(n)], 1);
  }
  // The old map's controls each keep their place, and the new button is the one added.
  for (size_t o = 0; o < match.size(); ++o) EXPECT_EQ(match[o], int32_t(o));
}

TEST(ControlMapDiff, TheNatureOfAChange) {
  ControlChange caption;
  caption.what = kControlCaptionChanged;
  ControlChange moved;
  moved.what = kControlMoved;
  ControlChange both;
  // The summary asks for the caption flag alone, so a caption change combined with a move counts
  // as kControls.
  both.what = kControlMoved | kControlCaptionChanged;
  struct Case {
    const char* name;
    std::vector<ControlChange> changes;
    bool pixels, maps;
    ChangeNature nature;
  };
  // Without maps the changes are not looked at: pixels alone choose between kUnknown and kNone.
  const Case cases[] = {
      {"nothing", {}, false, true, ChangeNature::kNone},
      {"pixels alone", {}, true, true, ChangeNature::kPixelsOnly},
      {"a caption", {caption}, true, true, ChangeNature::kTextOnly},
      {"two captions", {caption, caption}, true, true, ChangeNature::kTextOnly},
      {"a caption and a move", {caption, moved}, true, true, ChangeNature::kControls},
      {"a moved control with a new caption", {both}, true, true, ChangeNature::kControls},
      {"a move that left the pixels", {moved}, false, true, ChangeNature::kControls},
      {"pixels without maps", {}, true, false, ChangeNature::kUnknown},
      {"nothing without maps", {}, false, false, ChangeNature::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChangeNatureOf(c.changes, c.pixels, c.maps), c.nature);
  }
}
