#pragma once
// Device contexts that need their window to be given back, and objects selected into a DC
// that must be put back before the DC or the object goes. Declare a selection after the owner
// of what it selects, so it is undone first.

#include <windows.h>

#include <utility>

#include "ui/Handles.h"

// GetDC / ReleaseDC (client area), or GetWindowDC when `wholeWindow` (frame included).
class WindowDc {
 public:
  explicit WindowDc(HWND window, bool wholeWindow = false)
      : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {
    if (dc_ != nullptr) HandleCounts::Of(HandleFamily::Gdi) += 1;
  }
  ~WindowDc() {
    if (dc_ != nullptr) {
      ReleaseDC(window_, dc_);
      HandleCounts::Of(HandleFamily::Gdi) -= 1;
    }
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  ~PaintDc() { EndPaint(window_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const { return dc_; }
  const PAINTSTRUCT& paint() const { return ps_; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// SelectObject with the previous object put back at scope exit.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc ? SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// SelectPalette (foreground or background) with the previous palette put back as a
// background palette at scope exit. A null palette selects nothing.
class PaletteGuard {
 public:
  PaletteGuard(HDC dc, HPALETTE palette, bool background)
      : dc_(dc), previous_(dc && palette ? SelectPalette(dc, palette, background) : nullptr) {}
  ~PaletteGuard() {
    if (previous_ != nullptr) SelectPalette(dc_, previous_, TRUE);
  }
  PaletteGuard(const PaletteGuard&) = delete;
  PaletteGuard& operator=(const PaletteGuard&) = delete;
  bool selected() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HPALETTE previous_;
};

// GlobalLock for the span of a scope.
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  ~GlobalLockGuard() {
    if (data_ != nullptr) GlobalUnlock(block_);
  }
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  void* data() const { return data_; }
  // The block's size as the system knows it: the bound for every read of clipboard data.
  size_t size() const { return data_ ? GlobalSize(block_) : 0; }

 private:
  HGLOBAL block_;
  void* data_;
};

// OpenClipboard / CloseClipboard.
class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~ClipboardSession() {
    if (open_) CloseClipboard();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};
