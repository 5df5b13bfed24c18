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

struct ControlMapEntry {
  uint32_t index = 0;   // preorder index in the snapshot (the root is 0)
  int32_t parent = -1;  // preorder index of the parent, -1 for the root
  uint32_t depth = 0;
  std::u16string path;  // as ControlPaths gives it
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
};

// The format version the JSON carries; raised when a field changes meaning.
inline constexpr int kControlMapFormatVersion = 1;

// The map of the picture part `scope` (current picture coordinates; the caller clips it to the
// picture, as the crop does) for a snapshot recorded in capture coordinates.
ControlMap BuildControlMap(const ControlSnapshot& snapshot, const OrientationMapping& orientation,
                           const Rect& scope);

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
  std::u16string title;  // the page title and the picture's alternative text
  std::u16string index, parent, kind, caption, className, x, y, width, height, path;
};

// A complete HTML5 document: the picture (`pictureUrl`, already a relative or file URL) with its
// width and height, an image map with one rectangle per control (inner controls first, so
// that a point over nested controls picks the innermost), each linked to its row in a legend
// table.
std::string ControlMapHtml(const ControlMap& map, std::u16string_view pictureUrl,
                           const ControlMapHtmlLabels& labels);

// A URL for `target` relative to the folder `fromFolder`, both absolute Windows paths
// (backslashes or slashes): the relative path with '/' separators when both lie on the same
// drive or share, else a file: URL. Characters that are not safe in a URL are percent-encoded
// as UTF-8.
std::u16string RelativeFileUrl(std::u16string_view fromFolder, std::u16string_view target);
