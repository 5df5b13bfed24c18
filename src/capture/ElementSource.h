#pragma once
// The elements a window describes to screen readers: the controls a program draws itself (tab
// items, list and tree items, toolbar buttons of many frameworks, the items of a menu), which
// have no window of their own. The program asks each window's accessible objects; tests answer
// from hand-made lists, so that turning the answers into snapshot entries can be checked
// without a desktop.
//
// The answers come from other programs, through calls that may be slow or never return, and
// are outside input: every index, rectangle and text is checked before it is used.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/WindowSource.h"
#include "geometry/Rect.h"

// One element as the window's accessible object describes it.
struct ElementFacts {
  // The element it lies in, as an index into the answer's elements; -1 for one directly in
  // the window. A parent must come before its children.
  int32_t parent = -1;
  uint32_t role = 0;  // ROLE_SYSTEM_*
  std::u16string name;
  std::optional<Rect> rect;  // screen coordinates; nullopt when the element tells no place
  uint32_t state = 0;        // STATE_SYSTEM_* bits
  // A child that is a window of its own (its accessible object belongs to another window):
  // the window walk records it, so it is not an element.
  WindowId window = kNoWindow;
};

enum class ElementOutcome {
  kAnswered,  // the elements are complete up to the limits of the query
  kNone,      // the window has no accessible object, or it would not say
  kTimedOut,  // a call was not answered in time, or the time given ran out; no elements
};

struct ElementAnswer {
  ElementOutcome outcome = ElementOutcome::kNone;
  std::vector<ElementFacts> elements;  // in preorder
  double milliseconds = 0;             // the time the question took
};

// What one window may be asked.
struct ElementQuery {
  uint32_t milliseconds = 0;  // past this the window's elements are left out
  // A call unanswered for this long means the program hangs: its elements are left out at once.
  uint32_t silenceMilliseconds = 0;
  uint32_t maxElements = 0;   // facts beyond this many are not gathered
  uint32_t maxDepth = 0;      // levels of elements below the window; 1: its direct children
};

class ElementSource {
 public:
  virtual ~ElementSource() = default;
  // The elements of `window` (of its client area and, for a window with a menu bar, of the menu
  // bar), within the query's limits. Never takes much longer than the query's time.
  virtual ElementAnswer Elements(WindowId window, const ElementQuery& query) = 0;
};

// The limits of one capture's questions. A program that answers, however slowly, may use what is
// left of the capture's time (each call into another program costs about 0.3 ms under Wine, and
// an element takes four or five); one call that stays unanswered for windowMilliseconds ends
// its window's question.
struct ElementLimits {
  uint32_t windowMilliseconds = 200;  // the longest wait for one call of a window's question
  uint32_t totalMilliseconds = 2000;  // all questions of one capture together
  uint32_t maxElements = 10000;       // elements of one capture together
  uint32_t maxDepth = 16;             // levels of elements below their window
};
