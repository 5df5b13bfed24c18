#pragma once
// `zephic capture`: the window's picture and controls, taken by the same grab and control walk
// as the window's capture, put through the steps in the order given, cut to the control or
// range, and written as a picture file and, when asked, a control map.

#include "cli/CommandLine.h"
#include "cli/Console.h"

// Runs a parsed capture command; returns its exit code.
int RunCapture(const CliOptions& options, CliOutput& output);
