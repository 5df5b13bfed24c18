/*
 * Runs the three mark rules over a table of states and compares each answer with the expected one,
 * then checks that EvaluateRules passes the rule's answer through as enabled.
 */
#include "app/CommandTable.h"

#include <gtest/gtest.h>

TEST(CommandRules, MarkRulesNeedAPictureAndTheirControlOrMarks) {
  struct Case {
    const char* name;
    bool hasPicture, controlSelected, controlMarked, hasMarks;
    bool selected, marked, held;
  };
  // Each row gives four inputs, then the expected ControlSelected, ControlMarked and MarksHeld. In
  // "marks elsewhere" a control is selected and marks exist, but none on that control, so the
  // answers are true, false, true.
  const Case cases[] = {
      {"nothing", false, false, false, false, false, false, false},
      {"a picture", true, false, false, false, false, false, false},
      {"a selected control", true, true, false, false, true, false, false},
      {"marks elsewhere", true, true, false, true, true, false, true},
      {"a marked control", true, true, true, true, true, true, true},
      {"marks, no control selected", true, false, false, true, false, false, true},
      {"stale state without a picture", false, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandState s;
    s.hasPicture = c.hasPicture;
    s.controlSelected = c.controlSelected;
    s.controlMarked = c.controlMarked;
    s.hasMarks = c.hasMarks;
    EXPECT_EQ(command_rules::ControlSelected(s), c.selected);
    EXPECT_EQ(command_rules::ControlMarked(s), c.marked);
    EXPECT_EQ(command_rules::MarksHeld(s), c.held);
    EXPECT_EQ(EvaluateRules(command_rules::ControlMarked, nullptr, s).enabled, c.marked);
  }
}
