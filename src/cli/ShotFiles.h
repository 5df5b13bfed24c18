#pragma once
// What every command that writes shots shares: checking the names before anything is captured,
// saying why a scope failed, the maps' links to their pictures, and writing the files.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ControlSnapshot.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "shot/ShotMarks.h"
#include "shot/ShotScope.h"

class PictureDocument;
class StageClock;

// The system's own words for `error`, or "error N".
std::u16string SystemErrorText(DWORD error);

// `path` made absolute against the current folder; `path` itself when the system refuses it.
std::u16string FullPath(const std::u16string& path);

// A file name the system would refuse, said in its own words (on `output`) before anything is
// captured. True when the name is fine.
bool CheckOutputName(const std::u16string& path, CliOutput& output);

// Says why `resolved` failed (no such control, several, outside the picture) and returns the exit
// code; for a range that was cut, warns and returns kCliDone.
int ReportScope(const ResolvedScope& resolved, const ShotScope& scope,
                const ControlSnapshot& snapshot, CliOutput& output);

// The maps asked for beside the picture `out`, with each HTML map's link to it.
std::vector<ShotMapRequest> MapRequests(const std::vector<CliMapFile>& maps,
                                        const std::u16string& out);

struct OutputFile {
  std::u16string path;
  std::vector<uint8_t> bytes;
};

// The files one shot writes.
struct ShotOutputs {
  std::u16string picture;
  PictureFileType type = PictureFileType::kPng;
  std::vector<CliMapFile> maps;
  std::u16string legend;  // a Markdown list of the numbered marks; empty for none
};

// Renders the part `scope` of the document's current picture with its marks into the bytes of
// every file `outputs` names, appended to `files` (picture first, then the maps, then the
// legend). kCliDone, kCliNotFound for a mark whose control is not there, kCliCaptureFailed
// when the picture cannot be cut or encoded; the reason goes to `output`. `clock`, when given,
// notes the crop, encode and map stages.
int RenderDocumentShot(const PictureDocument& document, const ResolvedScope& scope,
                       const std::vector<MarkRequest>& marks, int32_t numberStart,
                       const ShotOutputs& outputs, std::vector<OutputFile>& files,
                       CliOutput& output, StageClock* clock = nullptr);

struct RunReport;

// Writes report.json, report.html and their pictures into `folder` (made when missing). kCliDone,
// or kCliWriteFailed with the file and the system's reason on `output`.
int WriteReportFolder(const RunReport& report, const std::u16string& folder, CliOutput& output);

// Writes every file so that none replaces anything unless all are complete under temporary
// names. kCliDone, or kCliWriteFailed with the file and the system's reason on `output`.
int WriteAllOrNothing(const std::vector<OutputFile>& files, CliOutput& output);
