#pragma once
// The file version of the running program, from the version resource of its own executable.

#include <windows.h>

// The two file-version words (a.b and c.d of a.b.c.d). False when the executable cannot be
// named or carries no version resource.
bool ReadProgramFileVersion(DWORD& fileVersionMs, DWORD& fileVersionLs);
