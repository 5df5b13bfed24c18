#pragma once
// Elements without a window of their own as snapshot entries: each element a window's
// accessible object describes becomes an item under that window (or under the element it lies
// in), its kind from its role, its text "name":kind@acc, its rectangle clipped to the visible
// part of its window.
//
// Every answer is outside input. An element whose parent does not come before it is dropped;
// an invisible one is left out with everything in it, and so is a child that is a window of
// its own (the window walk records it) and anything deeper than the depth limit. An element
// that tells no place, or lies wholly outside its window's visible part, is left out, and the
// elements in it go under its nearest recorded ancestor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ControlSnapshot.h"
#include "capture/ElementSource.h"

// The tree item text of an element: its name with control characters turned into spaces (it
// is another program's text, and a line break would split a listing's line), then the kind's
// name with "@acc", which no window class has, so that an element's path never names a window.
std::u16string ElementItemText(std::u16string_view name, ControlKind kind);

// The kControl* states of an element with accessible states `state`.
uint32_t ControlStateOf(uint32_t state);

// The map's fields for a control's element facts, each only when it says something, so that
// maps of windows without elements stay as they were: `, "state": ["disabled", "checked",
// "selected", "focused"]` (those that hold, in that order) and `, "accessible": "timed out"`.
void AppendElementFieldsJson(std::string& out, uint32_t state, bool elementsTimedOut);

// Appends the elements of the window recorded as item `windowItem`, whose visible part is
// `visiblePart` (screen coordinates), to `snapshot`, at most `maxElements` of them and
// `maxDepth` levels deep. Returns how many were appended.
uint32_t AppendElements(ControlSnapshot& snapshot, int32_t windowItem,
                        const std::vector<ElementFacts>& elements, const Rect& visiblePart,
                        const Rect& grabbed, uint32_t maxElements, uint32_t maxDepth);

// Whether a window of `kind` may describe elements. The standard controls of these kinds
// describe none on any system, and a dialog has dozens of them: not asking saves a call into
// their program for each.
bool MayHaveElements(ControlKind kind);

// Asks each recorded window (below the root, those that may have elements) for its elements
// within one capture's limits: each question may take what is left of the capture's time, a
// call unanswered for the window's time ends it, and the capture's element count is shared by
// all windows. A window whose
// question times out, or that is not asked because the capture's time is used up, is marked
// elementsTimedOut.
class ElementRecorder {
 public:
  ElementRecorder(ElementSource& source, const ElementLimits& limits)
      : source_(source), limits_(limits) {}

  void Record(ControlSnapshot& snapshot, WindowId window, int32_t windowItem,
              const Rect& visiblePart, const Rect& grabbed);

 private:
  ElementSource& source_;
  ElementLimits limits_;
  double spentMilliseconds_ = 0;
  uint32_t recorded_ = 0;
};
