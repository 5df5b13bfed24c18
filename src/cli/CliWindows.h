#pragma once
// The live windows behind `list`, and the one a window selector picks.

#include <windows.h>

#include <string>
#include <vector>

#include "capture/WindowSelector.h"
#include "cli/Console.h"

// The capture dialog's list (the desktop first, then the top-level windows it offers, in
// z-order) with what a listing shows of each. Windows that close while they are read are left
// out.
std::vector<WindowFacts> ListCaptureWindows();

// The window `selector` picks. kCliDone with `target` set; kCliUsage for a malformed selector,
// kCliNotFound when none or several match (the message, and the matches, go to `output`).
int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target);
