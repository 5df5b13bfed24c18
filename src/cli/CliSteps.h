#pragma once
// The command line's side of the steps before a shot (`zephic do`) and of waiting for a window
// that is still to appear (`--wait`).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "automation/UiStep.h"
#include "capture/ShotGrab.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"

// `zephic do`: finds the window (waiting for it with --wait) and runs the steps; returns the
// exit code.
int RunDo(const CliOptions& options, CliOutput& output);

// Runs `steps` on `target`, each allowed `timeoutMilliseconds`; a failure is reported to
// `output` naming the step. kCliDone, kCliNotFound (a step's window or control), or
// kCliCaptureFailed (a step did not finish or was refused).
int RunUiStepsForCli(const std::vector<UiStep>& steps, HWND target, uint32_t timeoutMilliseconds,
                     CliOutput& output);

// FindCaptureWindow for options.window that, with options.waitMilliseconds, polls until the
// window is there, and for capture until every --control of the shots names one control, before
// reporting what it found as FindCaptureWindow does.
int FindCaptureWindowWaiting(const CliOptions& options, CliOutput& output, HWND& target);

// The rules of a shot as capture's options give them: pop-ups on --popups, the caret hidden
// unless --show-caret, the window active unless --inactive.
ShotRules ShotRulesOf(const CliOptions& options);

// Reports why a shot was refused (covered, kept changing, not idle) and returns
// kCliCaptureFailed; kCliDone, reporting nothing, for kNone and kGrabFailed, which the caller
// reports as before.
int ReportShotProblem(const ShotOutcome& outcome, CliOutput& output);

// The usage text: the sub-commands, then the steps and the rules of a shot.
std::u16string UsageText();
