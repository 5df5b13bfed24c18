#include "app/MainToolbar.h"

#include <commctrl.h>

#include <iterator>
#include <vector>

#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Window.h"

namespace {

// The buttons left to right in the order of their images; 0 marks a separator.
constexpr UINT kLayout[] = {
    ID_CAPTURE,    0,           ID_COPY_WHOLE, ID_COPY_CONTROL, ID_COPY_RANGE,  ID_PASTE,
    ID_UNDO,       ID_SELECT_PREV_RANGE,        0,               ID_ZOOM_IN,     ID_ZOOM_OUT,
    0,             ID_FLIP,     ID_MIRROR,     ID_ROTATE_CW,    ID_ROTATE_CCW,  ID_ROTATE_180,
    0,             ID_COLOR_1BIT, ID_COLOR_4BITS, ID_COLOR_8BITS, ID_COLOR_16BITS, ID_COLOR_24BITS};

constexpr UINT kButtons[] = {ID_CAPTURE,     ID_COPY_WHOLE,   ID_COPY_CONTROL, ID_COPY_RANGE,
                             ID_PASTE,       ID_UNDO,         ID_SELECT_PREV_RANGE, ID_ZOOM_IN,
                             ID_ZOOM_OUT,    ID_FLIP,         ID_MIRROR,       ID_ROTATE_CW,
                             ID_ROTATE_CCW,  ID_ROTATE_180,   ID_COLOR_1BIT,   ID_COLOR_4BITS,
                             ID_COLOR_8BITS, ID_COLOR_16BITS, ID_COLOR_24BITS};

constexpr UINT kZoomLabelId = 0xFFFF;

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
  SendMessageW(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(hwnd_, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
  // The bitmap's greys, black and white become the system's button colours.
  images_.reset(CreateMappedBitmap(Window::Instance(), IDR_MAINFRAME, 0, nullptr, 0));
  if (!images_) return false;
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(images_.get())};
  if (SendMessageW(hwnd_, TB_ADDBITMAP, std::size(kButtons), reinterpret_cast<LPARAM>(&add)) < 0) {
    return false;
  }
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (UINT command : kLayout) {
    TBBUTTON b{};
    if (command == 0) {
      b.fsStyle = BTNS_SEP;
    } else {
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
  SendMessageW(zoomLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  SIZE text{};
  {
    WindowDc dc(zoomLabel_);
    SelectGuard font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc.get(), L"x16", 3, &text);
  }
  const LRESULT at = SendMessageW(hwnd_, TB_COMMANDTOINDEX, ID_ZOOM_OUT, 0);
  TBBUTTON separator{};
  separator.fsStyle = BTNS_SEP;
  SendMessageW(hwnd_, TB_INSERTBUTTONW, static_cast<WPARAM>(at + 1), reinterpret_cast<LPARAM>(&separator));
  separator.iBitmap = text.cy + 4;  // a separator's width
  separator.idCommand = static_cast<int>(kZoomLabelId);
  SendMessageW(hwnd_, TB_INSERTBUTTONW, static_cast<WPARAM>(at + 2), reinterpret_cast<LPARAM>(&separator));
  SendMessageW(hwnd_, TB_AUTOSIZE, 0, 0);
  PlaceZoomLabel();
  ShowWindow(zoomLabel_, SW_SHOW);
  return true;
}

void MainToolbar::PlaceZoomLabel() {
  const LRESULT at = SendMessageW(hwnd_, TB_COMMANDTOINDEX, ID_ZOOM_OUT, 0);
  RECT item{};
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
  SendMessageW(hwnd_, TB_AUTOSIZE, 0, 0);
  PlaceZoomLabel();
}
