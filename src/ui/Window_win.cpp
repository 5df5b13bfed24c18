/*
 * Connects windows to their C++ objects through one procedure. CreateWindowOfClass passes the
 * object along, WM_NCCREATE stores it in the window, and later messages find it there until
 * WM_NCDESTROY breaks the link. Classes have to be registered through RegisterWindowClass first,
 * since that is what installs the procedure.
 */
#include "ui/Window.h"

#include "ui/HandlerFailures.h"

Window::~Window() {
  if (hwnd_ != nullptr) {
    // The object goes first: make sure no message reaches it afterwards.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    // With the stored pointer cleared, the destruction messages go to DefWindowProcW, so
    // OnWindowGone isn't called on this path.
    DestroyWindow(hwnd_);
  }
}

HINSTANCE Window::Instance() { return GetModuleHandleW(nullptr); }

bool Window::RegisterWindowClass(WNDCLASSEXW wc) {
  WNDCLASSEXW existing{sizeof(existing)};
  wc.cbSize = sizeof(wc);
  if (wc.hInstance == nullptr) wc.hInstance = Instance();
  // A name already registered for this instance counts as success and keeps its first settings;
  // the cursor, style and other fields of the new `wc` are then ignored.
  if (GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing)) return true;
  wc.lpfnWndProc = &Window::Procedure;
  return RegisterClassExW(&wc) != 0;
}

HWND Window::CreateWindowOfClass(const wchar_t* className, const wchar_t* title, DWORD style,
                                 DWORD exStyle, int x, int y, int width, int height,
                                 HWND parent, HMENU menuOrId) {
  // Handlers run before this call returns, WM_CREATE among them; hwnd() is valid in them because
  // Procedure sets it at WM_NCCREATE.
  return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent,
                         menuOrId, Instance(), this);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    self = static_cast<Window*>(create->lpCreateParams);
    if (self != nullptr) {
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Covers messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, and those after the
  // link is cut.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

  LRESULT result = 0;
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // A failed handler leaves its window as it was; the message counts as not handled.
    RecordHandlerFailure("window", message, hwnd);
    result = DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // Cleared only after the handler has seen WM_NCDESTROY, and before OnWindowGone, so that the
    // destructor won't destroy the window again.
    self->hwnd_ = nullptr;
    self->OnWindowGone();
  }
  return result;
}
