#pragma once
// The files of a change report (ChangeReport.h): report.json for scripts, report.html for
// readers (no script: failures and changes first, each with its old, new and diff pictures and
// a table of its control changes, the unchanged shots last, one line each), and the pictures
// they show under pictures/. Returned as names and bytes; the caller writes them into the
// report's folder.
//
// report.json is versioned ("format": "zephic-change-report", "version": kReportFormatVersion);
// its words are part of the format and never translated.

#include <cstdint>
#include <string>
#include <vector>

#include "report/ChangeReport.h"

inline constexpr int kReportFormatVersion = 1;

struct ReportFile {
  std::u16string name;  // relative to the report's folder, '/' between folder and file names
  std::vector<uint8_t> bytes;
};

// The words report.html shows, in the user's language. %1, %2, ... stand for the values
// described beside each.
struct ReportLabels {
  std::u16string title;    // the page heading
  std::u16string summary;  // %1 shots, %2 unchanged, %3 changed, %4 new, %5 failed
  std::u16string statusNew, statusChanged, statusUnchanged;
  std::u16string statusFailed;  // %1 the reason
  std::u16string textOnly, pixelsOnly;
  std::u16string before, after, difference;  // picture captions and table columns
  std::u16string size;                       // %1 the picture's size ("482 × 422")
  std::u16string sizeChanged;                // %1 the old size, %2 the new one
  std::u16string changedPixels;              // %1 how many
  std::u16string areaInControl;  // %1 the box, %2 its changed pixels, %3 the control's path
  std::u16string areaNoControl;  // %1 the box, %2 its changed pixels
  std::u16string controls, change, control;  // the control table's heading and columns
  std::u16string added, removed;
  std::u16string moved;  // %1 across, %2 down (signed pixels)
  std::u16string resized, captionChanged, kindChanged;
  std::u16string oldMapUnreadable, newMapUnreadable, oldPictureUnreadable;
  std::u16string unchangedHeading;
};

// The name a shot's picture has in the report's folder: its place in the run and its name
// reduced to letters, digits, '-' and '_', then `which` ("before", "after", "diff").
std::u16string ReportPictureName(size_t shot, std::u16string_view name, std::u16string_view which,
                                 PictureFileType type);

std::string ReportJson(const RunReport& run);
std::string ReportHtml(const RunReport& run, const ReportLabels& labels);

// report.json, report.html and every picture they refer to.
std::vector<ReportFile> WriteReport(const RunReport& run, const ReportLabels& labels);
