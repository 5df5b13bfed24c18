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
#include "shot/ShotScope.h"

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

// Writes every file so that none replaces anything unless all are complete under temporary
// names. kCliDone, or kCliWriteFailed with the file and the system's reason on `output`.
int WriteAllOrNothing(const std::vector<OutputFile>& files, CliOutput& output);
