#pragma once
// The legend of a marked picture: one entry per badge, in the order of the numbers, for the
// maps written beside the picture (JSON and HTML) and a Markdown list a manual can include.
// The entries carry what the marks know (label, control, rectangles); the caller, who holds
// the control snapshot, fills in the control's path, kind and caption.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Rect.h"
#include "marks/MarkLayout.h"

struct LegendEntry {
  std::string label;     // "1", "A"
  int32_t control = -1;  // the snapshot's index, -1 for a range
  Rect rect;             // the target, in the saved picture's pixels
  Rect badge;            // where the badge is drawn; empty when it is not shown
  // Filled by the caller from the snapshot.
  std::u16string path;
  std::string kind;            // the kind's name as the maps write it ("push-button")
  std::u16string caption;      // as captured, in the window's own language
  std::u16string description;  // the kind in the reader's words ("push button")
};

// An entry for every badge of `layout` that is shown, in order.
std::vector<LegendEntry> LegendEntries(const MarkLayout& layout);

// The Markdown list, UTF-8, one line each: "1. **OK** — push button". A label that is a
// number starts an item of a numbered list; any other label leads a bullet ("- A. **OK** — …").
// Without a caption the line gives the description alone; characters Markdown reads as
// markup are escaped with a backslash, and line breaks in a caption become spaces.
std::string LegendMarkdown(const std::vector<LegendEntry>& entries);
