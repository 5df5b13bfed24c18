#pragma once
// The live windows a selector (SEL) can pick: those the capture dialog offers.

#include <windows.h>

#include <vector>

#include "capture/WindowSelector.h"

// The capture dialog's list (the desktop first, then the top-level windows it offers, in
// z-order) with what a listing shows of each. Windows that close while they are read are left
// out.
std::vector<WindowFacts> ListCaptureWindows();

// The windows of that list `selector` matches, in z-order.
std::vector<HWND> FindWindowsBySelector(const WindowSelector& selector);
