#pragma once
// The live windows a selector (SEL) can pick: those the capture dialog offers.

#include <windows.h>

#include <vector>

#include "capture/WindowSelector.h"

// The windows `selector` matches among those the capture dialog offers (the desktop first,
// then the top-level windows in z-order). Windows that close while they are read are left out.
std::vector<HWND> FindWindowsBySelector(const WindowSelector& selector);
