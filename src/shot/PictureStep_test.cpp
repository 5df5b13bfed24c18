/*
 * Checks the step parser word by word and the palette each step brings. The refused texts matter
 * as much as the accepted ones, since they pin the exact spelling.
 */
#include "shot/PictureStep.h"

#include <gtest/gtest.h>

#include "image/IndexedConvert.h"

TEST(PictureStep, TheShotListsWordsParseToTheCommandLinesSteps) {
  using K = PictureStep::Kind;
  struct Case {
    std::u16string_view text;
    std::optional<PictureStep> expected;
  };
  // The refused cases cover an unsupported depth or angle, a missing value, an extra word, a
  // doubled space, a capital letter and empty text.
  const Case cases[] = {
      {u"bits 1", PictureStep{K::kBits, 1}},
      {u"bits 4", PictureStep{K::kBits, 4}},
      {u"bits 4fixed", PictureStep{K::kBits, 4, true}},
      {u"bits 8", PictureStep{K::kBits, 8}},
      {u"bits 16", PictureStep{K::kBits, 16}},
      {u"bits 24", PictureStep{K::kBits, 24}},
      {u"grey", PictureStep{K::kGreyscale}},
      {u"negative", PictureStep{K::kNegative}},
      {u"rotate 90", PictureStep{K::kRotateClockwise}},
      {u"rotate 180", PictureStep{K::kRotate180}},
      {u"rotate 270", PictureStep{K::kRotateCounterClockwise}},
      {u"mirror", PictureStep{K::kMirror}},
      {u"flip", PictureStep{K::kFlip}},
      {u"bits 32", std::nullopt},
      {u"bits", std::nullopt},
      {u"rotate -90", std::nullopt},
      {u"rotate 45", std::nullopt},
      {u"mirror twice", std::nullopt},
      {u"bits  8", std::nullopt},
      {u"Grey", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Narrowing each char16_t to char works because these texts are ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParsePictureStep(c.text), c.expected);
  }
}

TEST(PictureStep, OnlyOneBitAndFourFixedBringTheirOwnPalette) {
  using K = PictureStep::Kind;
  // Comparing addresses, not colours, requires the span to point at the shared table itself.
  EXPECT_EQ(StepPalette({K::kBits, 1}).data(), MonochromePalette().data());
  EXPECT_EQ(StepPalette({K::kBits, 4, true}).data(), Standard16Palette().data());
  EXPECT_TRUE(StepPalette({K::kBits, 4}).empty());
  EXPECT_TRUE(StepPalette({K::kBits, 8}).empty());
  EXPECT_TRUE(StepPalette({K::kMirror}).empty());
}
