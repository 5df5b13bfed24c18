#pragma once
// `zephic shoot`: every picture of a shot list taken again in one run. Shots of one window are
// cut from one grab and one control walk; a file is written only when its bytes change, so an
// unchanged manual keeps its files and their times; --check writes nothing and says whether
// anything would change.

#include "cli/CommandLine.h"
#include "cli/Console.h"

// Runs a parsed shoot command; returns its exit code: 0 every shot taken (or, with --check,
// nothing would change), 5 with --check when a file would change or is new, else the highest
// failure code of the shots that failed (2, 3, 4), or 1 for a list that cannot be read.
int RunShoot(const CliOptions& options, CliOutput& output);
