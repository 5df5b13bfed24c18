#pragma once
// The program's own window messages (numbers fixed) and who sends them to whom.

#include <windows.h>

// To the main frame, wParam 0, lParam 0: the tree's selection or the picture's orientation
// changed; the frame derives the picture view's shown area again. Posted by the control tree
// on every selection change; sent by the transforms and undo.
// To the picture view, wParam 0, lParam = button ID 1016..1023: nudge one edge of the range
// (sent by the selection-frame dialog).
// To the picture view, wParam 1, lParam = the dialog: the cursor paste dialog's window is being
// destroyed; stamping ends (sent).
constexpr UINT UWM_SELCHANGE = WM_USER + 1000;

// From the picture view to its top-level frame, always sent: wParam is a ViewNotify code,
// lParam as listed there. The frame returns 0.
constexpr UINT UWM_VIEWNOTIFY = WM_USER + 1001;

enum ViewNotify : WPARAM {
  VN_RANGESIZE = 0,    // lParam: const RECT* of the range
  VN_RANGECOORDS = 1,  // lParam: const RECT* of the range
  VN_PIXELCOLOR = 2,   // lParam: COLORREF under the pointer, or negative for none
  VN_DROPFILES = 3,    // lParam: HDROP
  VN_PICKCONTROL = 4,  // lParam: MAKELPARAM(x, y) in capture coordinates
};
