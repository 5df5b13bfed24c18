#pragma once
// When each command of the program is enabled and when it shows a check mark, as data. The
// frame takes a snapshot of the state these rules read whenever a menu opens or the toolbar
// idles; handlers are bound elsewhere. A command without a rule is always enabled.

#include <span>

// The state the rules read.
struct CommandState {
  bool hasPicture = false;       // a captured, pasted or loaded picture is held
  bool hasRange = false;         // the selected range is not empty
  bool hasConverted = false;     // a conversion or transform made a picture undo can drop
  bool clipboardHasDib = false;  // the clipboard can be opened and offers CF_DIB
  bool prevRangeEmpty = true;    // no previous range to call back
  bool toolbarVisible = false;
  bool statusBarVisible = false;
  bool rectSelVisible = false;  // the selection-frame window is visible
};

using CommandPredicate = bool (*)(const CommandState&);

struct CommandRule {
  int id;
  CommandPredicate enabled;
  CommandPredicate checked;  // null: never checked
};

struct CommandStatus {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandStatus&, const CommandStatus&) = default;
};

// Every command of the program's menus, toolbar and context menu with its rule.
std::span<const CommandRule> CommandRules();

// The rule of one command; null for a command that has none.
const CommandRule* CommandRuleFor(int id);

CommandStatus EvaluateCommand(int id, const CommandState& state);
