#pragma once
// The runs of the command line that show no window: help, version, list, tree and capture.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Console.h"

// Whether the parsed command line is run here rather than by the window: a sub-command, help,
// version, or arguments that were refused.
bool RunsWithoutWindow(const CliParse& parsed);

// Runs the parsed arguments, writing to `output`; returns the exit code (CliExitCode). A refusal
// prints one line and where the usage is. `version` is what --version shows ("3.0.3.0"). Writes
// no settings.
int RunCommandLine(const CliParse& parsed, CliOutput& output, std::u16string_view version);

// A refusal of the arguments as RunCommandLine prints it.
void WriteUsageError(CliOutput& output, const CliMessage& message);

// Whether `path` names an existing file (not a folder): what a lone argument must be to open
// the window.
bool FileExists(std::u16string_view path);

// This process's arguments, without the program's name.
std::vector<std::u16string> ProcessArguments();

