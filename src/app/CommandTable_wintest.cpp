/*
 * Checks the frame's command table against hand-built state snapshots and against the program's
 * own resources. The first tests feed snapshots to CMainFrame::EvaluateCommand and compare the
 * enabled and checked answers, so they need no frame window. The later ones walk
 * CMainFrame::Commands() for duplicates and missing rules or handlers, then gather the ids from
 * the menus, toolbar and accelerators and require a table entry for each.
 */
#include "app/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/MainFrame.h"
#include "app/MainToolbar.h"
#include "res/resource.h"
#include "ui/Handles.h"

namespace {

// Takes an int so that the case tables can hold the resource macros as they are; the cast to UINT
// happens here once.
CommandStatus EvaluateCommand(int id, const CommandState& state) {
  return CMainFrame::EvaluateCommand(static_cast<UINT>(id), state);
}

// Every command id of a menu and its sub-menus.
void CollectMenuIds(HMENU menu, std::vector<UINT>& ids) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // An item that opens a sub-menu has no command of its own, so it is descended into and its id
    // is not collected. Separators report 0, and GetMenuItemID gives -1 where there is no id; both
    // are dropped.
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectMenuIds(sub, ids);
    } else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1)) {
      ids.push_back(id);
    }
  }
}

// Every other flag keeps its default, so nothing is converted, the clipboard is empty, no previous
// range exists and no control is selected. That is why undo, paste and the mark commands are
// expected off in all three columns of the first test.
CommandState Picture(bool withRange) {
  CommandState s;
  s.hasPicture = true;
  s.hasRange = withRange;
  return s;
}

}  // namespace

TEST(CommandTable, PictureAndRangeCommandsFollowWhatIsHeld) {
  // Each row holds the expected enabled answer for three states: empty, a picture, and a picture
  // with a range. ID_COPY_RANGE, for example, is false, false, true.
  struct Case {
    int id;
    bool withoutPicture;
    bool pictureWithoutRange;
    bool pictureWithRange;
  };
  // clang-format off
  const Case cases[] = {
      // always
      {ID_CAPTURE, true, true, true},       {ID_OPEN, true, true, true},
      {ID_OPTIONS, true, true, true},       {ID_HELP_CONTENTS, true, true, true},
      {ID_CAPTURE_ACCESSIBLE, true, true, true},
      {ID_APP_ABOUT, true, true, true},     {ID_APP_EXIT, true, true, true},
      {ID_SELECT_THIS_CONTROL, true, true, true}, {ID_RECTSEL_WINDOW, true, true, true},
      {ID_VIEW_TOOLBAR, true, true, true},  {ID_VIEW_STATUS_BAR, true, true, true},
      {ID_FILE_NEW, true, true, true},      {ID_FILE_OPEN, true, true, true},
      // a picture
      {ID_SAVE_WHOLE, false, true, true},   {ID_SAVE_CONTROL, false, true, true},
      {ID_SAVE_MAP_WHOLE, false, true, true}, {ID_SAVE_MAP_CONTROL, false, true, true},
      {ID_COPY_WHOLE, false, true, true},   {ID_COPY_CONTROL, false, true, true},
      {ID_SIZE_WHOLE, false, true, true},   {ID_SIZE_CONTROL, false, true, true},
      {ID_CURSOR_PASTE, false, true, true},
      {ID_COLOR_1BIT, false, true, true},   {ID_COLOR_4BITS, false, true, true},
      {ID_COLOR_4BITS_FIXED, false, true, true}, {ID_COLOR_8BITS, false, true, true},
      {ID_COLOR_16BITS, false, true, true}, {ID_COLOR_24BITS, false, true, true},
      {ID_GREYSCALE, false, true, true},    {ID_NEGATIVE, false, true, true},
      {ID_FLIP, false, true, true},         {ID_MIRROR, false, true, true},
      {ID_ROTATE_CW, false, true, true},    {ID_ROTATE_CCW, false, true, true},
      {ID_ROTATE_180, false, true, true},
      {ID_ZOOM_X1, false, true, true},      {ID_ZOOM_X2, false, true, true},
      {ID_ZOOM_X4, false, true, true},      {ID_ZOOM_X8, false, true, true},
      {ID_ZOOM_X16, false, true, true},     {ID_ZOOM_IN, false, true, true},
      {ID_ZOOM_OUT, false, true, true},
      // a range
      {ID_COPY_RANGE, false, false, true},  {ID_SAVE_RANGE, false, false, true},
      {ID_SIZE_RANGE, false, false, true},  {ID_SAVE_MAP_RANGE, false, false, true},
      // neither: undo, paste and the previous range read other state
      {ID_UNDO, false, false, false},       {ID_PASTE, false, false, false},
      {ID_SELECT_PREV_RANGE, false, false, false},
      // marks: a control chosen in the tree, or marks held
      {ID_MARK_NUMBER, false, false, false}, {ID_MARK_FRAME, false, false, false},
      {ID_MARK_SPOTLIGHT, false, false, false}, {ID_MARK_REDACT, false, false, false},
      {ID_MARK_REMOVE_CONTROL, false, false, false}, {ID_MARK_REMOVE_ALL, false, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(EvaluateCommand(c.id, CommandState{}).enabled, c.withoutPicture);
    EXPECT_EQ(EvaluateCommand(c.id, Picture(false)).enabled, c.pictureWithoutRange);
    EXPECT_EQ(EvaluateCommand(c.id, Picture(true)).enabled, c.pictureWithRange);
  }
}

// A range flag set on its own must not be enough: the range rule also asks for a picture.
TEST(CommandTable, ARangeWithoutAPictureEnablesNothing) {
  CommandState s;
  s.hasRange = true;
  EXPECT_FALSE(EvaluateCommand(ID_COPY_RANGE, s).enabled);
  EXPECT_FALSE(EvaluateCommand(ID_SAVE_RANGE, s).enabled);
}

TEST(CommandTable, UndoPasteAndPreviousRangeFollowTheirOwnState) {
  struct Case {
    const char* name;
    int id;
    void (*set)(CommandState&);
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case.
  const Case cases[] = {
      {"undo needs a converted picture", ID_UNDO, [](CommandState& s) { s.hasConverted = true; }},
      {"paste follows the clipboard, picture or not", ID_PASTE,
       [](CommandState& s) { s.clipboardHasDib = true; }},
      {"previous range needs one", ID_SELECT_PREV_RANGE,
       [](CommandState& s) { s.prevRangeEmpty = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two halves show that the rule reads its own flag and no other. A picture with a range leaves
    // the command off; then a fresh state with just the one flag set turns it on, which also shows
    // that no picture is needed.
    CommandState s = Picture(true);
    EXPECT_FALSE(EvaluateCommand(c.id, s).enabled);
    s = CommandState{};
    c.set(s);
    EXPECT_TRUE(EvaluateCommand(c.id, s).enabled);
  }
}

TEST(CommandTable, OnlyTheViewCommandsAndTheElementsSwitchShowChecks) {
  struct Case {
    const char* name;
    int id;
    void (*set)(CommandState&);
  };
  const Case cases[] = {
      {"toolbar", ID_VIEW_TOOLBAR, [](CommandState& s) { s.toolbarVisible = true; }},
      {"status bar", ID_VIEW_STATUS_BAR, [](CommandState& s) { s.statusBarVisible = true; }},
      {"selection-frame window", ID_RECTSEL_WINDOW,
       [](CommandState& s) { s.rectSelVisible = true; }},
      {"elements without windows", ID_CAPTURE_ACCESSIBLE,
       [](CommandState& s) { s.accessibleOn = true; }},
  };
  // Collects the flags of all four cases in one state, which the last part of the test extends.
  CommandState allVisible;
  for (const Case& c : cases) c.set(allVisible);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandState s;
    // Compares the whole status: these commands stay enabled whether or not their check mark
    // shows.
    EXPECT_EQ(EvaluateCommand(c.id, s), (CommandStatus{true, false}));
    c.set(s);
    EXPECT_EQ(EvaluateCommand(c.id, s), (CommandStatus{true, true}));
    // Each check reads its own window only.
    for (const Case& other : cases) {
      if (other.id != c.id) {
        EXPECT_FALSE(EvaluateCommand(other.id, s).checked);
      }
    }
  }
  // No other command is ever checked, whatever the state.
  CommandState everything = allVisible;
  // Together with allVisible this makes every rule's condition hold, so the loop below can expect
  // each remaining command to be enabled as well as unchecked.
  everything.hasPicture = everything.hasRange = everything.hasConverted = true;
  everything.clipboardHasDib = true;
  everything.prevRangeEmpty = false;
  everything.controlSelected = everything.controlMarked = everything.hasMarks = true;
  for (const CMainFrame::FrameCommand& command : CMainFrame::Commands()) {
    if (command.id == ID_VIEW_TOOLBAR || command.id == ID_VIEW_STATUS_BAR ||
        command.id == ID_RECTSEL_WINDOW || command.id == ID_CAPTURE_ACCESSIBLE) {
      continue;
    }
    SCOPED_TRACE(command.id);
    EXPECT_EQ(EvaluateCommand(int(command.id), everything), (CommandStatus{true, false}));
  }
}

TEST(CommandTable, CommandsOutsideTheTableAreLeftEnabled) {
  // Numbers of the framework's standard commands that no menu, toolbar or key of the program
  // sends.
  for (int id : {57602, 57632, 57636, 57653}) {
    SCOPED_TRACE(id);
    // The lookup answers null for an unknown id, and evaluating such an id must still give enabled
    // and unchecked, even for an empty state.
    EXPECT_EQ(CMainFrame::CommandFor(static_cast<UINT>(id)), nullptr);
    EXPECT_EQ(EvaluateCommand(id, CommandState{}), (CommandStatus{true, false}));
  }
}

TEST(CommandTable, EachCommandIsListedOnceWithARuleAndAHandler) {
  std::set<UINT> seen;
  for (const CMainFrame::FrameCommand& command : CMainFrame::Commands()) {
    SCOPED_TRACE(command.id);
    // insert reports false in second when the id is already in the set, which is how a duplicate
    // entry shows.
    EXPECT_TRUE(seen.insert(command.id).second) << "listed twice";
    // Compares addresses, not contents: the lookup must return the very entry being visited, so
    // Commands() has to give access to the same storage on each call.
    EXPECT_EQ(CMainFrame::CommandFor(command.id), &command);
    // EvaluateRules would accept a null enabled rule as always enabled; the table must name its
    // rule explicitly instead.
    EXPECT_NE(command.enabled, nullptr);
    // Only the context menu's command is run by the view rather than the frame.
    EXPECT_EQ(command.handler == nullptr, command.id == ID_SELECT_THIS_CONTROL);
  }
}

TEST(CommandTable, EveryMenuToolbarAndAcceleratorCommandIsInTheTable) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  std::vector<UINT> ids;
  for (const UINT menuId : {IDR_MAINFRAME, IDR_CONTEXT_MENU, IDR_TREE_MENU}) {
    MenuHandle menu(LoadMenuW(instance, MAKEINTRESOURCEW(menuId)));
    // Stops the test if a menu is not in the test program's resources, since the ids collected
    // from it would be missing and the check below would prove less.
    ASSERT_TRUE(menu) << menuId;
    CollectMenuIds(menu.get(), ids);
  }
  size_t buttons = 0;
  // Returns a pointer to the first id and sets buttons to the number of them, so the pair forms
  // the range appended next.
  const UINT* button = MainToolbar::Buttons(buttons);
  ids.insert(ids.end(), button, button + buttons);
  HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  ASSERT_NE(accelerators, nullptr);
  // With a null buffer CopyAcceleratorTableW returns the number of entries, which sizes the
  // vector; the second call fills it.
  std::vector<ACCEL> keys(static_cast<size_t>(CopyAcceleratorTableW(accelerators, nullptr, 0)));
  CopyAcceleratorTableW(accelerators, keys.data(), static_cast<int>(keys.size()));
  for (const ACCEL& key : keys) ids.push_back(key.cmd);
  // Guards against an empty success: with few or no ids collected, the loop below would pass
  // without having checked much.
  ASSERT_GT(ids.size(), 40u);
  for (const UINT id : ids) {
    if (id == 0) continue;  // toolbar separators
    EXPECT_NE(CMainFrame::CommandFor(id), nullptr) << "command " << id << " has no entry";
  }
}
