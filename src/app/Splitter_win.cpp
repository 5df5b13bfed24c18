/*
 * Places two child windows side by side and lets the user move the gap between them. The gap is
 * the splitter's own uncovered client area, so mouse presses there reach HandleMessage and start a
 * drag. leftWidth_ holds the wanted width of the left pane; whatever changes it calls Layout,
 * which fits it to the present client area.
 */
#include "app/Splitter.h"

#include <algorithm>

#include "ui/Dpi.h"
#include "ui/SubclassedControl.h"

bool KfxSplitter::Create(HWND parent, UINT id) {
  WNDCLASSEXW wc{};
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursorW(nullptr, IDC_SIZEWE);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  if (!RegisterWindowClass(wc)) return false;
  RECT client;
  GetClientRect(parent, &client);
  barWidth_ = ScaleForWindow(parent, kBarWidth);
  return CreateWindowOfClass(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                             client.right, client.bottom, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
}

void KfxSplitter::SetPanes(HWND left, HWND right, int leftWidth) {
  left_ = left;
  right_ = right;
  leftWidth_ = std::max(0, leftWidth);
  Layout();
}

void KfxSplitter::ApplyDpi(int oldDpi, int newDpi) {
  barWidth_ = ScaleToDpi(kBarWidth, newDpi);
  // Multiplied in 64 bits before dividing: a width of 100 going from 96 to 144 DPI becomes 150.
  // Fractions are dropped, so moving there and back can lose a pixel.
  leftWidth_ = static_cast<int>(int64_t{leftWidth_} * UsableDpi(newDpi) / UsableDpi(oldDpi));
  Layout();
}

void KfxSplitter::SetColumnWidth(int width) {
  leftWidth_ = std::max(0, width);
  Layout();
}

int KfxSplitter::ClampWidth(int width) const {
  RECT client;
  GetClientRect(hwnd(), &client);
  // The inner max keeps the upper bound from falling below 0 in a very narrow window, which
  // std::clamp does not allow. A client width of 500 with a bar of 6 allows 0 to 494.
  return std::clamp(width, 0, std::max(0, int(client.right) - barWidth_));
}

void KfxSplitter::Layout() {
  if (!HasWindow()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  // The limited width stays local: leftWidth_ keeps the wanted one, so a window made small and
  // then large again gets its old division back.
  const int left = std::min(leftWidth_, std::max(0, int(client.right) - barWidth_));
  if (left_ != nullptr) MoveWindow(left_, 0, 0, left, client.bottom, TRUE);
  if (right_ != nullptr) {
    MoveWindow(right_, left + barWidth_, 0, std::max(0, int(client.right) - left - barWidth_),
               client.bottom, TRUE);
  }
}

void KfxSplitter::ActivateNextPane() {
  HWND focus = GetFocus();
  // The focus may sit on a window inside the pane, hence IsChild. With the focus elsewhere the
  // left pane gets it.
  const bool inLeft = focus != nullptr && (focus == left_ || IsChild(left_, focus));
  HWND next = inLeft ? right_ : left_;
  if (next != nullptr) SetFocus(next);
}

void KfxSplitter::OnLButtonDown(int x) {
  dragging_ = true;
  // Remembers where the bar was gripped so that it does not jump: pressed at 103 with a width of
  // 100, moving to 153 gives 150.
  dragOffset_ = x - leftWidth_;
  SetCapture(hwnd());
}

void KfxSplitter::OnMouseMove(int x) {
  if (!dragging_) return;
  const int width = ClampWidth(x - dragOffset_);
  if (width != leftWidth_) {
    leftWidth_ = width;
    Layout();
  }
}

void KfxSplitter::OnLButtonUp() {
  if (!dragging_) return;
  // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
  dragging_ = false;
  ReleaseCapture();
}

LRESULT KfxSplitter::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast keeps the sign: during a captured drag the pointer can be left of the window, and
  // 0xFFF6 must mean -10, not 65526.
  const int x = static_cast<short>(LOWORD(lParam));
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(x); return 0;
    case WM_MOUSEMOVE: OnMouseMove(x); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    // Another window taking the capture ends the drag too; otherwise the bar would go on following
    // the pointer with no button held.
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      // The control that sent the notification gets the first chance to answer it; the rest goes
      // on to the parent window.
      if (SubclassedControl::ReflectNotify(lParam, result)) return result;
      return SendMessageW(GetParent(hwnd()), WM_NOTIFY, wParam, lParam);
    }
    default: return DefaultHandling(message, wParam, lParam);
  }
}
