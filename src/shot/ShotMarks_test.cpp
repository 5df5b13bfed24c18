/*
 * Checks how marks find their controls in a small hand-made snapshot, and how they are drawn into
 * a crop. The drawing test builds its expected picture with the marks engine directly and compares
 * bytes, so it covers the moving and numbering of marks, not their look.
 */
#include "shot/ShotMarks.h"

#include <gtest/gtest.h>

#include <random>

#include "image/RandomPictures.h"
#include "marks/MarkDrawing.h"
#include "marks/MarkLayout.h"
#include "marks/MarkOrientation.h"

namespace {

// The last number of each item is its entry, the index of its rectangle in controlRects. The two
// edits share the same text, which makes a path without an index ambiguous.
ControlSnapshot Sample() {
  ControlSnapshot s;
  s.items = {ControlItem{-1, u"\"Options\":#32770", CTLKIND_DIALOG, 0},
             ControlItem{0, u"\"&OK\":Button", CTLKIND_PUSHBUTTON, 1},
             ControlItem{0, u"\"\":Edit", CTLKIND_EDIT, 2},
             ControlItem{0, u"\"\":Edit", CTLKIND_EDIT, 3}};
  s.controlRects = {Rect{0, 0, 200, 120}, Rect{40, 40, 120, 65}, Rect{10, 80, 190, 100},
                    Rect{10, 102, 190, 118}};
  return s;
}

std::vector<uint8_t> Bytes(const PackedDib& dib) {
  return std::vector<uint8_t>(dib.data(), dib.data() + dib.size());
}

PackedDib Copy(const PackedDib& dib) {
  PackedDib copy;
  EXPECT_TRUE(copy.Assign(dib.data(), dib.size()));
  return copy;
}

MarkRequest Ask(MarkKind kind, std::vector<std::u16string> controls) {
  return MarkRequest{DefaultMark(kind), std::move(controls), std::nullopt};
}

}  // namespace

TEST(ShotMarks, MarksFindTheirControlsOrNameTheOneThatIsGone) {
  const ControlSnapshot s = Sample();
  // The path "OK" finds the button whose text is "&OK", and "[2]" picks the second of the two
  // edits, item 3. The range target has no control, so it carries -1.
  const ResolvedMarks found =
      ResolveMarks({Ask(MarkKind::kNumber, {u"\"OK\":Button"}),
                    Ask(MarkKind::kSpotlight, {u"#1", u"\"\":Edit[2]"}),
                    MarkRequest{DefaultMark(MarkKind::kRedact), {}, Rect{0, 0, 5, 5}}},
                   s);
  ASSERT_FALSE(found.failedMark);
  ASSERT_EQ(found.marks.size(), 3u);
  EXPECT_EQ(found.marks[0].targets, (std::vector<MarkTarget>{{Rect{40, 40, 120, 65}, 1}}));
  EXPECT_EQ(found.marks[1].targets.size(), 2u);
  EXPECT_EQ(found.marks[1].targets[1], (MarkTarget{Rect{10, 102, 190, 118}, 3}));
  EXPECT_EQ(found.marks[2].targets, (std::vector<MarkTarget>{{Rect{0, 0, 5, 5}, -1}}));

  // The first mark resolves and the second does not: the failure is reported as mark 2, counted
  // from 1, and the first mark is not returned either.
  const ResolvedMarks gone = ResolveMarks(
      {Ask(MarkKind::kFrame, {u"#1"}), Ask(MarkKind::kNumber, {u"\"Apply\":Button"})}, s);
  EXPECT_EQ(gone.failedMark, std::optional<size_t>(2));
  EXPECT_EQ(gone.failedPath, u"\"Apply\":Button");
  EXPECT_FALSE(gone.several);
  EXPECT_TRUE(gone.marks.empty());
  const ResolvedMarks several = ResolveMarks({Ask(MarkKind::kRedact, {u"\"\":Edit"})}, s);
  EXPECT_EQ(several.failedMark, std::optional<size_t>(1));
  EXPECT_TRUE(several.several);
}

TEST(ShotMarks, TheCropIsDrawnAsTheMarksEngineDrawsItAndTheLegendNamesTheControl) {
  const ControlSnapshot s = Sample();
  const ResolvedMarks resolved =
      ResolveMarks({Ask(MarkKind::kNumber, {u"\"OK\":Button"}), Ask(MarkKind::kFrame, {u"#2"})}, s);
  ASSERT_FALSE(resolved.failedMark);
  std::mt19937 rng(3);
  const PackedDib picture = MakeRandomPicture(rng, PictureFormat{"24", 24, 0, {}}, 200, 120);
  // A crop of the right part of the picture: the marks move with it.
  const Rect scope{20, 30, 200, 120};
  // The crop is 180 by 90, with its origin at 20, 30 of the picture.
  PackedDib crop;
  ASSERT_TRUE(DibCrop(picture, scope, crop));
  PackedDib expected = Copy(crop);
  const std::vector<Mark> inCrop = MarksInPicture(resolved.marks, kIdentityOrientation, scope);
  ASSERT_TRUE(DrawMarks(expected, inCrop, 4));

  std::vector<LegendEntry> legend;
  ASSERT_TRUE(DrawShotMarks(crop, resolved.marks, s, kIdentityOrientation, scope, 4, legend));
  EXPECT_EQ(Bytes(crop), Bytes(expected));
  // Two marks are drawn but only the number has a badge, so the frame adds no entry. The label is
  // 4 because numbering starts there.
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(legend[0].label, "4");
  EXPECT_EQ(legend[0].control, 1);
  // The path keeps the access key's ampersand, while the caption below loses it.
  EXPECT_EQ(legend[0].path, u"\"&OK\":Button");
  EXPECT_EQ(legend[0].kind, "push-button");
  EXPECT_EQ(legend[0].caption, u"OK");
  EXPECT_EQ(legend[0].description, u"push button");
  // Crop coordinates: 40 - 20, 40 - 30, 120 - 20 and 65 - 30.
  EXPECT_EQ(legend[0].rect, (Rect{20, 10, 100, 35}));

  // The legend still holds the entry from the call above, so this also shows that it is cleared
  // when there are no marks.
  PackedDib untouched = Copy(picture);
  EXPECT_TRUE(
      DrawShotMarks(untouched, {}, s, kIdentityOrientation, Rect{0, 0, 200, 120}, 1, legend));
  EXPECT_EQ(Bytes(untouched), Bytes(picture)) << "no marks, no change";
  EXPECT_TRUE(legend.empty());
}
