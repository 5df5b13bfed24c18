#pragma once
// The user guide the help command opens, looked up among the files beside the program.

#include <windows.h>

#include <string>

#include "app/UiLanguage.h"

// The first of GuidePaths (app/HelpFiles.h) that exists as a file, or the empty string when
// none does.
std::wstring ExistingGuidePath(const std::wstring& programPath, UiLanguage language);
