/*
 * Checks colour parsing and formatting, label and value limits, the default colours and the kind
 * names. Most of the tests run a table of cases, each under a SCOPED_TRACE that names the failing
 * row. The defaults are judged by measured contrast instead of fixed colour values, so a colour
 * can be changed as long as it stays readable on a light and a dark window.
 */
#include "marks/Marks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// WCAG contrast of two colours: the ratio of their relative luminances, each plus 0.05.
double Luminance(MarkColor c) {
  // Undoes the sRGB curve: channel values are not proportional to light, so they must be made
  // linear before they are weighted. Very dark values lie on the straight part of the curve.
  auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}
// The lighter colour is divided by the darker one, so the order of the arguments does not matter
// and the result is at least 1. White on black gives 1.05 / 0.05 = 21.
double Contrast(MarkColor a, MarkColor b) {
  const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

}  // namespace

TEST(MarkColor, ParsesHashAndSixHexDigitsOnly) {
  struct Case {
    const char* text;
    bool ok;
    MarkColor color;
  };
  // The rows with a space or a minus sign have the right length and would pass a lenient number
  // parser; they show that each character must be a digit. "#12345g" fails only at the last digit,
  // after two channels have been read.
  const Case cases[] = {
      {"#D00000", true, {0xD0, 0, 0}}, {"#abcDEF", true, {0xAB, 0xCD, 0xEF}},
      {"#000000", true, {0, 0, 0}},    {"#FFFFFF", true, {255, 255, 255}},
      {"D00000", false, {}},           {"#D0000", false, {}},
      {"#D000000", false, {}},         {"#GG0000", false, {}},
      {"#12345g", false, {}},          {"", false, {}},
      {"# 12345", false, {}},          {"#-12345", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A start value that no row expects, so a refused text that still wrote to the colour would
    // show.
    MarkColor color{1, 2, 3};
    EXPECT_EQ(ParseMarkColor(c.text, color), c.ok);
    EXPECT_EQ(color, c.ok ? c.color : (MarkColor{1, 2, 3}));
  }
}

TEST(MarkColor, FormatsUpperCaseAndReadsBack) {
  // Steps of 17 give 0x00, 0x11 up to 0xFF, so red alone runs through all sixteen digits in both
  // positions.
  for (int v = 0; v < 256; v += 17) {
    // The three channels are derived differently, so a swap of two of them would show when the
    // text is read back.
    const MarkColor color{uint8_t(v), uint8_t(255 - v), uint8_t(v ^ 0x5A)};
    const std::string text = FormatMarkColor(color);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.size(), 7u);
    for (char c : text.substr(1)) EXPECT_FALSE(c >= 'a' && c <= 'f');
    MarkColor back;
    ASSERT_TRUE(ParseMarkColor(text, back));
    EXPECT_EQ(back, color);
  }
}

TEST(MarkLabel, OneToThreeCharactersOfTheBadgeFont) {
  struct Case {
    const char* label;
    bool ok;
  };
  // The two-byte row is the UTF-8 form of one accented letter. It is within the length limit, so
  // it is refused for its missing glyphs.
  const Case cases[] = {{"1", true},    {"999", true},       {"A", true},     {"b2", true},
                        {"+", true},    {"", false},         {"1234", false}, {" ", false},
                        {"1 2", false}, {"\xC3\xA9", false}, {"a/b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IsValidMarkLabel(c.label), c.ok);
  }
}

TEST(MarkCheck, RefusesValuesOutsideTheirLimits) {
  struct Case {
    const char* name;
    MarkKind kind;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Mark&);
    bool ok;
  };
  // Limits are tested on the last accepted value and the first refused one, written with the
  // constants from the header, so the rows follow when a limit moves. The default rows make sure
  // that DefaultMark passes CheckMark for each kind.
  const Case cases[] = {
      {"defaults number", MarkKind::kNumber, [](Mark&) {}, true},
      {"defaults frame", MarkKind::kFrame, [](Mark&) {}, true},
      {"defaults spotlight", MarkKind::kSpotlight, [](Mark&) {}, true},
      {"defaults redact", MarkKind::kRedact, [](Mark&) {}, true},
      {"badge smallest", MarkKind::kNumber, [](Mark& m) { m.size = kMinBadgeSize; }, true},
      {"badge too small", MarkKind::kNumber, [](Mark& m) { m.size = kMinBadgeSize - 1; }, false},
      {"badge largest", MarkKind::kNumber, [](Mark& m) { m.size = kMaxBadgeSize; }, true},
      {"badge too large", MarkKind::kNumber, [](Mark& m) { m.size = kMaxBadgeSize + 1; }, false},
      {"label", MarkKind::kNumber, [](Mark& m) { m.label = "OK"; }, true},
      {"label too long", MarkKind::kNumber, [](Mark& m) { m.label = "ABCD"; }, false},
      {"frame width 0", MarkKind::kFrame, [](Mark& m) { m.width = 0; }, false},
      {"frame widest", MarkKind::kFrame, [](Mark& m) { m.width = kMaxFrameWidth; }, true},
      {"frame too wide", MarkKind::kFrame, [](Mark& m) { m.width = kMaxFrameWidth + 1; }, false},
      {"frame gap 0", MarkKind::kFrame, [](Mark& m) { m.gap = 0; }, true},
      {"frame gap negative", MarkKind::kFrame, [](Mark& m) { m.gap = -1; }, false},
      {"frame gap too large", MarkKind::kFrame, [](Mark& m) { m.gap = kMaxFrameGap + 1; }, false},
      {"dim 0", MarkKind::kSpotlight, [](Mark& m) { m.dim = 0; }, true},
      {"dim 100", MarkKind::kSpotlight, [](Mark& m) { m.dim = 100; }, true},
      {"dim 101", MarkKind::kSpotlight, [](Mark& m) { m.dim = 101; }, false},
      {"dim negative", MarkKind::kSpotlight, [](Mark& m) { m.dim = -1; }, false},
      {"block smallest", MarkKind::kRedact, [](Mark& m) { m.block = kMinRedactBlock; }, true},
      {"block too small", MarkKind::kRedact, [](Mark& m) { m.block = kMinRedactBlock - 1; }, false},
      {"block too large", MarkKind::kRedact, [](Mark& m) { m.block = kMaxRedactBlock + 1; }, false},
      {"fill ignores block", MarkKind::kRedact,
       [](Mark& m) {
         // A block of 0 is below the minimum and would be refused with pixelation; a solid fill
         // has no use for it.
         m.style = RedactStyle::kFill;
         m.block = 0;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark mark = DefaultMark(c.kind);
    // Each row changes a fresh default mark, so a refusal comes from the changed value alone.
    c.change(mark);
    EXPECT_EQ(CheckMark(mark), c.ok);
  }
}

TEST(MarkDefaults, StandOutOnALightAndOnADarkWindow) {
  // Both window colours are plain greys, one near white and one near black. A colour has to lie
  // between them in luminance to reach a ratio of 3 against both.
  const MarkColor light{240, 240, 240}, dark{32, 32, 32};
  const Mark badge = DefaultMark(MarkKind::kNumber);
  const Mark frame = DefaultMark(MarkKind::kFrame);
  const Mark redact = DefaultMark(MarkKind::kRedact);
  for (MarkColor window : {light, dark}) {
    SCOPED_TRACE(FormatMarkColor(window));
    // The badge's edge is its rim, then its disc: one of the two must stand out.
    EXPECT_GE(std::max(Contrast(badge.ringColor, window), Contrast(badge.color, window)), 3.0);
    // Frame and fill have no rim to help them, so their one colour must pass on both windows. The
    // frame's red reaches about 4.1 on the light window and 3.5 on the dark one.
    EXPECT_GE(Contrast(frame.color, window), 3.0);
    EXPECT_GE(Contrast(redact.color, window), 3.0);
  }
  // Text is held to 4.5, a stricter ratio than the 3 asked of shapes. White on the badge's red
  // gives about 5.5.
  EXPECT_GE(Contrast(badge.textColor, badge.color), 4.5) << "the number must be readable";
  EXPECT_GE(Contrast(badge.ringColor, badge.color), 3.0);
}

TEST(MarkKindName, NamesEveryKind) {
  EXPECT_EQ(MarkKindName(MarkKind::kNumber), "number");
  EXPECT_EQ(MarkKindName(MarkKind::kFrame), "frame");
  EXPECT_EQ(MarkKindName(MarkKind::kSpotlight), "spotlight");
  EXPECT_EQ(MarkKindName(MarkKind::kRedact), "redact");
}
