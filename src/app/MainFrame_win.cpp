/*
 * Implements the program's main window: a tool bar and a status bar around a splitter that holds a
 * control tree and a picture view. Creation runs from LoadFrame through WM_CREATE to OnCreate,
 * which builds the bars and then the panes, and a failure anywhere makes LoadFrame return false.
 * After that HandleMessage is the entry point for window messages, while PreTranslateMessage sees
 * queued ones earlier. The view and the tree report changes by message, and the handlers turn
 * these into pane texts, drawing on the document's current bitmap and control snapshot. The
 * settings object supplies position, splitter width and display bits at the start and takes the
 * position and width back in OnDestroy.
 */
#include "app/MainFrame.h"

#include <commctrl.h>
#include <windowsx.h>

#include <iterator>

#include "app/AboutDlg.h"
#include "app/FramePlacement.h"
#include "app/Globals.h"
#include "app/HelpFiles.h"
#include "app/HelpFiles_win.h"
#include "app/OptionSheet.h"
#include "app/StatusTexts.h"
#include "app/ZoomSteps.h"
#include "capture/ControlPicking.h"
#include "capture/ScreenArea.h"
#include "image/DibGdi.h"
#include "resource.h"
#include "geometry/Rect_win.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/WideText.h"
#include "ui/Dialog.h"
#include "ui/ResourceLanguage.h"

namespace {


}  // namespace

// Only a reference is kept, and OnDestroy still writes through it, so the settings must outlive
// the window.
CMainFrame::CMainFrame(Settings& settings) : settings_(settings) {}

CMainFrame::~CMainFrame() = default;

// ---- creation ----------------------------------------------------------------------------

void CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  // The saved rectangle may lie partly or wholly off the present screen, so it is fitted to the
  // screen area first. The structure wants sizes, not far edges: a fitted (30,40)-(730,540)
  // becomes position 30,40 and size 700 x 500.
  const Rect placement = MainFramePlacement(RectOf(GetScreenArea()), settings_.m_rcMainWnd);
  cs.x = placement.left;
  cs.y = placement.top;
  cs.cx = static_cast<int>(placement.Width());
  cs.cy = static_cast<int>(placement.Height());
}

bool CMainFrame::LoadFrame() {
  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS;
  wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A class brush given as a system colour is the colour index plus one, which keeps index 0 apart
  // from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterWindowClass(wc)) return false;

  const std::wstring title = LoadResString(IDR_MAINFRAME);
  accelerators_ = LoadAcceleratorsW(Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  CREATESTRUCTW cs{};
  PreCreateWindow(cs);
  HMENU menu = LoadResMenu(IDR_MAINFRAME);  // owned-by: the frame

  if (CreateWindowOfClass(kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, cs.x,
                          cs.y, cs.cx, cs.cy, nullptr, menu) == nullptr) {
    // A window destroys its own menu, so the handle is released here only when creation failed.
    if (menu != nullptr) DestroyMenu(menu);
    return false;
  }
  return true;
}

// Returning -1 from WM_CREATE makes the system destroy the window and CreateWindow return null,
// which LoadFrame reports as false.
LRESULT CMainFrame::OnCreate() {
  dpi_ = WindowDpi(hwnd());
  if (!m_wndToolBar.Create(hwnd(), ID_VIEW_TOOLBAR)) return -1;
  if (!m_wndStatusBar.Create(hwnd(), ID_VIEW_STATUS_BAR)) return -1;

  wchar_t module[MAX_PATH] = L"";
  // The limit is one less than the zero-filled buffer, so the last character stays zero even when
  // a long path is cut.
  GetModuleFileNameW(nullptr, module, 259);
  m_strSaveDir = module;
  // Keeps the folder without its trailing backslash: C:\Tools\app.exe becomes C:\Tools.
  if (const size_t slash = m_strSaveDir.find_last_of(L'\\'); slash != std::wstring::npos) {
    m_strSaveDir.resize(slash);
  }

  if (!OnCreateClient()) return -1;

  // The panes are filled last because UpdateFileSize also asks the view for its size rectangle, so
  // the view must exist by then.
  ShowDimensions(Rect{});
  ShowCoordinates(Rect{});
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COLOR, L"");
  ShowBitsText(L"");
  UpdateFileSize();
  return 0;
}

// The splitter comes first because it is the parent of both panes, and they are handed to it only
// once both exist. It can share ID_FIRST_PANE with the tree because the two have different
// parents.
bool CMainFrame::OnCreateClient() {
  if (!m_wndSplitter.Create(hwnd(), ID_FIRST_PANE)) return false;
  if (!m_wndTree.Create(m_wndSplitter.hwnd(), RECT{0, 0, settings_.m_nSplitterPos, 100},
                        ID_FIRST_PANE)) {
    return false;
  }
  const RECT viewRect{0, 0, 0, 0};
  if (!m_view.Create(m_wndSplitter.hwnd(), viewRect, ID_FIRST_PANE + 1,
                     (settings_.m_dwDispBits & kDispBitRectSelVisible) != 0)) {
    return false;
  }
  m_wndSplitter.SetPanes(m_wndTree.hwnd(), m_view.hwnd(), settings_.m_nSplitterPos);
  m_view.SetBackColor(g_crBkColor);
  return true;
}

// The bars are laid out first, since their heights decide what is left for the splitter. With a
// client height of 480, a tool bar of 28 and a status bar of 22, the splitter starts at 28 and is
// 430 high. A hidden bar takes no room, and a window too low for both bars gives height 0, not a
// negative one.
void CMainFrame::OnSize() {
  m_wndToolBar.Resize();
  m_wndStatusBar.Resize();
  RECT client;
  GetClientRect(hwnd(), &client);
  int top = 0;
  int bottom = client.bottom;
  // IsWindowVisible also looks at the parents, so both bars count as hidden while the frame itself
  // is not shown.
  if (IsWindowVisible(m_wndToolBar.hwnd())) {
    RECT bar;
    GetWindowRect(m_wndToolBar.hwnd(), &bar);
    top = bar.bottom - bar.top;
  }
  if (IsWindowVisible(m_wndStatusBar.hwnd())) {
    RECT bar;
    GetWindowRect(m_wndStatusBar.hwnd(), &bar);
    bottom -= bar.bottom - bar.top;
  }
  if (m_wndSplitter.HasWindow()) {
    MoveWindow(m_wndSplitter.hwnd(), 0, top, client.right, std::max(0, bottom - top), TRUE);
  }
}

// The old DPI is kept because the splitter needs both values to convert its position. Bars, font
// and panes are changed before the window takes the rectangle the system suggests.
void CMainFrame::OnDpiChanged(int dpi, const RECT& suggested) {
  const int previous = dpi_;
  dpi_ = UsableDpi(dpi);
  m_wndToolBar.ApplyDpi(dpi_);
  m_wndStatusBar.ApplyDpi(dpi_);
  if (GdiFont font = CreateMessageFontForDpi(dpi_)) {
    // The tree gets the new font before treeFont_ lets go of the old one, so it never draws with a
    // deleted font. If no font can be made, the old one stays in use.
    SendMessageW(m_wndTree.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    treeFont_ = std::move(font);
  }
  m_wndTree.ApplyDpi(dpi_);
  m_wndSplitter.ApplyDpi(previous, dpi_);
  SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // SetWindowPos brings WM_SIZE only when the size changes, but the bar heights may differ even at
  // the same size, so the layout is run explicitly.
  OnSize();
}

void CMainFrame::OnDestroy() {
  // A minimised window reports a position that is no use at the next start, so the earlier
  // settings are left alone. The splitter can still be asked here because a parent gets WM_DESTROY
  // before its children are destroyed.
  if (!IsIconic(hwnd())) {
    RECT window;
    GetWindowRect(hwnd(), &window);
    settings_.m_rcMainWnd = RectOf(window);
    settings_.m_nSplitterPos = m_wndSplitter.GetColumnWidth();
  }
  PostQuitMessage(0);
}

// ---- message dispatch ----------------------------------------------------------------------

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_SIZE: OnSize(); return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    // The frame has nothing to type into, so focus goes on to the view.
    case WM_SETFOCUS:
      if (m_view.HasWindow()) SetFocus(m_view.hwnd());
      return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case UWM_VIEWNOTIFY: return OnViewNotify(wParam, lParam);
    case UWM_SELCHANGE: return OnTreeSelChanged();
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wParam)); return DefaultHandling(message, wParam, lParam);
    case WM_HOTKEY: OnHotKey(); return 0;
    case WM_CONTEXTMENU:
      // Only a click in the tree has a menu here. GET_X_LPARAM and GET_Y_LPARAM keep the sign,
      // which matters on monitors left of or above the primary one.
      if (reinterpret_cast<HWND>(wParam) != m_wndTree.hwnd()) {
        return DefaultHandling(message, wParam, lParam);
      }
      OnTreeContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    default: return DefaultHandling(message, wParam, lParam);
  }
}

// Returns true when the message is used up and must not be dispatched again. Dialogs come first,
// so their keys are not taken by the frame's accelerators.
bool CMainFrame::PreTranslateMessage(MSG& msg) {
  if (Dialog::PreTranslateDialogMessage(msg)) return true;
  return accelerators_ != nullptr && TranslateAcceleratorW(hwnd(), accelerators_, &msg) != 0;
}

LRESULT CMainFrame::OnNotify(const NMHDR& header, LPARAM lParam) {
  if (header.code == TTN_GETDISPINFOW) {
    // Tooltips: the part of the command's string after the line break.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // Static because the tooltip reads the text after this handler has returned. Each request
    // overwrites the one before, and at most 127 characters are kept.
    static wchar_t text[128];
    text[0] = L'\0';
    const std::wstring command = LoadResString(static_cast<UINT>(header.idFrom));
    lstrcpynW(text, command.c_str(), 128);
    const wchar_t* tip = wcschr(text, L'\n');
    // "Copy the picture\nCopy" shows "Copy"; a string with no line break shows no tip.
    info->lpszText = const_cast<wchar_t*>(tip != nullptr ? tip + 1 : L"");
    return 0;
  }
  return 0;
}

// ---- zoom ------------------------------------------------------------------------------------

void CMainFrame::SetViewZoom(double zx, double zy) {
  m_view.SetZoom(zx, zy);
  if (m_view.HasWindow()) InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  // The read-out shows the horizontal factor only.
  m_wndToolBar.SetZoomText(WidenAscii(ZoomText(zx)));
}

void CMainFrame::OnZoomIn() {
  ZoomFactors zoom;
  m_view.GetZoom(zoom.x, zoom.y);
  // When there is no further step the result is empty, and zoom and read-out stay as they are.
  if (const auto next = ZoomInStep(zoom)) SetViewZoom(next->x, next->y);
}

void CMainFrame::OnZoomOut() {
  ZoomFactors zoom;
  m_view.GetZoom(zoom.x, zoom.y);
  if (const auto next = ZoomOutStep(zoom)) SetViewZoom(next->x, next->y);
}

void CMainFrame::OnZoomFixed() {
  // One handler serves the fixed zoom commands, so currentCommand_ must still hold the command
  // being run.
  if (const auto zoom = FixedZoomForCommand(static_cast<int>(currentCommand_))) {
    SetViewZoom(*zoom, *zoom);
  }
}

// ---- bars, panes, help, exit ----------------------------------------------------------------

void CMainFrame::OnViewToolbar() {
  ShowWindow(m_wndToolBar.hwnd(), IsWindowVisible(m_wndToolBar.hwnd()) ? SW_HIDE : SW_SHOW);
  // Showing or hiding a child sends the frame no WM_SIZE, so the splitter is fitted to the freed
  // or taken space here.
  OnSize();
}

void CMainFrame::OnViewStatusBar() {
  ShowWindow(m_wndStatusBar.hwnd(), IsWindowVisible(m_wndStatusBar.hwnd()) ? SW_HIDE : SW_SHOW);
  OnSize();
}

// Posted, not sent, so the command handler returns before the window starts to close.
void CMainFrame::OnAppExit() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void CMainFrame::OnNextPane() { m_wndSplitter.ActivateNextPane(); }

void CMainFrame::OnHelpContents() {
  // Where the system has no help engine for the help file (or the file is missing), the user
  // guide beside the program opens instead, in the language the menus speak.
  wchar_t module[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u16string program = ToU16(module);
  const std::wstring help = ToWide(HelpFilePath(program));
  if (GetFileAttributesW(help.c_str()) != INVALID_FILE_ATTRIBUTES &&
      WinHelpW(hwnd(), help.c_str(), HELP_CONTEXT, 1)) {
    return;
  }
  // Any resource language other than English gets the Japanese guide. If no guide is found the
  // command does nothing.
  const UiLanguage language =
      ResourceLanguage() == kEnglishLanguageId ? UiLanguage::English : UiLanguage::Japanese;
  const std::wstring guide = ExistingGuidePath(module, language);
  if (!guide.empty()) {
    ShellExecuteW(hwnd(), L"open", guide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

// ---- palettes --------------------------------------------------------------------------------

void CMainFrame::OnPaletteChanged(HWND focusWindow) {
  DefaultHandling(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWindow), 0);
  if (m_view.HasWindow()) {
    // The system sends palette messages to top-level windows only, so the view depends on this
    // forwarding. The window that caused the change goes along.
    SendMessageW(m_view.hwnd(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWindow), 0);
  }
}

LRESULT CMainFrame::OnQueryNewPalette() {
  return m_view.HasWindow() ? SendMessageW(m_view.hwnd(), WM_QUERYNEWPALETTE, 0, 0) : 0;
}

// ---- read-outs -------------------------------------------------------------------------------

void CMainFrame::ShowDimensions(const Rect& r) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_DIMENSIONS, WidenAscii(DimensionsText(r)));
}

void CMainFrame::ShowCoordinates(const Rect& r) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COORDS, WidenAscii(CoordinatesText(r)));
}

void CMainFrame::ShowPixelColor(int32_t color) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COLOR, WidenAscii(PixelColorText(color)));
}

void CMainFrame::ShowBitsText(const std::wstring& text) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_BITS, text);
}

void CMainFrame::ShowPictureFacts() {
  std::wstring bits;
  WindowDc dc(hwnd());
  DibBitsText(dc.get(), m_document.CurrentBitmap(), bits);
  // The panes are drawn with the view, which is repainted whole: one drawing of the bar.
  m_wndStatusBar.SetPaneText(ID_INDICATOR_BITS, bits, StatusBar::Drawing::kWithNextPaint);
  UpdateFileSize(StatusBar::Drawing::kWithNextPaint);
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
}

// With no bitmap, or one GetObject cannot describe, the description stays empty and the pane shows
// no size. A 24-bit picture of 100 x 100 has rows of 300 bytes, 30000 in all, and shows 29KB.
void CMainFrame::UpdateFileSize(StatusBar::Drawing drawing) {
  std::optional<BitmapDescription> description;
  if (HBITMAP current = m_document.CurrentBitmap()) {
    BITMAP bm{};
    if (GetObjectW(current, sizeof(bm), &bm) != 0) {
      description = BitmapDescription{bm.bmWidth, bm.bmWidthBytes, bm.bmBitsPixel};
    }
  }
  m_wndStatusBar.SetPaneText(ID_INDICATOR_FILESIZE,
                             WidenAscii(FileSizeText(description, m_view.GetSizeRect())), drawing);
}

// ---- notifications from the view and the tree ----------------------------------------------

LRESULT CMainFrame::OnViewNotify(WPARAM code, LPARAM lParam) {
  // The code decides what lParam is: a rectangle pointer, a colour, a drop handle, or a point with
  // x in the low word and y in the high one. Rectangles are converted at once, since the sender's
  // data need only last for the call.
  switch (code) {
    case VN_RANGESIZE:
      ShowDimensions(RectOf(*reinterpret_cast<const RECT*>(lParam)));
      break;
    case VN_RANGECOORDS:
      ShowCoordinates(RectOf(*reinterpret_cast<const RECT*>(lParam)));
      // The size shown depends on the view's range, so it is worked out again when the range
      // moves.
      UpdateFileSize();
      break;
    case VN_PIXELCOLOR: ShowPixelColor(static_cast<int32_t>(lParam)); break;
    case VN_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(lParam)); break;
    case VN_PICKCONTROL: SelectControlAt(LOWORD(lParam), HIWORD(lParam)); break;
    default: break;
  }
  return 0;
}

LRESULT CMainFrame::OnTreeSelChanged() {
  const std::optional<uint32_t> entry = m_wndTree.GetCaretItemData();
  if (!entry) {
    m_view.ShowControl(nullptr);
  } else {
    const Rect rc = m_document.ControlRect(*entry);
    ShowDimensions(rc);
    ShowCoordinates(rc);
    // The pointer is to a local, so the view must take what it needs before it returns.
    m_view.ShowControl(&rc);
  }
  UpdateFileSize();
  return 0;
}

void CMainFrame::SelectControlAt(int x, int y) {
  const ControlSnapshot& snapshot = m_document.Snapshot();
  // The search gives a position in the snapshot, but the tree finds items by their entry value,
  // hence the translation. A point over no control leaves the selection alone.
  if (const std::optional<size_t> item = SmallestControlAt(snapshot, x, y)) {
    m_wndTree.SelectItemWithData(snapshot.items[*item].entry);
  }
}

void CMainFrame::OnAppAbout() {
  CAboutDlg about;
  about.DoModal(hwnd());
}

void CMainFrame::OnOptions() {
  // The language takes effect at the next start: the menus and dialogs are already made.
  if (const std::optional<OptionValues> chosen =
          RunOptionsSheet(hwnd(), OptionValues{g_crBkColor, g_nLanguage})) {
    g_crBkColor = chosen->backColor;
    g_nLanguage = chosen->language;
    // Unlike the language, the new background shows at once. Cancelling gives an empty result and
    // changes nothing.
    m_view.SetBackColor(g_crBkColor);
  }
}

void CMainFrame::OnRectSelWindow() {
  // Read before the toggle, because both the new state and the saved bit are derived from the old
  // one. OnCreateClient uses the bit at the next start.
  const bool visible = m_view.IsRectSelVisible();
  m_view.ShowRectSelDlg(!visible);
  if (visible) settings_.m_dwDispBits &= ~kDispBitRectSelVisible;
  else settings_.m_dwDispBits |= kDispBitRectSelVisible;
}

void CMainFrame::OnSelectPrevRange() {
  m_view.SetRange(m_document.MapRectFromCapture(m_document.PrevRange()));
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
}

void CMainFrame::OnCursorPaste() {
  SendMessageW(m_view.hwnd(), WM_COMMAND, ID_CURSOR_PASTE, 0);
}
