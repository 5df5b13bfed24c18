/*
 * Feeds argument lists through ParseCommandLine and compares the resulting options, or the one
 * error, with values built by hand; ParseSeconds is also called directly with a limit of its own.
 * The cases cover a full run of steps, the defaults, the refusals, and the options that other
 * commands share with `do` or reject. Expected steps start from Step and get only the fields that
 * their options set. The tests share no state, so they can run in any order.
 */
#include "cli/UiStepArgs.h"

#include <gtest/gtest.h>

#include <vector>

#include "resource.h"

namespace {

// No file exists: a lone argument is never taken for one.
bool NoFile(std::u16string_view) {
  return false;
}

// The vector is gone by the time a test looks at the result, so a CliParse must not hold views
// into the arguments.
CliParse Parse(std::initializer_list<std::u16string> args) {
  const std::vector<std::u16string> list(args);
  return ParseCommandLine(list, NoFile);
}

// Fields other than the kind and text keep their defaults. Comparing whole steps therefore also
// shows when a value has leaked into a step that was not given it.
UiStep Step(UiStepKind kind, std::u16string text = {}) {
  return UiStep{kind, std::move(text)};
}

}  // namespace

// Mixes the two spellings of a value, `--wait 2.5` and `--timeout=4`, and gives values that start
// with a minus sign, which must not be taken for options.
TEST(UiStepArgs, ReadsEveryStepInOrder) {
  const CliParse p = Parse({u"do",
                            u"--window",
                            u"title~Sample",
                            u"--wait",
                            u"2.5",
                            u"--timeout=4",
                            u"--click",
                            u"\"OK\":Button",
                            u"--at",
                            u"5,-2",
                            u"--button",
                            u"double",
                            u"--keys",
                            u"Alt+F",
                            u"--in",
                            u"title~Options",
                            u"--type=hi",
                            u"--wait-for",
                            u"title~Open",
                            u"--gone",
                            u"class=#32770",
                            u"--sleep",
                            u"0.3",
                            u"--close",
                            u"Options",
                            u"--place",
                            u"-10,20,300,200",
                            u"--size=640,480",
                            u"--restore",
                            u"--click",
                            u"#3"});
  // The id is read only when the assertion fails, which is exactly when there is an error to read
  // it from.
  ASSERT_FALSE(p.error) << p.error->id;
  const CliOptions& o = p.options;
  EXPECT_EQ(o.command, CliCommand::kDo);
  EXPECT_EQ(o.window, u"title~Sample");
  EXPECT_EQ(o.waitMilliseconds, 2500u);
  EXPECT_EQ(o.stepTimeoutMilliseconds, 4000u);
  // --at and --button add no steps of their own: they fill in the click already read. The offset
  // may be negative.
  UiStep click = Step(UiStepKind::kClick, u"\"OK\":Button");
  click.at = Point{5, -2};
  click.button = UiMouseButton::kDouble;
  UiStep typed = Step(UiStepKind::kType, u"hi");
  // --in applies to the one step after it: the keys before and the wait after are expected without
  // a window.
  typed.window = u"title~Options";
  UiStep sleep = Step(UiStepKind::kSleep);
  sleep.milliseconds = 300;
  UiStep place = Step(UiStepKind::kPlace);
  // The option gives X,Y,W,H but the step keeps edges: right is -10 + 300 = 290 and bottom is 20 +
  // 200 = 220.
  place.rect = Rect{-10, 20, 290, 220};
  UiStep size = Step(UiStepKind::kSize);
  size.width = 640;
  size.height = 480;
  // The last click is expected with the default position and button, so 5,-2 and the double click
  // must not carry over from the first one.
  const std::vector<UiStep> steps = {click,
                                     Step(UiStepKind::kKeys, u"Alt+F"),
                                     typed,
                                     Step(UiStepKind::kWait, u"title~Open"),
                                     Step(UiStepKind::kGone, u"class=#32770"),
                                     sleep,
                                     Step(UiStepKind::kClose, u"Options"),
                                     place,
                                     size,
                                     Step(UiStepKind::kRestore),
                                     Step(UiStepKind::kClick, u"#3")};
  EXPECT_EQ(o.uiSteps, steps);
}

TEST(UiStepArgs, TakesTheDefaultsWhenNotGiven) {
  const CliParse p = Parse({u"do", u"--window", u"Sample", u"--restore"});
  ASSERT_FALSE(p.error);
  EXPECT_EQ(p.options.waitMilliseconds, 0u);
  EXPECT_EQ(p.options.stepTimeoutMilliseconds, kDefaultUiStepTimeoutMilliseconds);
  ASSERT_EQ(p.options.uiSteps.size(), 1u);
  EXPECT_EQ(p.options.uiSteps[0], Step(UiStepKind::kRestore));
  // Help wins although neither a window nor a step is given, both of which `do` otherwise insists
  // on.
  EXPECT_EQ(Parse({u"do", u"--help"}).options.command, CliCommand::kHelp);
}

// Each row is meant to have a single fault, so the expected error does not depend on which check
// runs first. That is why the zero timeout row still carries a valid step.
TEST(UiStepArgs, RefusesWhatCannotRun) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    // The message id, then the option or argument at fault, then the refused value where there is
    // one.
    CliMessage error;
  };
  // `--type=` is a bad value because an empty one was given, while `--keys` at the end is a
  // missing value. 2147483648 is one more than a signed 32-bit number holds. A --in that no
  // suitable step follows is reported by its selector, not by the option name; with two in a row
  // it is the first, T, that is left over.
  const std::vector<Case> cases = {
      {"no window", {u"do", u"--restore"}, {IDS_CLI_MISSING_OPTION, u"--window"}},
      {"no steps", {u"do", u"--window", u"S"}, {IDS_CLI_NO_STEPS, u"do"}},
      {"unknown option",
       {u"do", u"--window", u"S", u"--tap", u"x"},
       {IDS_CLI_UNKNOWN_OPTION, u"--tap"}},
      {"stray argument", {u"do", u"--window", u"S", u"x"}, {IDS_CLI_EXTRA_ARGUMENT, u"x"}},
      {"missing value", {u"do", u"--window", u"S", u"--keys"}, {IDS_CLI_MISSING_VALUE, u"--keys"}},
      {"value on a flag",
       {u"do", u"--window", u"S", u"--restore=1"},
       {IDS_CLI_BAD_VALUE, u"--restore", u"1"}},
      {"window twice",
       {u"do", u"--window", u"S", u"--window", u"T", u"--restore"},
       {IDS_CLI_REPEATED_OPTION, u"--window"}},
      {"empty window", {u"do", u"--window=", u"--restore"}, {IDS_CLI_BAD_VALUE, u"--window", u""}},
      {"bad keys",
       {u"do", u"--window", u"S", u"--keys", u"Alt+Fish"},
       {IDS_CLI_BAD_VALUE, u"--keys", u"Alt+Fish"}},
      {"empty text", {u"do", u"--window", u"S", u"--type="}, {IDS_CLI_BAD_VALUE, u"--type", u""}},
      {"bad selector",
       {u"do", u"--window", u"S", u"--wait-for", u"pid=x"},
       {IDS_CLI_BAD_VALUE, u"--wait-for", u"pid=x"}},
      {"bad close selector",
       {u"do", u"--window", u"S", u"--close", u"title~"},
       {IDS_CLI_BAD_VALUE, u"--close", u"title~"}},
      {"at without click",
       {u"do", u"--window", u"S", u"--at", u"1,2"},
       {IDS_CLI_NOT_AFTER_CLICK, u"--at"}},
      {"at after another step",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--restore", u"--at", u"1,2"},
       {IDS_CLI_NOT_AFTER_CLICK, u"--at"}},
      {"button twice",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--button", u"right", u"--button", u"left"},
       {IDS_CLI_REPEATED_OPTION, u"--button"}},
      {"bad button",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--button", u"middle"},
       {IDS_CLI_BAD_VALUE, u"--button", u"middle"}},
      {"at with one number",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--at", u"3"},
       {IDS_CLI_BAD_VALUE, u"--at", u"3"}},
      {"at with three numbers",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--at", u"3,4,5"},
       {IDS_CLI_BAD_VALUE, u"--at", u"3,4,5"}},
      {"at beyond 32 bits",
       {u"do", u"--window", u"S", u"--click", u"#1", u"--at", u"2147483648,0"},
       {IDS_CLI_BAD_VALUE, u"--at", u"2147483648,0"}},
      {"place without size",
       {u"do", u"--window", u"S", u"--place", u"1,2,0,5"},
       {IDS_CLI_BAD_VALUE, u"--place", u"1,2,0,5"}},
      {"place far away",
       {u"do", u"--window", u"S", u"--place", u"70000,2,10,5"},
       {IDS_CLI_BAD_VALUE, u"--place", u"70000,2,10,5"}},
      {"negative size",
       {u"do", u"--window", u"S", u"--size", u"-5,5"},
       {IDS_CLI_BAD_VALUE, u"--size", u"-5,5"}},
      {"sleep too long",
       {u"do", u"--window", u"S", u"--sleep", u"601"},
       {IDS_CLI_BAD_VALUE, u"--sleep", u"601"}},
      {"sleep with four decimals",
       {u"do", u"--window", u"S", u"--sleep", u"0.0001"},
       {IDS_CLI_BAD_VALUE, u"--sleep", u"0.0001"}},
      {"zero timeout",
       {u"do", u"--window", u"S", u"--timeout", u"0", u"--restore"},
       {IDS_CLI_BAD_VALUE, u"--timeout", u"0"}},
      {"in at the end",
       {u"do", u"--window", u"S", u"--restore", u"--in", u"T"},
       {IDS_CLI_IN_WITHOUT_STEP, u"T"}},
      {"in before a wait",
       {u"do", u"--window", u"S", u"--in", u"T", u"--wait-for", u"U"},
       {IDS_CLI_IN_WITHOUT_STEP, u"T"}},
      {"in twice",
       {u"do", u"--window", u"S", u"--in", u"T", u"--in", u"U", u"--restore"},
       {IDS_CLI_IN_WITHOUT_STEP, u"T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parse takes an initializer list, which a vector cannot become, so the parser is called
    // directly.
    const CliParse p = ParseCommandLine(c.args, NoFile);
    // Guards the dereference below. A failure here ends the whole test, so later rows are not
    // tried, whereas a mere mismatch lets them go on.
    ASSERT_TRUE(p.error);
    EXPECT_EQ(*p.error, c.error);
  }
}

TEST(UiStepArgs, WaitIsReadOnTreeAndCaptureToo) {
  const CliParse tree = Parse({u"tree", u"--window", u"S", u"--wait", u"1.5"});
  ASSERT_FALSE(tree.error);
  EXPECT_EQ(tree.options.waitMilliseconds, 1500u);
  const CliParse capture = Parse({u"capture", u"--window", u"S", u"--wait=3", u"--popups",
                                  u"--show-caret", u"--inactive", u"--out", u"a.png"});
  ASSERT_FALSE(capture.error);
  EXPECT_EQ(capture.options.waitMilliseconds, 3000u);
  EXPECT_TRUE(capture.options.popups);
  EXPECT_TRUE(capture.options.showCaret);
  EXPECT_TRUE(capture.options.inactive);
  const CliParse plain = Parse({u"capture", u"--window", u"S", u"--out", u"a.png"});
  ASSERT_FALSE(plain.error);
  EXPECT_FALSE(plain.options.popups || plain.options.showCaret || plain.options.inactive);
  // The same option is unknown to `list`, so accepting --wait depends on the command.
  const CliParse list = Parse({u"list", u"--wait", u"1"});
  ASSERT_TRUE(list.error);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(*list.error, (CliMessage{IDS_CLI_UNKNOWN_OPTION, u"--wait"}));
  // 3601 seconds is 3,601,000 milliseconds, just over kMaxWaitMilliseconds.
  const CliParse tooLong = Parse({u"tree", u"--window", u"S", u"--wait", u"3601"});
  ASSERT_TRUE(tooLong.error);
  EXPECT_EQ(*tooLong.error, (CliMessage{IDS_CLI_BAD_VALUE, u"--wait", u"3601"}));
  const CliParse popupsOnTree = Parse({u"tree", u"--window", u"S", u"--popups"});
  ASSERT_TRUE(popupsOnTree.error);
  EXPECT_EQ(*popupsOnTree.error, (CliMessage{IDS_CLI_UNKNOWN_OPTION, u"--popups"}));
}

TEST(UiStepArgs, ReadsSecondsWithUpToThreeDecimals) {
  struct Case {
    std::u16string text;
    uint32_t limit;
    std::optional<uint32_t> milliseconds;
  };
  // The limit is in milliseconds, so "1" is 1000 and fails against 999. A fourth decimal is
  // refused, not rounded. "1e3" has a limit wide enough for 1000 seconds, so only its form can
  // rule it out. 9999999 seconds would wrap in 32 bits to 1,410,064,408 and pass the limit, so the
  // range must be checked before narrowing; 4294967 is the largest whole number of seconds that
  // fits.
  const Case cases[] = {
      {u"0", 1000, 0u},
      {u"2", 5000, 2000u},
      {u"0.3", 1000, 300u},
      {u"1.25", 5000, 1250u},
      {u"0.005", 1000, 5u},
      {u"1", 999, std::nullopt},
      {u"1.", 5000, std::nullopt},
      {u".5", 5000, std::nullopt},
      {u"-1", 5000, std::nullopt},
      {u"1.2345", 5000, std::nullopt},
      {u"1e3", 5000000, std::nullopt},
      {u"", 5000, std::nullopt},
      {u"9999999", UINT32_MAX, std::nullopt},
      {u"4294967", UINT32_MAX, 4294967000u},
  };
  for (const Case& c : cases) {
    // Narrowing each character is enough here because the rows are plain ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseSeconds(c.text, c.limit), c.milliseconds);
  }
}
