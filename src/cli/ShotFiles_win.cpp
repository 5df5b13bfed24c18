/*
 * Carries a shot from its resolved scope to files on disk, with problems told through one message
 * helper. RenderDocumentShot resolves the marks, crops, draws, encodes and builds maps and legend,
 * but only appends bytes in memory. WriteAllOrNothing then puts such a collection on disk in two
 * passes, so callers can gather the files of several shots first. WriteReportFolder takes another
 * path and writes its files one after another, creating folders as it goes. The int results are
 * exit codes, and the reason has already been printed when one of them is a failure.
 */
#include "cli/ShotFiles.h"

#include "capture/ControlMap.h"
#include "capture/ControlMapLabels.h"
#include "capture/ControlPath.h"
#include "cli/CaptureClock.h"
#include "cli/CliRun.h"
#include "document/PictureDocument.h"
#include "report/ChangeReport.h"
#include "report/ReportLabels.h"
#include "report/ReportWriter.h"
#include "resource.h"
#include "shot/ShotRender.h"
#include "text/FileNameCheck.h"
#include "text/MarkupText.h"
#include "transfer/FileReplace.h"
#include "ui/ProgramMessage.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

// Loads the string resource `id`, fills in up to two values and sends one UTF-8 line to
// output.Err. Notices that are not errors, such as a cut range or a finished report, take this
// route too.
void Report(CliOutput& output, int id, std::u16string_view first = {},
            std::u16string_view second = {}) {
  output.Err(Utf8FromUtf16(FillMessage(ToU16(LoadResString(id)), first, second)) + "\n");
}

// The separator itself is dropped: "C:\a\b.html" gives "C:\a". A path without any separator gives
// an empty text.
std::u16string FolderOf(const std::u16string& fullPath) {
  const size_t slash = fullPath.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : fullPath.substr(0, slash);
}

// Prints width and height, not the right and bottom edges: edges 10,20,110,70 read "10,20,100,50",
// the form a range is asked for in.
std::u16string RangeText(const Rect& r) {
  return Utf16FromUtf8(std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.Width()) + "," + std::to_string(r.Height()));
}

}  // namespace

std::u16string SystemErrorText(DWORD error) {
  return ToU16(SystemErrorMessage(error));
}

std::u16string FullPath(const std::u16string& path) {
  const std::wstring wide = ToWide(path);
  // With no buffer the call returns the size needed including the final null; the second call
  // returns the length without it. A second result of `needed` or more means the path no longer
  // fits, for example after a change of the current folder, and the given path is returned
  // instead.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return std::u16string(full.begin(), full.end());
}

bool CheckOutputName(const std::u16string& path, CliOutput& output) {
  const FileNameCheck check = CheckFileName(path, FullPath(path));
  int reason = 0;
  switch (check.problem) {
    case FileNameProblem::kNone: return true;
    case FileNameProblem::kReservedName: reason = IDS_CLI_NAME_RESERVED; break;
    case FileNameProblem::kInvalidCharacter: reason = IDS_CLI_NAME_CHARACTER; break;
    case FileNameProblem::kEndsInDotOrSpace: reason = IDS_CLI_NAME_ENDING; break;
    case FileNameProblem::kTooLong: reason = IDS_CLI_NAME_TOO_LONG; break;
  }
  // Two messages are nested: the reason is filled with the offending part of the name, and the
  // result becomes the second value of the general write error.
  Report(output, IDS_CLI_WRITE_FAILED, path, FillMessage(ToU16(LoadResString(reason)), check.part));
  return false;
}

int ReportScope(const ResolvedScope& resolved, const ShotScope& scope,
                const ControlSnapshot& snapshot, CliOutput& output) {
  switch (resolved.problem) {
    case ScopeProblem::kNone:
      // A range that reaches past the picture is what a script asking for "the rest" writes; the
      // part inside is saved, and the size saved is said, so a wrong guess is seen.
      if (resolved.rangeCut) {
        // Dereferences scope.range, so `scope` must be the request that `resolved` was made from.
        // The message shows the range asked for, then the part kept.
        Report(output, IDS_CLI_RANGE_CUT, RangeText(*scope.range), RangeText(resolved.rect));
      }
      return kCliDone;
    case ScopeProblem::kNoControl:
    case ScopeProblem::kSeveralControls: {
      Report(output,
             resolved.problem == ScopeProblem::kNoControl ? IDS_CLI_NO_CONTROL
                                                          : IDS_CLI_SEVERAL_CONTROLS,
             resolved.path);
      // The candidates are indexes into this list, so `snapshot` must be the one the scope was
      // resolved against. Each line pairs an index with its path, and either can be used to name
      // the control.
      const std::vector<std::u16string> paths = ControlPaths(snapshot);
      for (uint32_t index : resolved.candidates) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) about "#" + std::to_string here,
        // a false alarm.
        std::string line(1, '#');
        line += std::to_string(index);
        line += "  ";
        line += Utf8FromUtf16(paths[index]);
        line += '\n';
        output.Err(line);
      }
      return kCliNotFound;
    }
    case ScopeProblem::kOutside:
      if (!scope.controls.empty()) {
        std::u16string names;
        for (const std::u16string& path : scope.controls)
          names += (names.empty() ? u"" : u", ") + path;
        Report(output, IDS_CLI_CONTROL_OUTSIDE, names);
      } else {
        Report(output, IDS_CLI_RANGE_OUTSIDE, RangeText(resolved.wanted));
      }
      return kCliCaptureFailed;
  }
  // Every case above returns, so this is reached only by a value the switch does not list, which
  // counts as a failed capture.
  return kCliCaptureFailed;
}

std::vector<ShotMapRequest> MapRequests(const std::vector<CliMapFile>& maps,
                                        const std::u16string& out) {
  std::vector<ShotMapRequest> requests;
  for (const CliMapFile& map : maps) {
    ShotMapRequest request{map.type};
    if (map.type == MapFileType::kHtml) {
      // Both paths are made absolute first, because a relative link can only be worked out between
      // two places with the same base. Other map types keep an empty link.
      request.pictureUrl = RelativeFileUrl(FolderOf(FullPath(map.path)), FullPath(out));
    }
    // One request per map, in the same order; RenderDocumentShot relies on this when it matches
    // texts to file paths by index.
    requests.push_back(std::move(request));
  }
  return requests;
}

int WriteAllOrNothing(const std::vector<OutputFile>& files, CliOutput& output) {
  std::vector<PendingFile> pending(files.size());
  const auto failed = [&](const std::u16string& path, DWORD error) {
    Report(output, IDS_CLI_WRITE_FAILED, path, SystemErrorText(error));
    return kCliWriteFailed;
  };
  // The first pass prepares every file, so a full disk or a missing folder is met before the
  // second pass commits anything. `pending` has to live across both loops.
  for (size_t i = 0; i < files.size(); ++i) {
    if (!pending[i].Prepare(ToWide(files[i].path), files[i].bytes)) {
      return failed(files[i].path, pending[i].Error());
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!pending[i].Commit()) return failed(files[i].path, pending[i].Error());
  }
  return kCliDone;
}

// Steps that can fail come before the first append to `files`, so an error return leaves `files`
// as it was. Marks are resolved first, which means a wrong control name costs no cropping or
// encoding.
int RenderDocumentShot(const PictureDocument& document, const ResolvedScope& scope,
                       const std::vector<MarkRequest>& marks, int32_t numberStart,
                       const ShotOutputs& outputs, std::vector<OutputFile>& files,
                       CliOutput& output, StageClock* clock) {
  const ControlSnapshot& snapshot = document.Snapshot();
  const ResolvedMarks resolved = ResolveMarks(marks, snapshot);
  if (resolved.failedMark) {
    // failedMark counts from 1, as the message does: mark 3 is marks[2] and is reported as, say,
    // "frame 3".
    const MarkRequest& failed = marks[*resolved.failedMark - 1];
    const std::string_view kind = MarkKindName(failed.look.kind);
    const std::u16string which = std::u16string(kind.begin(), kind.end()) + u" " +
                                 Utf16FromUtf8(std::to_string(*resolved.failedMark));
    Report(output, resolved.several ? IDS_MARK_SEVERAL_CONTROLS : IDS_MARK_NO_CONTROL, which,
           resolved.failedPath);
    return kCliNotFound;
  }
  PackedDib part;
  if (!document.CropToDib(scope.rect, part)) {
    Report(output, IDS_CLI_STEP_FAILED);
    return kCliCaptureFailed;
  }
  std::vector<LegendEntry> legend;
  // Draws into the cropped picture before it is encoded and fills `legend`, which both the maps
  // and the legend file use below. Its time is counted in the "crop" stage.
  if (!DrawShotMarks(part, resolved.marks, snapshot, document.Orientation(), scope.rect,
                     numberStart, legend)) {
    Report(output, IDS_MARK_FAILED);
    return kCliCaptureFailed;
  }
  if (clock != nullptr) clock->Add("crop");
  OutputFile picture{outputs.picture};
  if (!EncodePictureFile(part, outputs.type, picture.bytes)) {
    Report(output, IDS_CLI_STEP_FAILED);
    return kCliCaptureFailed;
  }
  files.push_back(std::move(picture));
  if (clock != nullptr) clock->Add("encode");
  if (!outputs.maps.empty()) {
    // Uses the same rectangle and orientation as the crop and the marks, so that the places in the
    // map match the saved picture.
    ControlMap map = BuildControlMap(snapshot, document.Orientation(), scope.rect, scope.control);
    map.legend = legend;
    const std::vector<std::string> texts =
        RenderShotMaps(map, MapRequests(outputs.maps, outputs.picture), LoadControlMapLabels());
    for (size_t m = 0; m < texts.size(); ++m) {
      files.push_back(OutputFile{outputs.maps[m].path, {texts[m].begin(), texts[m].end()}});
    }
    if (clock != nullptr) clock->Add("map");
  }
  if (!outputs.legend.empty()) {
    const std::string text = LegendMarkdown(legend);
    files.push_back(OutputFile{outputs.legend, {text.begin(), text.end()}});
  }
  return kCliDone;
}

int WriteReportFolder(const RunReport& report, const std::u16string& folder, CliOutput& output) {
  for (const ReportFile& file : WriteReport(report, LoadReportLabels())) {
    std::u16string path = folder + u"\\" + file.name;
    // Names inside the report may use forward slashes for subfolders; MakeFoldersFor and the write
    // below get backslashes throughout.
    for (char16_t& c : path) {
      if (c == u'/') c = u'\\';
    }
    MakeFoldersFor(path);
    DWORD error = 0;
    // Each file is replaced on its own, so after a failure the files before it stay written.
    if (!WriteFileReplacing(ToWide(path), file.bytes, error)) {
      Report(output, IDS_CLI_WRITE_FAILED, path, SystemErrorText(error));
      return kCliWriteFailed;
    }
  }
  Report(output, IDS_SHOOT_REPORT_WRITTEN, folder + u"\\report.html");
  return kCliDone;
}

// Creates the folders above a file, never the last part of the path. For "C:\a\b\c.png" the search
// starts at the backslash after "C:", then creates "C:\a" and "C:\a\b", and stops when no further
// backslash follows.
void MakeFoldersFor(const std::u16string& path) {
  std::u16string full = FullPath(path);
  for (char16_t& c : full) {
    if (c == u'/') c = u'\\';
  }
  // From the first folder below the root ("C:\" or "\\server\share\") down.
  size_t at =
      full.starts_with(u"\\\\") ? full.find(u'\\', full.find(u'\\', 2) + 1) : full.find(u'\\');
  while (at != std::u16string::npos) {
    at = full.find(u'\\', at + 1);
    if (at == std::u16string::npos) break;
    // The result is ignored because a folder that already exists also counts as a failure here. A
    // folder that really could not be made shows up when the file is written.
    CreateDirectoryW(ToWide(full.substr(0, at)).c_str(), nullptr);
  }
}
