#pragma once
// What `list` and `tree` print: a line per window or control for people, or JSON for scripts.
// Both are UTF-8.

#include <span>
#include <string>

#include "capture/ControlSnapshot.h"
#include "capture/WindowSelector.h"

// One line per window: hwnd=0x..  pid=N  rect=X,Y,W,H  class=NAME  then the title (or
// "desktop" for the desktop entry), each field in the form the window selectors take.
std::string WindowListText(std::span<const WindowFacts> windows);
std::string WindowListJson(std::span<const WindowFacts> windows);

// One line per control: #N  kind  X,Y,W,H  identifier path ("-" for none)  path, indented by
// depth; the root, which has no path, shows its item text. Rectangles are in the capture's
// pixels.
std::string ControlTreeText(const ControlSnapshot& snapshot);
// The control map of the whole capture (ControlMapJson of SnapshotControlMap).
std::string ControlTreeJson(const ControlSnapshot& snapshot);
