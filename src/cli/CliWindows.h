#pragma once
// The live windows behind `list`, and the one a window selector picks.

#include <windows.h>

#include <string>
#include <vector>

#include "capture/WindowSelector.h"
#include "cli/Console.h"
#include "capture/CaptureTargetList.h"

// The capture dialog's list (the desktop first, then the top-level windows it offers, in
// z-order) with what a listing shows of each; with kAlsoUnshown also the visible windows that
// are minimised or off every screen. Windows that close while they are read are left out.
std::vector<WindowFacts> ListCaptureWindows(TargetFilter filter = TargetFilter::kCapturable);

// The window `selector` picks. kCliDone with `target` set; kCliUsage for a malformed selector,
// kCliNotFound when none or several match (the message, and the matches, go to `output`). A
// window that matches only among the minimised or off-screen ones is found too: the capture
// then says why it cannot take it.
// With `waitMilliseconds`, a selector that matches no window, or several, is asked again every
// tenth of a second until one matches or the time is up.
int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target,
                      uint32_t waitMilliseconds = 0);

// Whether `target` can be captured now: kCliDone, or kCliCaptureFailed with the reason (closed,
// minimised, off every screen) on `output`.
int CheckWindowShown(HWND target, CliOutput& output);
