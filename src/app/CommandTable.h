#pragma once
// When commands are enabled and when they show a check mark: the rules, as pure functions of a
// small snapshot of the program's state. The frame binds each command to its handler and its
// rules in one table (app/MainFrameCommands_win.cpp) and takes a snapshot whenever a menu
// opens or the toolbar idles.

// The state the rules read.
struct CommandState {
  bool hasPicture = false;       // a captured, pasted or loaded picture is held
  bool hasRange = false;         // the selected range is not empty
  bool hasConverted = false;     // a conversion or transform made a picture undo can drop
  bool clipboardHasDib = false;  // the clipboard can be opened and offers a picture
  bool prevRangeEmpty = true;    // no previous range to call back
  bool toolbarVisible = false;
  bool statusBarVisible = false;
  bool rectSelVisible = false;   // the selection-frame window is visible
  bool controlSelected = false;  // the tree has a selected control
  bool controlMarked = false;    // a mark is on the selected control
  bool hasMarks = false;         // the picture carries marks
  bool accessibleOn = false;     // captures list the elements without a window of their own
};

using CommandPredicate = bool (*)(const CommandState&);

struct CommandStatus {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandStatus&, const CommandStatus&) = default;
};

// `checked` may be null: never checked.
CommandStatus EvaluateRules(CommandPredicate enabled, CommandPredicate checked,
                            const CommandState& state);

// The rules the commands use.
namespace command_rules {
bool Always(const CommandState&);
bool PictureHeld(const CommandState&);
bool RangeHeld(const CommandState&);  // a picture and a range in it
bool ConvertedPictureHeld(const CommandState&);
bool ClipboardOffersPicture(const CommandState&);
bool PreviousRangeHeld(const CommandState&);
bool ToolbarVisible(const CommandState&);
bool StatusBarVisible(const CommandState&);
bool RectSelVisible(const CommandState&);
bool ControlSelected(const CommandState&);  // a picture and a control of it chosen in the tree
bool ControlMarked(const CommandState&);    // ... with a mark on that control
bool MarksHeld(const CommandState&);        // a picture with marks
bool AccessibleOn(const CommandState&);
}  // namespace command_rules
