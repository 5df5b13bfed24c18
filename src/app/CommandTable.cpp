/*
 * Decides from a CommandState snapshot whether a command is enabled and whether it shows a check
 * mark. Each row of one constant table ties a command id to a predicate for enabling and,
 * optionally, one for the check; EvaluateCommand finds the row and calls them. The predicates read
 * nothing but the snapshot, so the same state gives the same answer.
 */
#include "app/CommandTable.h"

#include "res/resource.h"

namespace {

bool Always(const CommandState&) {
  return true;
}
bool PictureHeld(const CommandState& s) {
  return s.hasPicture;
}
// Needs both flags: a range left set while no picture is held gives false.
bool RangeHeld(const CommandState& s) {
  return s.hasPicture && s.hasRange;
}
bool ConvertedPictureHeld(const CommandState& s) {
  return s.hasConverted;
}
// Does not ask for a held picture, so pasting is possible into an empty frame.
bool ClipboardOffersDib(const CommandState& s) {
  return s.clipboardHasDib;
}
// The flag has the opposite sense, and its default of true leaves the command disabled in a fresh
// state.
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

// The first predicate must not be null, because EvaluateCommand calls it untested; the second may
// be. The search stops at the first match, so a second row with the same id would have no effect.
constexpr CommandRule kRules[] = {
    // File
    {ID_OPEN, Always, nullptr},
    {ID_SAVE_WHOLE, PictureHeld, nullptr},
    {ID_SAVE_CONTROL, PictureHeld, nullptr},
    {ID_SAVE_RANGE, RangeHeld, nullptr},
    {ID_SAVE_MAP_WHOLE, PictureHeld, nullptr},
    {ID_SAVE_MAP_CONTROL, PictureHeld, nullptr},
    {ID_SAVE_MAP_RANGE, RangeHeld, nullptr},
    {ID_APP_EXIT, Always, nullptr},
    {ID_FILE_NEW, Always, nullptr},
    {ID_FILE_OPEN, Always, nullptr},
    // Edit
    {ID_COPY_WHOLE, PictureHeld, nullptr},
    {ID_COPY_CONTROL, PictureHeld, nullptr},
    {ID_COPY_RANGE, RangeHeld, nullptr},
    {ID_SIZE_WHOLE, PictureHeld, nullptr},
    {ID_SIZE_CONTROL, PictureHeld, nullptr},
    {ID_SIZE_RANGE, RangeHeld, nullptr},
    {ID_PASTE, ClipboardOffersDib, nullptr},
    {ID_UNDO, ConvertedPictureHeld, nullptr},
    {ID_CURSOR_PASTE, PictureHeld, nullptr},
    {ID_SELECT_PREV_RANGE, PreviousRangeHeld, nullptr},
    // Capture
    {ID_CAPTURE, Always, nullptr},
    {ID_OPTIONS, Always, nullptr},
    // Convert
    {ID_COLOR_1BIT, PictureHeld, nullptr},
    {ID_COLOR_4BITS, PictureHeld, nullptr},
    {ID_COLOR_4BITS_FIXED, PictureHeld, nullptr},
    {ID_COLOR_8BITS, PictureHeld, nullptr},
    {ID_COLOR_16BITS, PictureHeld, nullptr},
    {ID_COLOR_24BITS, PictureHeld, nullptr},
    {ID_GREYSCALE, PictureHeld, nullptr},
    {ID_NEGATIVE, PictureHeld, nullptr},
    {ID_FLIP, PictureHeld, nullptr},
    {ID_MIRROR, PictureHeld, nullptr},
    {ID_ROTATE_CW, PictureHeld, nullptr},
    {ID_ROTATE_CCW, PictureHeld, nullptr},
    {ID_ROTATE_180, PictureHeld, nullptr},
    // View
    {ID_VIEW_TOOLBAR, Always, ToolbarVisible},
    {ID_VIEW_STATUS_BAR, Always, StatusBarVisible},
    {ID_RECTSEL_WINDOW, Always, RectSelVisible},
    {ID_ZOOM_X1, PictureHeld, nullptr},
    {ID_ZOOM_X2, PictureHeld, nullptr},
    {ID_ZOOM_X4, PictureHeld, nullptr},
    {ID_ZOOM_X8, PictureHeld, nullptr},
    {ID_ZOOM_X16, PictureHeld, nullptr},
    {ID_ZOOM_IN, PictureHeld, nullptr},
    {ID_ZOOM_OUT, PictureHeld, nullptr},
    // Help
    {ID_HELP_CONTENTS, Always, nullptr},
    {ID_APP_ABOUT, Always, nullptr},
    // Context menu of the picture
    {ID_SELECT_THIS_CONTROL, Always, nullptr},
};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const CommandRule> CommandRules() {
  return kRules;
}

const CommandRule* CommandRuleFor(int id) {
  for (const CommandRule& rule : kRules) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

CommandStatus EvaluateCommand(int id, const CommandState& state) {
  const CommandRule* rule = CommandRuleFor(id);
  // An id without a row gets the defaults of CommandStatus: enabled and not checked.
  if (rule == nullptr) return CommandStatus{};
  // The null test must come before the call. The check mark does not depend on the command being
  // enabled.
  return CommandStatus{rule->enabled(state), rule->checked != nullptr && rule->checked(state)};
}
