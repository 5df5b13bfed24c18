#pragma once
// A shot of another program's window that gives the same pixels every time and never shows a
// stranger's window: the window active (or not) as asked, idle, in front of whatever covered
// it, its blinking caret left out, its open pop-ups joined to it on request, and two grabs a
// moment apart agreeing.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/PopupSnapshot.h"
#include "geometry/Rect.h"
#include "ui/Handles.h"

enum class ShotActivation {
  kActive,    // the window is made the foreground window for the shot
  kInactive,  // the window is shot inactive
  kAsItIs,    // as the user left it (the window program's own capture)
};

struct ShotRules {
  bool popups = false;    // menus, drop-down lists, tooltips and owned pop-ups touching it
  bool hideCaret = true;  // the caret's rectangle as it looks between two blinks
  ShotActivation activation = ShotActivation::kActive;
  uint32_t timeoutMilliseconds = 5000;
  // Windows of the caller that may lie over the target without counting as covering it.
  std::vector<HWND> ignored;
};

enum class ShotProblem {
  kNone,
  kCovered,    // another program's window still lies over the area after raising the target
  kNotStable,  // the picture kept changing
  kNotIdle,    // the program did not become idle
  kGrabFailed,
};

struct ShotOutcome {
  ShotProblem problem = ShotProblem::kNone;
  std::u16string covering;  // kCovered: the covering window as "caption":class
  Rect changing;            // kNotStable: where the last two grabs differed, in the picture
};

struct ShotPicture {
  GdiBitmap bitmap;
  GdiPalette palette;
  Rect area;                       // the screen rectangle grabbed
  std::vector<PopupEntry> popups;  // the pop-ups in it, with their menu items
};

// Grabs `target` (a top-level window, not the desktop) under `rules`. False with `outcome`
// saying why; the picture is then empty, never one with another window in it.
bool GrabShot(HWND target, bool drawCursor, const ShotRules& rules, ShotPicture& shot,
              ShotOutcome& outcome);
