#pragma once
// The control snapshot: every visible control of a captured window with its rectangle, text
// and kind, kept as a flat rectangle table and as the tree items that mirror it.
//
// Entry i of the table and item i of the list describe the same control: entry 0 and item 0
// are the captured window itself, the rest follow in depth-first preorder of the window
// hierarchy (a window, its elements without a window of their own, its recorded descendants,
// then its next recorded sibling). Rectangles
// are in capture coordinates: screen coordinates moved by the capture offset, so that (0, 0)
// is the top-left corner of the grabbed part of the target.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ControlKind.h"
#include "capture/ElementSource.h"
#include "capture/WindowSource.h"
#include "geometry/Rect.h"

// The states of an element that a manual may need to mention.
inline constexpr uint32_t kControlDisabled = 1u << 0;
inline constexpr uint32_t kControlChecked = 1u << 1;  // checked, or a button held pressed
inline constexpr uint32_t kControlSelected = 1u << 2;
inline constexpr uint32_t kControlFocused = 1u << 3;

struct ControlItem {
  int32_t parent = -1;  // index of the parent item in the list; -1 for the root
  std::u16string text;  // "caption":class for a window, "name":kind@acc for an element
  ControlKind kind = CTLKIND_WINDOW;
  uint32_t entry = 0;     // the tree item's data: the index of its rectangle in the table
  int32_t controlId = 0;  // a child window's control identifier; 0 for the root and for none
  bool element = false;   // drawn by its window, known from its accessible object
  uint32_t state = 0;     // an element's kControl* states
  bool elementsTimedOut = false;  // a window whose elements are left out for lack of time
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

// The same walk, with each recorded window's elements without a window of their own (asked of
// `elements` within `limits`) placed under it before its child windows. The desktop window of
// a desktop capture is not asked: its children are all windows.
ControlSnapshot RecordControls(const WindowSource& windows, WindowId target, const Rect& screenArea,
                               ElementSource& elements, const ElementLimits& limits = {});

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
