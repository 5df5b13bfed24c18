#pragma once
// The control snapshot: every visible control of a captured window with its rectangle, text
// and kind, kept as a flat rectangle table and as the tree items that mirror it.
//
// Entry i of the table and item i of the list describe the same window: entry 0 and item 0
// are the captured window itself, the rest follow in depth-first preorder of the window
// hierarchy (a window, its recorded descendants, then its next recorded sibling). Rectangles
// are in capture coordinates: screen coordinates moved by the capture offset, so that (0, 0)
// is the top-left corner of the grabbed part of the target.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ControlKind.h"
#include "capture/WindowSource.h"
#include "geometry/Rect.h"

struct ControlItem {
  int32_t parent = -1;  // index of the parent item in the list; -1 for the root
  std::u16string text;  // "caption":class
  ControlKind kind = CTLKIND_WINDOW;
  uint32_t entry = 0;  // the tree item's data: the index of its rectangle in the table
  int32_t controlId = 0;  // a child window's control identifier; 0 for the root and for none
  friend bool operator==(const ControlItem&, const ControlItem&) = default;
};

struct ControlSnapshot {
  std::vector<Rect> controlRects;  // clipped to the screen area, then moved by captureOffset
  Point captureOffset;             // minus the top-left corner of the grabbed rectangle
  std::vector<ControlItem> items;  // depth-first preorder; a parent always precedes its children
};

// Builds the snapshot of `target` (a top-level window or the desktop window), grabbed within
// `screenArea`. The root is always recorded. Below it, a window is recorded when its rectangle
// meets the screen area, it is visible and not minimised; a window that is not recorded takes
// no index and hides all its descendants. The captured window's children are all looked at,
// but a deeper window's children only when its topmost child is visible. In a desktop capture
// every window is measured by its frame bounds, otherwise by its window rectangle.
//
// The walk keeps its own stack, so hierarchies of any depth cannot exhaust the thread's stack.
ControlSnapshot RecordControls(const WindowSource& windows, WindowId target,
                               const Rect& screenArea);

// The rectangle of entry `index`, or (0, 0, 0, 0) when there is no such entry.
Rect LookupControlRect(const ControlSnapshot& snapshot, uint32_t index);

// Where a picture that was not captured came from; it names and draws its single root item.
enum class PictureOrigin { kClipboard, kFile };

// Reduces the snapshot to one pseudo-control covering a pasted, opened or dropped picture of
// width x height pixels: entry (0, 0, width, height) and a root "Clipboard" or "File". The
// capture offset stays as the last capture left it. Returns false, changing nothing, for a
// negative width or height.
bool AdoptPictureSnapshot(ControlSnapshot& snapshot, int32_t width, int32_t height,
                          PictureOrigin origin);
