/*
 * Builds the report's words from the program's string resources, in the resource language set when
 * LoadReportLabels is called. The result owns copies of the texts, so a later change of language
 * needs a new call.
 */
#include "report/ReportLabels.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"

namespace {

std::u16string Text(UINT id) {
  // wchar_t is a 16-bit UTF-16 unit on Windows, so copying unit by unit keeps surrogate pairs
  // whole.
  const std::wstring text = LoadResString(id);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

ReportLabels LoadReportLabels() {
  // Templates keep their placeholders here: the summary still holds %1 to %5, and Fill in
  // ReportWriter.cpp puts in the values.
  ReportLabels l;
  l.title = Text(IDS_REPORT_TITLE);
  l.summary = Text(IDS_REPORT_SUMMARY);
  l.statusNew = Text(IDS_REPORT_NEW);
  l.statusChanged = Text(IDS_REPORT_CHANGED);
  l.statusUnchanged = Text(IDS_REPORT_UNCHANGED);
  l.statusFailed = Text(IDS_REPORT_FAILED);
  l.textOnly = Text(IDS_REPORT_TEXT_ONLY);
  l.pixelsOnly = Text(IDS_REPORT_PIXELS_ONLY);
  l.before = Text(IDS_REPORT_BEFORE);
  l.after = Text(IDS_REPORT_AFTER);
  l.difference = Text(IDS_REPORT_DIFFERENCE);
  l.size = Text(IDS_REPORT_SIZE);
  l.sizeChanged = Text(IDS_REPORT_SIZE_CHANGED);
  l.changedPixels = Text(IDS_REPORT_CHANGED_PIXELS);
  l.areaInControl = Text(IDS_REPORT_AREA_IN_CONTROL);
  l.areaNoControl = Text(IDS_REPORT_AREA);
  l.controls = Text(IDS_REPORT_CONTROLS);
  l.change = Text(IDS_REPORT_CHANGE);
  l.control = Text(IDS_REPORT_CONTROL);
  l.added = Text(IDS_REPORT_ADDED);
  l.removed = Text(IDS_REPORT_REMOVED);
  l.moved = Text(IDS_REPORT_MOVED);
  l.resized = Text(IDS_REPORT_RESIZED);
  l.captionChanged = Text(IDS_REPORT_CAPTION_CHANGED);
  l.kindChanged = Text(IDS_REPORT_KIND_CHANGED);
  l.oldMapUnreadable = Text(IDS_REPORT_OLD_MAP_UNREADABLE);
  l.newMapUnreadable = Text(IDS_REPORT_NEW_MAP_UNREADABLE);
  l.oldPictureUnreadable = Text(IDS_REPORT_OLD_PICTURE_UNREADABLE);
  l.unchangedHeading = Text(IDS_REPORT_UNCHANGED_HEADING);
  return l;
}
