#pragma once
// `zephic diff OLD NEW [--report DIR]`: two pictures compared exactly, and where control maps of
// the same names sit beside them (.json), their controls too.

#include "cli/CommandLine.h"
#include "cli/Console.h"

// 0 when the pictures (and maps) are the same, 5 when they differ, 1 when one cannot be read.
int RunDiff(const CliOptions& options, CliOutput& output);
