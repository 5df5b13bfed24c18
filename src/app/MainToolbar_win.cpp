/*
 * Wraps a Windows toolbar control and keeps its images, button sizes and zoom label matched to the
 * window's DPI. Create builds all of it once, and ApplyDpi swaps images and font later. The label
 * is a child window laid over a separator, so the order is the same in both: set the font, size
 * the separator from it, let the bar lay itself out, then move the label onto the separator. The
 * controls use the bitmap and font without owning them, so images_ and font_ must outlive that
 * use.
 */
#include "app/MainToolbar.h"

#include <commctrl.h>

#include <iterator>
#include <vector>

#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/Window.h"

namespace {

// The buttons left to right in the order of their images; 0 marks a separator.
constexpr UINT kLayout[] = {
    ID_CAPTURE,    0,           ID_COPY_WHOLE, ID_COPY_CONTROL, ID_COPY_RANGE,  ID_PASTE,
    ID_UNDO,       ID_SELECT_PREV_RANGE,        0,               ID_ZOOM_IN,     ID_ZOOM_OUT,
    0,             ID_FLIP,     ID_MIRROR,     ID_ROTATE_CW,    ID_ROTATE_CCW,  ID_ROTATE_180,
    0,             ID_COLOR_1BIT, ID_COLOR_4BITS, ID_COLOR_8BITS, ID_COLOR_16BITS, ID_COLOR_24BITS};

// The same commands as kLayout in the same order, without the separators. Its length also tells
// the control how many images the bitmap holds, so a new button needs an entry in both tables and
// an image in each bitmap.
constexpr UINT kButtons[] = {ID_CAPTURE,     ID_COPY_WHOLE,   ID_COPY_CONTROL, ID_COPY_RANGE,
                             ID_PASTE,       ID_UNDO,         ID_SELECT_PREV_RANGE, ID_ZOOM_IN,
                             ID_ZOOM_OUT,    ID_FLIP,         ID_MIRROR,       ID_ROTATE_CW,
                             ID_ROTATE_CCW,  ID_ROTATE_180,   ID_COLOR_1BIT,   ID_COLOR_4BITS,
                             ID_COLOR_8BITS, ID_COLOR_16BITS, ID_COLOR_24BITS};

// Serves both as the label's window ID and as the command ID of the separator under it, by which
// SizeZoomSeparator finds that separator.
constexpr UINT kZoomLabelId = 0xFFFF;
constexpr ScaledArt kButtonArt{IDR_MAINFRAME, IDB_TOOLBAR_150, IDB_TOOLBAR_200, 16, 15};
// A button is its image plus this much face and edge on each axis.
constexpr int kButtonPadding = 7;
constexpr int kZoomSeparatorPadding = 4;

}  // namespace

const UINT* MainToolbar::Buttons(size_t& count) {
  count = std::size(kButtons);
  return kButtons;
}

bool MainToolbar::Create(HWND frame, UINT id) {
  hwnd_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                          WS_CHILD | WS_VISIBLE | CCS_TOP | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, 0, 0,
                          0, 0, frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                          Window::Instance(), nullptr);
  if (hwnd_ == nullptr) return false;
  // The control needs the structure size before any bitmap or button is added, and likewise the
  // image size before the bitmap.
  SendMessageW(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  dpi_ = WindowDpi(frame);
  const ArtChoice art = PickArt(kButtonArt, dpi_);
  SendMessageW(hwnd_, TB_SETBITMAPSIZE, 0, MAKELPARAM(art.cellWidth, art.cellHeight));
  // The bitmap's greys, black and white become the system's button colours.
  images_.reset(CreateMappedBitmap(Window::Instance(), art.resourceId, 0, nullptr, 0));
  if (!images_) return false;
  imageSize_ = SIZE{art.cellWidth, art.cellHeight};
  // With a null instance the second member is taken as a bitmap handle, not a resource ID.
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(images_.get())};
  if (SendMessageW(hwnd_, TB_ADDBITMAP, std::size(kButtons), reinterpret_cast<LPARAM>(&add)) < 0) {
    return false;
  }
  // At 96 DPI a button is 16 + 7 = 23 wide and 15 + 7 = 22 high; with images of double size at 192
  // DPI it is 32 + 14 = 46 by 30 + 14 = 44.
  SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0,
               MAKELPARAM(art.cellWidth + ScaleToDpi(kButtonPadding, dpi_),
                          art.cellHeight + ScaleToDpi(kButtonPadding, dpi_)));
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (UINT command : kLayout) {
    TBBUTTON b{};
    if (command == 0) {
      b.fsStyle = BTNS_SEP;
    } else {
      // The counter moves on for real buttons only, so ID_COPY_WHOLE, third in the layout, takes
      // the second image.
      b.iBitmap = image++;
      b.idCommand = static_cast<int>(command);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = BTNS_BUTTON;
    }
    buttons.push_back(b);
  }
  SendMessageW(hwnd_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));

  // The zoom read-out: two separators after the zoom-out button, the label over the second,
  // which is as wide as the text height of "x16" plus 4 pixels.
  zoomLabel_ = CreateWindowExW(0, L"STATIC", L"x1", WS_CHILD | SS_CENTERIMAGE | SS_CENTER, 0, 0,
                               10, 10, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kZoomLabelId)),
                               Window::Instance(), nullptr);
  if (zoomLabel_ == nullptr) return false;
  // font_ stays null when the window has the DPI of the null-window query, or when no font can be
  // made; the stock font is used in both cases.
  if (dpi_ != WindowDpi(nullptr)) font_ = CreateMessageFontForDpi(dpi_);
  HGDIOBJ font = font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT);
  SendMessageW(zoomLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Zoom-out is at index 10, so the plain separator goes in at 11 and the label's at 12, which
  // pushes the layout's own separator to 13. PlaceZoomLabel depends on that distance of two.
  const LRESULT at = SendMessageW(hwnd_, TB_COMMANDTOINDEX, ID_ZOOM_OUT, 0);
  TBBUTTON separator{};
  separator.fsStyle = BTNS_SEP;
  SendMessageW(hwnd_, TB_INSERTBUTTONW, static_cast<WPARAM>(at + 1), reinterpret_cast<LPARAM>(&separator));
  separator.idCommand = static_cast<int>(kZoomLabelId);
  SendMessageW(hwnd_, TB_INSERTBUTTONW, static_cast<WPARAM>(at + 2), reinterpret_cast<LPARAM>(&separator));
  SizeZoomSeparator();
  SendMessageW(hwnd_, TB_AUTOSIZE, 0, 0);
  PlaceZoomLabel();
  // The label was created hidden, so it appears only now that it has its place.
  ShowWindow(zoomLabel_, SW_SHOW);
  return true;
}

// The read-out's separator is as wide as the text height of "x16" plus 4 pixels at 96 DPI.
void MainToolbar::SizeZoomSeparator() {
  SIZE text{};
  {
    WindowDc dc(zoomLabel_);
    HGDIOBJ font = font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT);
    // The text is measured in the font the label really uses, so font_ and dpi_ must be up to date
    // before this method runs. A text height of 15 at 96 DPI gives a separator 19 wide.
    SelectGuard select(dc.get(), font);
    GetTextExtentPoint32W(dc.get(), L"x16", 3, &text);
  }
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_SIZE;
  info.cx = static_cast<WORD>(text.cy + ScaleToDpi(kZoomSeparatorPadding, dpi_));
  SendMessageW(hwnd_, TB_SETBUTTONINFOW, kZoomLabelId, reinterpret_cast<LPARAM>(&info));
}

bool MainToolbar::ApplyDpi(int dpi) {
  if (hwnd_ == nullptr) return false;
  const ArtChoice art = PickArt(kButtonArt, dpi);
  GdiBitmap images(CreateMappedBitmap(Window::Instance(), art.resourceId, 0, nullptr, 0));
  if (!images) return false;
  SendMessageW(hwnd_, TB_SETBITMAPSIZE, 0, MAKELPARAM(art.cellWidth, art.cellHeight));
  // Both bitmaps are named by handle. The old one must stay alive until the control has switched,
  // so images_ is replaced only after the message succeeds, and that assignment frees the old
  // bitmap.
  TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(images_.get()), nullptr,
                          reinterpret_cast<UINT_PTR>(images.get()),
                          static_cast<int>(std::size(kButtons))};
  if (!SendMessageW(hwnd_, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace))) return false;
  images_ = std::move(images);
  imageSize_ = SIZE{art.cellWidth, art.cellHeight};
  dpi_ = dpi;
  SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0,
               MAKELPARAM(art.cellWidth + ScaleToDpi(kButtonPadding, dpi),
                          art.cellHeight + ScaleToDpi(kButtonPadding, dpi)));
  GdiFont font = dpi != WindowDpi(nullptr) ? CreateMessageFontForDpi(dpi) : GdiFont{};
  // The label is given the new font first, because the assignment to font_ frees the one it was
  // using.
  SendMessageW(zoomLabel_, WM_SETFONT,
               reinterpret_cast<WPARAM>(font ? font.get() : GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  font_ = std::move(font);
  SizeZoomSeparator();
  Resize();
  return true;
}

void MainToolbar::PlaceZoomLabel() {
  const LRESULT at = SendMessageW(hwnd_, TB_COMMANDTOINDEX, ID_ZOOM_OUT, 0);
  RECT item{};
  // The rectangle is in the bar's client coordinates, which are also the label's, as the bar is
  // its parent.
  SendMessageW(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(at + 2), reinterpret_cast<LPARAM>(&item));
  MoveWindow(zoomLabel_, item.left, item.top, item.right - item.left, item.bottom - item.top, TRUE);
}

void MainToolbar::SetZoomText(const std::wstring& text) {
  if (zoomLabel_ != nullptr) SetWindowTextW(zoomLabel_, text.c_str());
}

void MainToolbar::EnableButton(UINT id, bool enabled) {
  if (hwnd_ != nullptr) SendMessageW(hwnd_, TB_ENABLEBUTTON, id, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void MainToolbar::CheckButton(UINT id, bool checked) {
  if (hwnd_ != nullptr) SendMessageW(hwnd_, TB_CHECKBUTTON, id, MAKELPARAM(checked ? TRUE : FALSE, 0));
}

void MainToolbar::Resize() {
  if (hwnd_ == nullptr) return;
  // Laying out the bar can move the separator, and the label does not follow by itself, so it is
  // placed again afterwards.
  SendMessageW(hwnd_, TB_AUTOSIZE, 0, 0);
  PlaceZoomLabel();
}
