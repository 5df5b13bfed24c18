/*
 * Answers whether a command is enabled and checked by running two predicates over a snapshot of
 * the program's state. The predicates read nothing but that snapshot, so equal snapshots give
 * equal answers.
 */
#include "app/CommandTable.h"

CommandStatus EvaluateRules(CommandPredicate enabled, CommandPredicate checked,
                            const CommandState& state) {
  // A null enabled rule means enabled and a null checked rule means unchecked; short-circuiting
  // keeps a null pointer from being called.
  return CommandStatus{enabled == nullptr || enabled(state), checked != nullptr && checked(state)};
}

namespace command_rules {

bool Always(const CommandState&) {
  return true;
}
bool PictureHeld(const CommandState& s) {
  return s.hasPicture;
}
bool RangeHeld(const CommandState& s) {
  return s.hasPicture && s.hasRange;
}
bool ConvertedPictureHeld(const CommandState& s) {
  return s.hasConverted;
}
bool ClipboardOffersPicture(const CommandState& s) {
  return s.clipboardHasDib;
}
// The flag is stored negated and starts true, so a default state answers false.
bool PreviousRangeHeld(const CommandState& s) {
  return !s.prevRangeEmpty;
}
bool ToolbarVisible(const CommandState& s) {
  return s.toolbarVisible;
}
bool StatusBarVisible(const CommandState& s) {
  return s.statusBarVisible;
}
bool RectSelVisible(const CommandState& s) {
  return s.rectSelVisible;
}
bool AccessibleOn(const CommandState& s) {
  return s.accessibleOn;
}

bool ControlSelected(const CommandState& s) {
  return s.hasPicture && s.controlSelected;
}
// Goes through ControlSelected, so a mark flag left set without a picture or a selection does not
// count.
bool ControlMarked(const CommandState& s) {
  return ControlSelected(s) && s.controlMarked;
}
bool MarksHeld(const CommandState& s) {
  return s.hasPicture && s.hasMarks;
}

}  // namespace command_rules
