#pragma once
// Runs the steps before a shot on the live windows, as a user would: real input to the window
// brought to the front, each step waiting until the program has handled it before the next.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "automation/UiStep.h"

enum class UiRunStatus {
  kDone,
  kNotFound,  // a step's window or control matched nothing, or several
  kFailed,    // a step did not finish in time, or the system refused it
};

struct UiRunResult {
  UiRunStatus status = UiRunStatus::kDone;
  size_t failedStep = 0;   // the index of the step that stopped the run
  std::u16string message;  // in the user's language, naming the step; empty when done
};

// Runs `steps` in order on `target` (each step naming no other window). Each step may take up
// to `timeoutMilliseconds`: waiting for its window or control to be there, for the program to
// be idle after its input, for a window to appear or go. Stops at the first step that fails.
UiRunResult RunUiSteps(const std::vector<UiStep>& steps, HWND target, uint32_t timeoutMilliseconds);
