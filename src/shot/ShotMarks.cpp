/*
 * Takes marks from control paths to drawn badges. ResolveMarks turns each request into targets in
 * capture coordinates, and its marks then go to ShotLegend or DrawShotMarks. Both run the same
 * LayOut, so a legend made without drawing has the same numbers as the drawn crop.
 */
#include "shot/ShotMarks.h"

#include "capture/ControlPath.h"
#include "marks/MarkDrawing.h"
#include "marks/MarkLayout.h"
#include "marks/MarkOrientation.h"
#include "text/MessageText.h"

ResolvedMarks ResolveMarks(const std::vector<MarkRequest>& requests,
                           const ControlSnapshot& snapshot) {
  ResolvedMarks resolved;
  for (size_t i = 0; i < requests.size(); ++i) {
    const MarkRequest& request = requests[i];
    Mark mark = request.look;
    mark.targets.clear();
    // A control index of -1 means the target is a plain range.
    if (request.range) mark.targets.push_back(MarkTarget{*request.range, -1});
    for (const std::u16string& path : request.controls) {
      const std::vector<uint32_t> named = ResolveControlPath(snapshot, path);
      // A path must name exactly one control. None and several both stop the whole run, and
      // `several` tells them apart.
      if (named.size() != 1) {
        resolved.failedMark = i + 1;
        resolved.failedPath = path;
        resolved.several = named.size() > 1;
        // Drops the marks already resolved, so a failure never yields a partial set.
        resolved.marks.clear();
        return resolved;
      }
      // The rectangle is looked up by the item's entry, but the target keeps the index into items,
      // which LayOut uses later.
      mark.targets.push_back(MarkTarget{LookupControlRect(snapshot, snapshot.items[named[0]].entry),
                                        int32_t(named[0])});
    }
    resolved.marks.push_back(std::move(mark));
  }
  return resolved;
}

namespace {

// The marks moved into the picture part `scope`, their badges laid out, and the legend of the
// badges with each control's path, kind and caption.
bool LayOut(const std::vector<Mark>& marks, const ControlSnapshot& snapshot,
            const OrientationMapping& orientation, const Rect& scope, int32_t numberStart,
            std::vector<Mark>& inPicture, MarkLayout& layout, std::vector<LegendEntry>& legend) {
  inPicture = MarksInPicture(marks, orientation, scope);
  const int64_t width = scope.Width();
  const int64_t height = scope.Height();
  // Checked in 64 bits before the casts below, which would otherwise cut a large size. An empty
  // scope fails too.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  if (!LayOutMarks(inPicture, int32_t(width), int32_t(height), numberStart, layout)) return false;
  const std::vector<std::u16string> paths = ControlPaths(snapshot);
  legend = LegendEntries(layout);
  for (LegendEntry& entry : legend) {
    // Badges on a plain range carry no control and keep their path, kind and caption as
    // LegendEntries left them.
    if (entry.control < 0 || size_t(entry.control) >= snapshot.items.size()) continue;
    const ControlItem& item = snapshot.items[size_t(entry.control)];
    entry.path = paths[size_t(entry.control)];
    entry.kind = std::string(ControlKindName(item.kind));
    std::u16string className;
    SplitControlItemText(item.text, entry.caption, className);
    entry.caption = WithoutAccessKeys(entry.caption);
    // The kind in words: the map's name with spaces ("push button").
    for (char c : entry.kind) entry.description += c == '-' ? u' ' : char16_t(c);
  }
  return true;
}

}  // namespace

bool ShotLegend(const std::vector<Mark>& marks, const ControlSnapshot& snapshot,
                const OrientationMapping& orientation, const Rect& scope, int32_t numberStart,
                std::vector<LegendEntry>& legend) {
  legend.clear();
  if (marks.empty()) return true;
  std::vector<Mark> inPicture;
  MarkLayout layout;
  return LayOut(marks, snapshot, orientation, scope, numberStart, inPicture, layout, legend);
}

bool DrawShotMarks(PackedDib& crop, const std::vector<Mark>& marks, const ControlSnapshot& snapshot,
                   const OrientationMapping& orientation, const Rect& scope, int32_t numberStart,
                   std::vector<LegendEntry>& legend) {
  legend.clear();
  if (marks.empty()) return true;
  std::vector<Mark> inPicture;
  MarkLayout layout;
  // When the layout fails, && skips DrawMarks and the crop stays as it was.
  return LayOut(marks, snapshot, orientation, scope, numberStart, inPicture, layout, legend) &&
         DrawMarks(crop, inPicture, layout);
}
