#include "app/ZoomSteps.h"

#include <gtest/gtest.h>

#include <vector>

#include "res/resource.h"

namespace {

// Every zoom reached by stepping from `start` until the step refuses (or, should it never
// refuse, until the list is clearly too long).
template <typename Step>
std::vector<std::string> StepTexts(double start, Step step) {
  std::vector<std::string> texts{ZoomText(start)};
  ZoomFactors z{start, start};
  while (texts.size() < 40) {
    const std::optional<ZoomFactors> next = step(z);
    if (!next) break;
    EXPECT_EQ(next->x, next->y);
    z = *next;
    texts.push_back(ZoomText(z.x));
  }
  return texts;
}

}  // namespace

TEST(ZoomSteps, InRunsFromAQuarterToSixteenThenStops) {
  const std::vector<std::string> expected{"/4",  "/2",  "x1",  "x2",  "x3",  "x4",
                                          "x5",  "x6",  "x7",  "x8",  "x9",  "x10",
                                          "x11", "x12", "x13", "x14", "x15", "x16"};
  EXPECT_EQ(StepTexts(0.25, ZoomInStep), expected);
}

TEST(ZoomSteps, OutRunsBackDownToAQuarterThenStops) {
  const std::vector<std::string> expected{"x3", "x2", "x1", "/2", "/4"};
  EXPECT_EQ(StepTexts(3, ZoomOutStep), expected);
  EXPECT_EQ(ZoomOutStep({16, 16}), (ZoomFactors{15, 15}));
  EXPECT_EQ(ZoomInStep({16, 16}), std::nullopt);
  EXPECT_EQ(ZoomOutStep({0.25, 0.25}), std::nullopt);
}

TEST(ZoomSteps, FixedCommandsJumpIntoTheSequence) {
  // From x8 (a fixed command) one step in is x9, one step out x7.
  EXPECT_EQ(ZoomInStep({*FixedZoomForCommand(ID_ZOOM_X8), 8}), (ZoomFactors{9, 9}));
  EXPECT_EQ(FixedZoomForCommand(ID_ZOOM_X1), 1.0);
  EXPECT_EQ(FixedZoomForCommand(ID_ZOOM_X16), 16.0);
  EXPECT_EQ(FixedZoomForCommand(ID_ZOOM_IN), std::nullopt);
}

TEST(ZoomText, WholePartAboveOneReciprocalBelow) {
  struct Case {
    double zoom;
    const char* text;
  };
  const Case cases[] = {{1, "x1"},    {16, "x16"}, {2.5, "x2"}, {0.5, "/2"},
                        {0.25, "/4"}, {0.4, "/2"}, {0, ""},     {-2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    EXPECT_EQ(ZoomText(c.zoom), c.text);
  }
}
