#pragma once
// The window base of the platform layer.
//
// One static window procedure serves every window class of the program: WM_NCCREATE stores
// the C++ object (passed as the creation parameter) in GWLP_USERDATA, and every later message
// goes to the object's HandleMessage, which cracks parameters once and calls one named handler
// per message. Exceptions never unwind through the system: the procedure catches them at its
// single entry point.

#include <windows.h>

#include <string>

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  bool HasWindow() const { return hwnd_ != nullptr && IsWindow(hwnd_); }

  // Registers a class served by the common window procedure, once per class name.
  static bool RegisterWindowClass(WNDCLASSEXW wc);

  // Creates the window of a class registered with RegisterWindowClass; this object handles
  // its messages. Null on failure.
  HWND CreateWindowOfClass(const wchar_t* className, const wchar_t* title, DWORD style,
                           DWORD exStyle, int x, int y, int width, int height, HWND parent,
                           HMENU menuOrId);

  static HINSTANCE Instance();

 protected:
  // Called for every message; the default passes it on to DefaultHandling.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY: the window is gone and hwnd() is null.
  virtual void OnWindowGone() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};
