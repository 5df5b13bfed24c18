#pragma once
// The program's main window: menu, toolbar with the zoom read-out, status bar, and a splitter
// holding the control tree (left) and the picture view (right). It holds the picture document
// (document/PictureDocument.h), receives every command, decides from the command table when
// each is enabled or checked, routes it to the document and shows the result. It also holds
// the capture session's timer and target and the save folder.
//
// The frame's code is split by subject: MainFrame_win.cpp (creation, dispatch, bars, zoom,
// read-outs), MainFrameCommands_win.cpp (the command table), MainFrameCapture_win.cpp (the
// capture session), MainFrameImage_win.cpp (conversions, transforms, undo) and
// MainFrameTransfer_win.cpp (copy, save, size text, paste, open, drop).

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/MainToolbar.h"
#include "app/Settings.h"
#include "app/Splitter.h"
#include "app/StatusBar.h"
#include "app/CommandTable.h"
#include "capture/ControlSnapshot.h"
#include "capture/Tree.h"
#include "document/PictureDocument.h"
#include "geometry/Rect.h"
#include "marks/Marks.h"
#include "text/PathText.h"
#include "ui/Handles.h"
#include "ui/Window.h"
#include "view/PicWnd.h"

// Which rectangle of the current picture a copy, save or size command takes.
enum class TransferScope { Whole = 0, Control = 1, Range = 2 };

class CMainFrame : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"ZephicMainFrame";

  explicit CMainFrame(Settings& settings);
  ~CMainFrame() override;

  // Creates the frame window from resource 128 (menu, accelerators, icon, title). False on
  // failure.
  bool LoadFrame();
  // Lets the frame take keyboard messages before they are dispatched (accelerators, modeless
  // dialogs).
  bool PreTranslateMessage(MSG& msg);
  // Brings the toolbar's buttons up to date; the message loop calls it when the queue is empty.
  void OnIdle();

  CPicWnd& View() { return m_view; }
  StatusBar& StatusBarPanes() { return m_wndStatusBar; }
  MainToolbar& Toolbar() { return m_wndToolBar; }
  KfxSplitter& Splitter() { return m_wndSplitter; }
  HWND TreeWindow() const { return m_wndTree.hwnd(); }
  CTree& Tree() { return m_wndTree; }
  // The DPI the frame's bars, tree and splitter are laid out for.
  int Dpi() const { return dpi_; }

  // The capture session.
  void OnCapture();
  // Turns the listing of elements without a window of their own on or off for later captures.
  void OnCaptureAccessible();
  void CaptureWindow(HWND target);
  void SelectControlAt(int x, int y);
  UINT_PTR CaptureTimer() const { return m_nCaptureTimer; }
  HWND CaptureTarget() const { return m_hCaptureTarget; }

  // The command table: each command of the menus, toolbar, accelerators and context menu with
  // its handler (null for the context menu's, which the view runs) and rules.
  using Handler = void (CMainFrame::*)();
  struct FrameCommand {
    UINT id;
    Handler handler;
    CommandPredicate enabled;
    CommandPredicate checked;  // null: never checked
  };
  static std::span<const FrameCommand> Commands();
  static const FrameCommand* CommandFor(UINT id);
  // A command's status in `state`; enabled and unchecked for ids outside the table.
  static CommandStatus EvaluateCommand(UINT id, const CommandState& state);

  // The state the command rules read.
  CommandState CurrentCommandState() const;
  // Runs a command as the menu, toolbar or an accelerator would: only when it is enabled.
  bool ExecuteCommand(UINT id);

  // Read-outs.
  void ShowDimensions(const Rect& r);
  void ShowCoordinates(const Rect& r);
  void ShowPixelColor(int32_t color);
  void ShowBitsText(const std::wstring& text);
  void UpdateFileSize(StatusBar::Drawing drawing = StatusBar::Drawing::kNow);
  void SetViewZoom(double zx, double zy);

  // Copy, save and size text.
  Rect ScopeRect(TransferScope scope) const;
  void CopyPictureToClipboard(TransferScope scope);
  void SavePictureAs(TransferScope scope);
  // The part of SavePictureAs after the dialog: writes the scope's picture to `path` as PNG or
  // BMP by its extension, or with the extension of the type chosen in the dialog appended
  // (PlanPictureSave). False when nothing could be written, with the system's reason in
  // `error` when it is given; an earlier file of that name is then as it was.
  bool SavePictureTo(TransferScope scope, const std::wstring& path, PictureFileType chosenType,
                     DWORD* error = nullptr);
  int CopySizeText(const Rect& rect);
  // The control map of the scope: asks for a path, then writes JSON or HTML by the chosen
  // filter (by the extension of `path` for SaveControlMapTo). False when nothing was written.
  void SaveControlMapAs(TransferScope scope);
  bool SaveControlMapTo(TransferScope scope, const std::wstring& path, DWORD* error = nullptr);
  const Rect& PrevRange() const { return m_document.PrevRange(); }
  const std::wstring& SaveDir() const { return m_strSaveDir; }

  // Paste, open and drop.
  void PastePicture();
  void OpenPictureFile();
  int LoadPictureFile(const std::wstring& path);
  void AdoptPicture(GdiBitmap bitmap, const wchar_t* rootText, int kind);
  const ControlSnapshot& Snapshot() const { return m_document.Snapshot(); }
  const PictureDocument& Document() const { return m_document; }

  // Colour-depth conversion, transforms and undo.
  int ConvertColorDepth(int bits, std::span<const uint8_t> fixedPalette);
  void TransformPicture(PictureTransform transform);
  void OnUndo();
  void EnsureProgressBar();

  // Marks on the control selected in the tree (MainFrameMarks_win.cpp).
  // The snapshot entry of the tree's selected item; nullopt without a picture or a selection.
  std::optional<uint32_t> SelectedControl() const;
  // Adds a mark of `kind` with its defaults on the selected control (a spotlight takes the
  // control into the picture's spotlight when there is one). False without a selected control.
  bool MarkSelectedControl(MarkKind kind);
  HWND ProgressBar() const { return m_wndProgress; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static const FrameCommand kCommands[];

  void PreCreateWindow(CREATESTRUCTW& cs);
  LRESULT OnCreate();
  bool OnCreateClient();
  void OnSize();
  // The window moved to a monitor of another DPI: takes the system's suggested rectangle and
  // rebuilds the images, fonts and layout of the bars, the tree and the splitter for `dpi`.
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnDestroy();
  void OnCommand(UINT id);
  void OnInitMenuPopup(HMENU menu);
  LRESULT OnNotify(const NMHDR& header, LPARAM lParam);
  LRESULT OnViewNotify(WPARAM code, LPARAM lParam);
  LRESULT OnTreeSelChanged();
  void OnPaletteChanged(HWND focusWindow);
  LRESULT OnQueryNewPalette();

  // Commands of the frame itself.
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFixed();
  void OnViewToolbar();
  void OnViewStatusBar();
  void OnAppExit();
  void OnHelpContents();
  void OnNextPane();
  void OnRectSelWindow();
  void OnSelectPrevRange();
  void OnCursorPaste();
  void OnNothing() {}
  void OnAppAbout();
  void OnOptions();
  void OnCopyWhole() { CopyPictureToClipboard(TransferScope::Whole); }
  void OnCopyControl() { CopyPictureToClipboard(TransferScope::Control); }
  void OnCopyRange() { CopyPictureToClipboard(TransferScope::Range); }
  void OnSaveWhole() { SavePictureAs(TransferScope::Whole); }
  void OnSaveControl() { SavePictureAs(TransferScope::Control); }
  void OnSaveRange() { SavePictureAs(TransferScope::Range); }
  void OnSaveMapWhole() { SaveControlMapAs(TransferScope::Whole); }
  void OnSaveMapControl() { SaveControlMapAs(TransferScope::Control); }
  void OnSaveMapRange() { SaveControlMapAs(TransferScope::Range); }
  void OnSizeWhole() { CopySizeText(ScopeRect(TransferScope::Whole)); }
  void OnSizeControl() { CopySizeText(ScopeRect(TransferScope::Control)); }
  void OnSizeRange() { CopySizeText(ScopeRect(TransferScope::Range)); }
  void OnPaste() { PastePicture(); }
  void OnOpen() { OpenPictureFile(); }
  void OnDropFiles(HDROP drop);
  // Records the range as the previous range when the scope is the range.
  void NoteScopeUsed(TransferScope scope);
  // The picture changed as a whole: bits read-out, file size, repaint.
  void ShowPictureFacts();
  void ResetTreeToSingleRoot(const wchar_t* text, int kind);
  void OnColor1Bit();
  void OnColor4Bits();
  void OnColor4BitsFixed();
  void OnColor8Bits();
  void OnColor16Bits();
  void OnColor24Bits();
  void OnGreyscale();
  void OnNegative();
  void OnFlip();
  void OnMirror();
  void OnRotateClockwise();
  void OnRotateCounterClockwise();
  void OnRotate180();
  void OnMarkNumber() { MarkSelectedControl(MarkKind::kNumber); }
  void OnMarkFrame() { MarkSelectedControl(MarkKind::kFrame); }
  void OnMarkSpotlight() { MarkSelectedControl(MarkKind::kSpotlight); }
  void OnMarkRedact() { MarkSelectedControl(MarkKind::kRedact); }
  void OnRemoveControlMarks();
  void OnRemoveAllMarks();
  // The marks changed: the view shows them anew.
  void ShowMarks();
  // WM_CONTEXTMENU from the tree, at screen point (x, y) or (-1, -1) from the keyboard.
  void OnTreeContextMenu(int x, int y);

  void OnTimer(UINT_PTR id);
  void OnHotKey();
  void ArmCapture(HWND target);

  Settings& settings_;
  UINT currentCommand_ = 0;
  int dpi_ = kBaseDpi;
  GdiFont treeFont_;  // null until the window moves to another DPI: the tree's own font till then

  // Members in the documented order.
  KfxSplitter m_wndSplitter;
  // The pictures, the control snapshot (the control rectangle table, the capture offset, the
  // items the tree shows), the orientation and the previous range.
  PictureDocument m_document;
  UINT_PTR m_nCaptureTimer = 0;
  HWND m_hCaptureTarget = nullptr;
  std::wstring m_strSaveDir;
  MainToolbar m_wndToolBar;
  StatusBar m_wndStatusBar;
  HWND m_wndProgress = nullptr;  // progress bar over pane 59147, made on first use

  CPicWnd m_view{m_document, settings_.m_ptSelDlg};
  CTree m_wndTree;
  HACCEL accelerators_ = nullptr;
};
