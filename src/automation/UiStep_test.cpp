/*
 * Pins the one-line text DescribeUiStep gives for steps of many kinds, with and without their
 * optional parts. Steps that need more than a kind and a text are built first; a table then pairs
 * each step with its exact wording.
 */
#include "automation/UiStep.h"

#include <gtest/gtest.h>

TEST(UiStep, DescribesEachStepInTheCommandLinesWords) {
  struct Case {
    UiStep step;
    std::u16string text;
  };
  UiStep click{UiStepKind::kClick, u"\"OK\":Button"};
  UiStep clickAt = click;
  clickAt.at = Point{-3, 12};
  clickAt.button = UiMouseButton::kRight;
  // Copied from click and not from clickAt, so no position is set and the text has no "at" part.
  UiStep doubleClick = click;
  doubleClick.button = UiMouseButton::kDouble;
  doubleClick.window = u"title~Options";
  UiStep sleep{UiStepKind::kSleep};
  // Milliseconds read as seconds without trailing zeros: 1250 gives 1.25, 3000 gives 3 and 5 gives
  // 0.005.
  sleep.milliseconds = 1250;
  UiStep wholeSleep{UiStepKind::kSleep};
  wholeSleep.milliseconds = 3000;
  UiStep shortSleep{UiStepKind::kSleep};
  shortSleep.milliseconds = 5;
  UiStep place{UiStepKind::kPlace};
  // Rect holds edges, but the text shows position and size: 540 - (-100) = 640 wide, 500 - 20 =
  // 480 high.
  place.rect = Rect{-100, 20, 540, 500};
  UiStep size{UiStepKind::kSize};
  size.width = 320;
  size.height = 240;
  const Case cases[] = {
      {click, u"click \"OK\":Button"},
      {clickAt, u"click \"OK\":Button at -3,12 (right)"},
      {doubleClick, u"click \"OK\":Button (double) in title~Options"},
      {UiStep{UiStepKind::kKeys, u"Alt+F"}, u"keys Alt+F"},
      {UiStep{UiStepKind::kType, u"hello"}, u"type hello"},
      {UiStep{UiStepKind::kWait, u"title~Options"}, u"wait-for title~Options"},
      {UiStep{UiStepKind::kGone, u"class=#32770"}, u"gone class=#32770"},
      {UiStep{UiStepKind::kClose, u"Options"}, u"close Options"},
      {sleep, u"sleep 1.25"},
      {wholeSleep, u"sleep 3"},
      {shortSleep, u"sleep 0.005"},
      {place, u"place -100,20,640,480"},
      {size, u"size 320,240"},
      {UiStep{UiStepKind::kRestore}, u"restore"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeUiStep(c.step), c.text);
  }
}
