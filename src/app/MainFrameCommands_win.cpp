// The frame's commands: one table binding each command to its handler and its rules, and the
// loops that run a command, update the menus and update the toolbar from that table.
#include "app/MainFrame.h"

#include "app/Globals.h"
#include "resource.h"
#include "transfer/Clipboard.h"

namespace {

using namespace command_rules;

}  // namespace

// Each row holds the identifier, the handler, the rule that enables the command and the rule that
// checks it; a null last entry means the command has no check mark. Running a command, opening a
// menu and updating the toolbar all read these rows, so a new command needs its row here and its
// rules are not repeated elsewhere. Identifiers must be unique, because the lookup stops at the
// first match. A null handler makes ExecuteCommand return false, leaving the command to other
// code.
const CMainFrame::FrameCommand CMainFrame::kCommands[] = {
    // File
    {ID_OPEN, &CMainFrame::OnOpen, Always, nullptr},
    {ID_SAVE_WHOLE, &CMainFrame::OnSaveWhole, PictureHeld, nullptr},
    {ID_SAVE_CONTROL, &CMainFrame::OnSaveControl, PictureHeld, nullptr},
    {ID_SAVE_RANGE, &CMainFrame::OnSaveRange, RangeHeld, nullptr},
    {ID_SAVE_MAP_WHOLE, &CMainFrame::OnSaveMapWhole, PictureHeld, nullptr},
    {ID_SAVE_MAP_CONTROL, &CMainFrame::OnSaveMapControl, PictureHeld, nullptr},
    {ID_SAVE_MAP_RANGE, &CMainFrame::OnSaveMapRange, RangeHeld, nullptr},
    {ID_APP_EXIT, &CMainFrame::OnAppExit, Always, nullptr},
    // The framework's new and open commands: the program registers no document types.
    {ID_FILE_NEW, &CMainFrame::OnNothing, Always, nullptr},
    {ID_FILE_OPEN, &CMainFrame::OnNothing, Always, nullptr},
    // Edit
    {ID_COPY_WHOLE, &CMainFrame::OnCopyWhole, PictureHeld, nullptr},
    {ID_COPY_CONTROL, &CMainFrame::OnCopyControl, PictureHeld, nullptr},
    {ID_COPY_RANGE, &CMainFrame::OnCopyRange, RangeHeld, nullptr},
    {ID_SIZE_WHOLE, &CMainFrame::OnSizeWhole, PictureHeld, nullptr},
    {ID_SIZE_CONTROL, &CMainFrame::OnSizeControl, PictureHeld, nullptr},
    {ID_SIZE_RANGE, &CMainFrame::OnSizeRange, RangeHeld, nullptr},
    {ID_PASTE, &CMainFrame::OnPaste, ClipboardOffersPicture, nullptr},
    {ID_UNDO, &CMainFrame::OnUndo, ConvertedPictureHeld, nullptr},
    {ID_CURSOR_PASTE, &CMainFrame::OnCursorPaste, PictureHeld, nullptr},
    {ID_SELECT_PREV_RANGE, &CMainFrame::OnSelectPrevRange, PreviousRangeHeld, nullptr},
    // Capture
    {ID_CAPTURE, &CMainFrame::OnCapture, Always, nullptr},
    {ID_OPTIONS, &CMainFrame::OnOptions, Always, nullptr},
    {ID_CAPTURE_ACCESSIBLE, &CMainFrame::OnCaptureAccessible, Always, AccessibleOn},
    // Convert
    {ID_COLOR_1BIT, &CMainFrame::OnColor1Bit, PictureHeld, nullptr},
    {ID_COLOR_4BITS, &CMainFrame::OnColor4Bits, PictureHeld, nullptr},
    {ID_COLOR_4BITS_FIXED, &CMainFrame::OnColor4BitsFixed, PictureHeld, nullptr},
    {ID_COLOR_8BITS, &CMainFrame::OnColor8Bits, PictureHeld, nullptr},
    {ID_COLOR_16BITS, &CMainFrame::OnColor16Bits, PictureHeld, nullptr},
    {ID_COLOR_24BITS, &CMainFrame::OnColor24Bits, PictureHeld, nullptr},
    {ID_GREYSCALE, &CMainFrame::OnGreyscale, PictureHeld, nullptr},
    {ID_NEGATIVE, &CMainFrame::OnNegative, PictureHeld, nullptr},
    {ID_FLIP, &CMainFrame::OnFlip, PictureHeld, nullptr},
    {ID_MIRROR, &CMainFrame::OnMirror, PictureHeld, nullptr},
    {ID_ROTATE_CW, &CMainFrame::OnRotateClockwise, PictureHeld, nullptr},
    {ID_ROTATE_CCW, &CMainFrame::OnRotateCounterClockwise, PictureHeld, nullptr},
    {ID_ROTATE_180, &CMainFrame::OnRotate180, PictureHeld, nullptr},
    // Image > Marks, and the tree's context menu
    {ID_MARK_NUMBER, &CMainFrame::OnMarkNumber, ControlSelected, nullptr},
    {ID_MARK_FRAME, &CMainFrame::OnMarkFrame, ControlSelected, nullptr},
    {ID_MARK_SPOTLIGHT, &CMainFrame::OnMarkSpotlight, ControlSelected, nullptr},
    {ID_MARK_REDACT, &CMainFrame::OnMarkRedact, ControlSelected, nullptr},
    {ID_MARK_REMOVE_CONTROL, &CMainFrame::OnRemoveControlMarks, ControlMarked, nullptr},
    {ID_MARK_REMOVE_ALL, &CMainFrame::OnRemoveAllMarks, MarksHeld, nullptr},
    // View
    {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar, Always, ToolbarVisible},
    {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar, Always, StatusBarVisible},
    {ID_RECTSEL_WINDOW, &CMainFrame::OnRectSelWindow, Always, RectSelVisible},
    {ID_ZOOM_X1, &CMainFrame::OnZoomFixed, PictureHeld, nullptr},
    {ID_ZOOM_X2, &CMainFrame::OnZoomFixed, PictureHeld, nullptr},
    {ID_ZOOM_X4, &CMainFrame::OnZoomFixed, PictureHeld, nullptr},
    {ID_ZOOM_X8, &CMainFrame::OnZoomFixed, PictureHeld, nullptr},
    {ID_ZOOM_X16, &CMainFrame::OnZoomFixed, PictureHeld, nullptr},
    {ID_ZOOM_IN, &CMainFrame::OnZoomIn, PictureHeld, nullptr},
    {ID_ZOOM_OUT, &CMainFrame::OnZoomOut, PictureHeld, nullptr},
    // Window: the pane keys (accelerators only)
    {ID_NEXT_PANE, &CMainFrame::OnNextPane, Always, nullptr},
    {ID_PREV_PANE, &CMainFrame::OnNextPane, Always, nullptr},
    // Keys of the accelerator table that the program gives no meaning: they do nothing.
    {ID_FILE_SAVE, &CMainFrame::OnNothing, Always, nullptr},
    {ID_EDIT_UNDO, &CMainFrame::OnNothing, Always, nullptr},
    {ID_EDIT_CUT, &CMainFrame::OnNothing, Always, nullptr},
    {ID_EDIT_PASTE, &CMainFrame::OnNothing, Always, nullptr},
    // Help
    {ID_HELP_CONTENTS, &CMainFrame::OnHelpContents, Always, nullptr},
    {ID_APP_ABOUT, &CMainFrame::OnAppAbout, Always, nullptr},
    // The picture's context menu: the view handles it itself; listed for its rule.
    {ID_SELECT_THIS_CONTROL, nullptr, Always, nullptr},
};

// The span refers to the static table, so it stays valid after the call and nothing needs to be
// freed.
std::span<const CMainFrame::FrameCommand> CMainFrame::Commands() {
  return kCommands;
}

// A linear search that returns null for an identifier without a row. The two callers treat that
// differently: EvaluateCommand answers with a default status, ExecuteCommand declines to run
// anything.
const CMainFrame::FrameCommand* CMainFrame::CommandFor(UINT id) {
  for (const FrameCommand& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// Works only from the table and the given state, so a caller can gather the state once and put
// many commands to it.
CommandStatus CMainFrame::EvaluateCommand(UINT id, const CommandState& state) {
  const FrameCommand* command = CommandFor(id);
  // Not one of the program's commands: nothing decides against it.
  if (command == nullptr) return CommandStatus{};
  return EvaluateRules(command->enabled, command->checked, state);
}

// Gathers what the rules may ask about into one value, read afresh at each call and not kept. A
// new rule that depends on something else needs a field in CommandState that is filled here;
// otherwise it sees the default.
CommandState CMainFrame::CurrentCommandState() const {
  CommandState state;
  state.hasPicture = m_document.HasPicture();
  state.hasRange = m_view.HasRange();
  state.hasConverted = m_document.HasConverted();
  state.prevRangeEmpty = m_document.PrevRange().IsEmpty();
  // IsWindowVisible also takes the parent windows into account, so both bars count as hidden while
  // the frame itself is hidden.
  state.toolbarVisible = IsWindowVisible(m_wndToolBar.hwnd()) != FALSE;
  state.statusBarVisible = IsWindowVisible(m_wndStatusBar.hwnd()) != FALSE;
  state.rectSelVisible = m_view.IsRectSelVisible();
  // Control 0, the root, is a valid selection, so the optional is tested and not its value. With
  // nothing selected, both control fields keep their defaults.
  if (const std::optional<uint32_t> control = SelectedControl()) {
    state.controlSelected = true;
    state.controlMarked = m_document.HasMarksOn(static_cast<int32_t>(*control));
  }
  state.hasMarks = m_document.HasMarks();
  state.accessibleOn = g_bAccessible != 0;
  // The clipboard is opened briefly for each update.
  state.clipboardHasDib = ClipboardOffersPicture();
  return state;
}

// True means that the handler ran, not that it succeeded: a conversion refused for its size still
// returns true and reports the failure in a message. False means an unknown command, one without a
// handler, or one its rule disables at this moment. The state is read again here because it may
// have changed since the menu or toolbar was last updated.
bool CMainFrame::ExecuteCommand(UINT id) {
  const FrameCommand* command = CommandFor(id);
  if (command == nullptr || command->handler == nullptr) return false;
  // A disabled command never runs, also not from an accelerator.
  if (!EvaluateRules(command->enabled, command->checked, CurrentCommandState()).enabled) {
    return false;
  }
  // Tells a handler shared by several rows which command it is serving: the five fixed zoom
  // commands all run OnZoomFixed. It is set only while the handler runs, and a command run from
  // within a handler also ends by setting it to 0, so a handler should read it first.
  currentCommand_ = id;
  (this->*command->handler)();
  currentCommand_ = 0;
  return true;
}

void CMainFrame::OnCommand(UINT id) {
  ExecuteCommand(id);
}

void CMainFrame::OnInitMenuPopup(HMENU menu) {
  // One state serves the whole menu, so the clipboard is opened once per opening and not once per
  // item.
  const CommandState state = CurrentCommandState();
  // On failure the count is -1, and the loop then does nothing.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or sub-menu
    const CommandStatus status = EvaluateCommand(id, state);
    // Items are addressed by position because `i` is an index; without MF_BYPOSITION it would be
    // taken for a command identifier.
    EnableMenuItem(menu, static_cast<UINT>(i),
                   MF_BYPOSITION | (status.enabled ? MF_ENABLED : MF_GRAYED));
    // Written for unchecked items too, so a mark from an earlier opening is removed once its rule
    // no longer holds.
    CheckMenuItem(menu, static_cast<UINT>(i),
                  MF_BYPOSITION | (status.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CMainFrame::OnIdle() {
  // Without a frame window there is no toolbar to update, so idle processing ends before any state
  // is gathered.
  if (!HasWindow()) return;
  const CommandState state = CurrentCommandState();
  size_t count = 0;
  // The call sets `count` through a reference, and the loop relies on it for the array's length.
  const UINT* buttons = MainToolbar::Buttons(count);
  for (size_t i = 0; i < count; ++i) {
    // Uses the same evaluation as the menus, so a button and a menu item for the same command
    // agree.
    const CommandStatus status = EvaluateCommand(buttons[i], state);
    m_wndToolBar.EnableButton(buttons[i], status.enabled);
    m_wndToolBar.CheckButton(buttons[i], status.checked);
  }
}
