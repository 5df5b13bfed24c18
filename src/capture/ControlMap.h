#pragma once
// The control map: every control of a saved picture with its rectangle in that picture's
// pixels, written beside the picture as JSON for scripts or as HTML (an image map over the
// picture and a legend table) for readers.
//
// The saved picture is a scope (the whole picture, a control or a range) of the current
// picture, which is the capture turned and mirrored by an orientation mapping. A control's
// rectangle goes through the same mapping as the pixels, is clipped to the scope and moved to
// the scope's corner; controls wholly outside the scope are left out. Both writers give the
// same bytes for the same input, so a documentation repository that keeps the files shows
// no false changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ControlKind.h"
#include "capture/ControlSnapshot.h"
#include "geometry/OrientationMapping.h"
#include "geometry/Rect.h"
#include "marks/MarkLegend.h"

struct ControlMapEntry {
  uint32_t index = 0;   // preorder index in the snapshot (the root is 0)
  int32_t parent = -1;  // preorder index of the parent, -1 for the root
  uint32_t depth = 0;
  std::u16string path;  // as ControlPaths gives it
  std::u16string ids;   // as ControlIdPaths gives it; empty when the control has none
  ControlKind kind = CTLKIND_WINDOW;
  std::u16string caption;
  std::u16string className;
  Rect rect;                      // in the saved picture's pixels, never empty
  uint32_t state = 0;             // an element's kControl* states
  bool elementsTimedOut = false;  // the window's elements were left out for lack of time
};

struct ControlMap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<ControlMapEntry> entries;  // in preorder
  std::u16string window;                 // the captured window's caption (the root's)
  int32_t control = -1;  // preorder index of the control the picture shows; -1 for the whole
                         // picture or a range
  std::vector<LegendEntry> legend;  // the numbered marks drawn into the picture, in order
};

// The format version the JSON carries; raised when a field changes meaning.
// Version 2 added "ids", the identifier path.
inline constexpr int kControlMapFormatVersion = 2;

// The map of the picture part `scope` (current picture coordinates; the caller clips it to the
// picture, as the crop does) for a snapshot recorded in capture coordinates. For the picture of
// one control (`control`, its preorder index), the map holds that control and what lies inside
// it: its ancestors, clipped to it, would only hide it.
ControlMap BuildControlMap(const ControlSnapshot& snapshot, const OrientationMapping& orientation,
                           const Rect& scope, int32_t control = -1);

// Every control of the snapshot with its rectangle in capture coordinates, as a whole capture
// sees it: the picture size is the root's, nothing is clipped or left out.
ControlMap SnapshotControlMap(const ControlSnapshot& snapshot);

// The JSON name of a kind ("push-button", "tree-view", ...); "window" for values outside the
// enumeration. These names are part of the file format and never translated.
std::string_view ControlKindName(ControlKind kind);

// Caption and class back out of a tree item text ("caption":class): the class is what follows
// the last "\":" (class names never contain one; captions may).
void SplitControlItemText(std::u16string_view text, std::u16string& caption,
                          std::u16string& className);

std::string ControlMapJson(const ControlMap& map);

// The words the HTML shows to its readers, in the user's language.
struct ControlMapHtmlLabels {
  std::u16string title;  // for a window without caption: the page title and the alternative text
  std::u16string controlTitle;  // %1 the window, %2 the control, for the picture of one control
  std::u16string index, parent, kind, caption, className, x, y, width, height, path;
};

// The page title and the picture's alternative text: the window's caption, and the control's
// kind and caption for the picture of one control.
std::u16string ControlMapTitle(const ControlMap& map, const ControlMapHtmlLabels& labels);

// A complete HTML5 document: the picture (`pictureUrl`, already a relative or file URL) with its
// width and height, an image map with one rectangle per control (inner controls first, so
// that a point over nested controls picks the innermost), each linked to its row in a legend
// table. Over the picture each control is also a link of its own that is outlined while the
// pointer is over it or it has the focus (style sheet only, no script). Captions are shown as
// on screen; paths stay as they are.
std::string ControlMapHtml(const ControlMap& map, std::u16string_view pictureUrl,
                           const ControlMapHtmlLabels& labels);

// A URL for `target` relative to the folder `fromFolder`, both absolute Windows paths
// (backslashes or slashes): the relative path with '/' separators when both lie on the same
// drive or share, else a file: URL. Characters that are not safe in a URL are percent-encoded
// as UTF-8.
std::u16string RelativeFileUrl(std::u16string_view fromFolder, std::u16string_view target);
