#include "app/MainFrame.h"

#include <commctrl.h>

#include <iterator>

#include "app/AboutDlg.h"
#include "app/FramePlacement.h"
#include "app/Globals.h"
#include "app/OptionSheet.h"
#include "app/StatusTexts.h"
#include "app/ZoomSteps.h"
#include "capture/ControlPicking.h"
#include "capture/ScreenArea.h"
#include "image/DibGdi.h"
#include "transfer/Clipboard.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dialog.h"
#include "ui/PrivateMessages.h"

namespace {

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

const CMainFrame::CommandHandler CMainFrame::kHandlers[] = {
    {ID_ZOOM_IN, &CMainFrame::OnZoomIn},
    {ID_ZOOM_OUT, &CMainFrame::OnZoomOut},
    {ID_ZOOM_X1, &CMainFrame::OnZoomFixed},
    {ID_ZOOM_X2, &CMainFrame::OnZoomFixed},
    {ID_ZOOM_X4, &CMainFrame::OnZoomFixed},
    {ID_ZOOM_X8, &CMainFrame::OnZoomFixed},
    {ID_ZOOM_X16, &CMainFrame::OnZoomFixed},
    {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar},
    {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar},
    {ID_APP_EXIT, &CMainFrame::OnAppExit},
    {ID_HELP_CONTENTS, &CMainFrame::OnHelpContents},
    {ID_NEXT_PANE, &CMainFrame::OnNextPane},
    {ID_PREV_PANE, &CMainFrame::OnNextPane},
    {ID_RECTSEL_WINDOW, &CMainFrame::OnRectSelWindow},
    {ID_SELECT_PREV_RANGE, &CMainFrame::OnSelectPrevRange},
    {ID_CURSOR_PASTE, &CMainFrame::OnCursorPaste},
    // The framework's new and open commands: the program registers no document types.
    {ID_COPY_WHOLE, &CMainFrame::OnCopyWhole},
    {ID_COPY_CONTROL, &CMainFrame::OnCopyControl},
    {ID_COPY_RANGE, &CMainFrame::OnCopyRange},
    {ID_SAVE_WHOLE, &CMainFrame::OnSaveWhole},
    {ID_SAVE_CONTROL, &CMainFrame::OnSaveControl},
    {ID_SAVE_RANGE, &CMainFrame::OnSaveRange},
    {ID_SAVE_MAP_WHOLE, &CMainFrame::OnSaveMapWhole},
    {ID_SAVE_MAP_CONTROL, &CMainFrame::OnSaveMapControl},
    {ID_SAVE_MAP_RANGE, &CMainFrame::OnSaveMapRange},
    {ID_SIZE_WHOLE, &CMainFrame::OnSizeWhole},
    {ID_SIZE_CONTROL, &CMainFrame::OnSizeControl},
    {ID_SIZE_RANGE, &CMainFrame::OnSizeRange},
    {ID_PASTE, &CMainFrame::OnPaste},
    {ID_OPEN, &CMainFrame::OnOpen},
    {ID_COLOR_1BIT, &CMainFrame::OnColor1Bit},
    {ID_COLOR_4BITS, &CMainFrame::OnColor4Bits},
    {ID_COLOR_4BITS_FIXED, &CMainFrame::OnColor4BitsFixed},
    {ID_COLOR_8BITS, &CMainFrame::OnColor8Bits},
    {ID_COLOR_16BITS, &CMainFrame::OnColor16Bits},
    {ID_COLOR_24BITS, &CMainFrame::OnColor24Bits},
    {ID_GREYSCALE, &CMainFrame::OnGreyscale},
    {ID_NEGATIVE, &CMainFrame::OnNegative},
    {ID_FLIP, &CMainFrame::OnFlip},
    {ID_MIRROR, &CMainFrame::OnMirror},
    {ID_ROTATE_CW, &CMainFrame::OnRotateClockwise},
    {ID_ROTATE_CCW, &CMainFrame::OnRotateCounterClockwise},
    {ID_ROTATE_180, &CMainFrame::OnRotate180},
    {ID_UNDO, &CMainFrame::OnUndo},
    {ID_CAPTURE, &CMainFrame::OnCapture},
    {ID_APP_ABOUT, &CMainFrame::OnAppAbout},
    {ID_OPTIONS, &CMainFrame::OnOptions},
    {ID_FILE_NEW, &CMainFrame::OnNothing},
    {ID_FILE_OPEN, &CMainFrame::OnNothing},
};

CMainFrame::CMainFrame(Settings& settings) : settings_(settings) {}

CMainFrame::~CMainFrame() = default;

// ---- creation ----------------------------------------------------------------------------

void CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  const Rect placement = MainFramePlacement(FromRECT(GetScreenArea()), settings_.m_rcMainWnd);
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
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterWindowClass(wc)) return false;

  wchar_t title[64] = L"ZEPHIC";
  LoadStringW(Instance(), IDR_MAINFRAME, title, 64);
  accelerators_ = LoadAcceleratorsW(Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  CREATESTRUCTW cs{};
  PreCreateWindow(cs);
  HMENU menu = LoadMenuW(Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));  // owned-by: the frame

  if (CreateWindowOfClass(kClassName, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, cs.x, cs.y,
                          cs.cx, cs.cy, nullptr, menu) == nullptr) {
    if (menu != nullptr) DestroyMenu(menu);
    return false;
  }
  return true;
}

LRESULT CMainFrame::OnCreate() {
  if (!m_wndToolBar.Create(hwnd(), ID_VIEW_TOOLBAR)) return -1;
  if (!m_wndStatusBar.Create(hwnd(), ID_VIEW_STATUS_BAR)) return -1;

  wchar_t module[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, module, 259);
  m_strSaveDir = module;
  if (const size_t slash = m_strSaveDir.find_last_of(L'\\'); slash != std::wstring::npos) {
    m_strSaveDir.resize(slash);
  }

  if (!OnCreateClient()) return -1;

  ShowDimensions(Rect{});
  ShowCoordinates(Rect{});
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COLOR, L"");
  ShowBitsText(L"");
  UpdateFileSize();
  return 0;
}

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

void CMainFrame::OnSize() {
  m_wndToolBar.Resize();
  m_wndStatusBar.Resize();
  RECT client;
  GetClientRect(hwnd(), &client);
  int top = 0;
  int bottom = client.bottom;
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

void CMainFrame::OnDestroy() {
  if (!IsIconic(hwnd())) {
    RECT window;
    GetWindowRect(hwnd(), &window);
    settings_.m_rcMainWnd = FromRECT(window);
    settings_.m_nSplitterPos = m_wndSplitter.GetColumnWidth();
  }
  PostQuitMessage(0);
}

// ---- message dispatch ----------------------------------------------------------------------

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_SIZE: OnSize(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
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
    default: return DefaultHandling(message, wParam, lParam);
  }
}

bool CMainFrame::PreTranslateMessage(MSG& msg) {
  if (Dialog::PreTranslateDialogMessage(msg)) return true;
  return accelerators_ != nullptr && TranslateAcceleratorW(hwnd(), accelerators_, &msg) != 0;
}

// ---- commands --------------------------------------------------------------------------------

CommandState CMainFrame::CurrentCommandState() const {
  CommandState state;
  state.hasPicture = m_view.HasPicture();
  state.hasRange = m_view.HasRange();
  state.hasConverted = m_view.GetConvertedBitmap() != nullptr;
  state.prevRangeEmpty = m_rcPrevRange.IsEmpty();
  state.toolbarVisible = IsWindowVisible(m_wndToolBar.hwnd()) != FALSE;
  state.statusBarVisible = IsWindowVisible(m_wndStatusBar.hwnd()) != FALSE;
  state.rectSelVisible = m_view.IsRectSelVisible();
  // The clipboard is opened briefly for each update.
  state.clipboardHasDib = ClipboardOffersDib();
  return state;
}

bool CMainFrame::ExecuteCommand(UINT id) {
  // A disabled command never runs, also not from an accelerator.
  if (!EvaluateCommand(static_cast<int>(id), CurrentCommandState()).enabled) return false;
  for (const CommandHandler& entry : kHandlers) {
    if (entry.id == id) {
      currentCommand_ = id;
      (this->*entry.handler)();
      currentCommand_ = 0;
      return true;
    }
  }
  return false;
}

void CMainFrame::OnCommand(UINT id) { ExecuteCommand(id); }

void CMainFrame::OnInitMenuPopup(HMENU menu) {
  const CommandState state = CurrentCommandState();
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or sub-menu
    const CommandStatus status = EvaluateCommand(static_cast<int>(id), state);
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (status.enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (status.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CMainFrame::OnIdle() {
  if (!HasWindow()) return;
  const CommandState state = CurrentCommandState();
  size_t count = 0;
  const UINT* buttons = MainToolbar::Buttons(count);
  for (size_t i = 0; i < count; ++i) {
    const CommandStatus status = EvaluateCommand(static_cast<int>(buttons[i]), state);
    m_wndToolBar.EnableButton(buttons[i], status.enabled);
    m_wndToolBar.CheckButton(buttons[i], status.checked);
  }
}

LRESULT CMainFrame::OnNotify(const NMHDR& header, LPARAM lParam) {
  if (header.code == TTN_GETDISPINFOW) {
    // Tooltips: the part of the command's string after the line break.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    static wchar_t text[128];
    text[0] = L'\0';
    LoadStringW(Instance(), static_cast<UINT>(header.idFrom), text, 128);
    const wchar_t* tip = wcschr(text, L'\n');
    info->lpszText = const_cast<wchar_t*>(tip != nullptr ? tip + 1 : L"");
    return 0;
  }
  return 0;
}

// ---- zoom ------------------------------------------------------------------------------------

void CMainFrame::SetViewZoom(double zx, double zy) {
  m_view.SetZoom(zx, zy);
  if (m_view.HasWindow()) InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  m_wndToolBar.SetZoomText(Widen(ZoomText(zx)));
}

void CMainFrame::OnZoomIn() {
  ZoomFactors zoom;
  m_view.GetZoom(zoom.x, zoom.y);
  if (const auto next = ZoomInStep(zoom)) SetViewZoom(next->x, next->y);
}

void CMainFrame::OnZoomOut() {
  ZoomFactors zoom;
  m_view.GetZoom(zoom.x, zoom.y);
  if (const auto next = ZoomOutStep(zoom)) SetViewZoom(next->x, next->y);
}

void CMainFrame::OnZoomFixed() {
  if (const auto zoom = FixedZoomForCommand(static_cast<int>(currentCommand_))) {
    SetViewZoom(*zoom, *zoom);
  }
}

// ---- bars, panes, help, exit ----------------------------------------------------------------

void CMainFrame::OnViewToolbar() {
  ShowWindow(m_wndToolBar.hwnd(), IsWindowVisible(m_wndToolBar.hwnd()) ? SW_HIDE : SW_SHOW);
  OnSize();
}

void CMainFrame::OnViewStatusBar() {
  ShowWindow(m_wndStatusBar.hwnd(), IsWindowVisible(m_wndStatusBar.hwnd()) ? SW_HIDE : SW_SHOW);
  OnSize();
}

void CMainFrame::OnAppExit() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void CMainFrame::OnNextPane() { m_wndSplitter.ActivateNextPane(); }

void CMainFrame::OnHelpContents() {
  // The help file is the program's path with the extension ".HLP"; where the system has no help
  // engine for it (or the file is missing), the user guide beside the program opens instead.
  wchar_t module[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring path = module;
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L'\\');
  const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                ? path.substr(0, dot)
                                : path;
  const std::wstring help = stem + L".HLP";
  if (GetFileAttributesW(help.c_str()) != INVALID_FILE_ATTRIBUTES &&
      WinHelpW(hwnd(), help.c_str(), HELP_CONTEXT, 1)) {
    return;
  }
  const std::wstring folder = slash != std::wstring::npos ? path.substr(0, slash) : L".";
  const std::wstring guide = folder + L"\\zephic-guide.html";
  ShellExecuteW(hwnd(), L"open", guide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- palettes --------------------------------------------------------------------------------

void CMainFrame::OnPaletteChanged(HWND focusWindow) {
  DefaultHandling(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWindow), 0);
  if (m_view.HasWindow()) {
    SendMessageW(m_view.hwnd(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWindow), 0);
  }
}

LRESULT CMainFrame::OnQueryNewPalette() {
  return m_view.HasWindow() ? SendMessageW(m_view.hwnd(), WM_QUERYNEWPALETTE, 0, 0) : 0;
}

// ---- read-outs -------------------------------------------------------------------------------

void CMainFrame::ShowDimensions(const Rect& r) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_DIMENSIONS, Widen(DimensionsText(r)));
}

void CMainFrame::ShowCoordinates(const Rect& r) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COORDS, Widen(CoordinatesText(r)));
}

void CMainFrame::ShowPixelColor(int32_t color) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_COLOR, Widen(PixelColorText(color)));
}

void CMainFrame::ShowBitsText(const std::wstring& text) {
  m_wndStatusBar.SetPaneText(ID_INDICATOR_BITS, text);
}

void CMainFrame::UpdateFileSize() {
  std::optional<BitmapDescription> description;
  if (HBITMAP current = m_view.GetCurrentBitmap()) {
    BITMAP bm{};
    if (GetObjectW(current, sizeof(bm), &bm) != 0) {
      description = BitmapDescription{bm.bmWidth, bm.bmWidthBytes, bm.bmBitsPixel};
    }
  }
  m_wndStatusBar.SetPaneText(ID_INDICATOR_FILESIZE, Widen(FileSizeText(description, m_view.GetSizeRect())));
}

// ---- notifications from the view and the tree ----------------------------------------------

LRESULT CMainFrame::OnViewNotify(WPARAM code, LPARAM lParam) {
  switch (code) {
    case VN_RANGESIZE:
      ShowDimensions(FromRECT(*reinterpret_cast<const RECT*>(lParam)));
      break;
    case VN_RANGECOORDS:
      ShowCoordinates(FromRECT(*reinterpret_cast<const RECT*>(lParam)));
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
    const Rect rc = m_view.MapRectFromCapture(LookupControlRect(m_snapshot, *entry));
    ShowDimensions(rc);
    ShowCoordinates(rc);
    m_view.ShowControl(&rc);
  }
  UpdateFileSize();
  return 0;
}

void CMainFrame::SelectControlAt(int x, int y) {
  if (const std::optional<size_t> item = SmallestControlAt(m_snapshot, x, y)) {
    m_wndTree.SelectItemWithData(m_snapshot.items[*item].entry);
  }
}

void CMainFrame::OnAppAbout() {
  CAboutDlg about;
  about.DoModal(hwnd());
}

void CMainFrame::OnOptions() {
  if (const std::optional<COLORREF> color = RunOptionsSheet(hwnd(), g_crBkColor)) {
    g_crBkColor = *color;
    m_view.SetBackColor(g_crBkColor);
  }
}

void CMainFrame::OnRectSelWindow() {
  const bool visible = m_view.IsRectSelVisible();
  m_view.ShowRectSelDlg(!visible);
  if (visible) settings_.m_dwDispBits &= ~kDispBitRectSelVisible;
  else settings_.m_dwDispBits |= kDispBitRectSelVisible;
}

void CMainFrame::OnSelectPrevRange() {
  m_view.SetRange(m_view.MapRectFromCapture(m_rcPrevRange));
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
}

void CMainFrame::OnCursorPaste() {
  SendMessageW(m_view.hwnd(), WM_COMMAND, ID_CURSOR_PASTE, 0);
}
