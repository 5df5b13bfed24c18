#pragma once
// The one window a selector picks for a sub-command; the list behind `list` and the selectors
// is ListCaptureWindows (automation/TargetWindows.h).

#include <windows.h>

#include <string>
#include <vector>

#include "automation/TargetWindows.h"
#include "capture/WindowSelector.h"
#include "cli/Console.h"

// The window `selector` picks. kCliDone with `target` set; kCliUsage for a malformed selector,
// kCliNotFound when none or several match (the message, and the matches, go to `output`).
int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target);
