#pragma once
// Message boxes titled with the program's name, and texts from the string table.

#include <windows.h>

#include <string>


// Shows `text` in a message box titled with the program's name; the box's answer.
int ShowProgramMessage(HWND owner, const std::wstring& text,
                       UINT flags = MB_OK | MB_ICONEXCLAMATION);

// The same with string `textId`, followed on a line of its own by `detail` (a path, say)
// when that is not empty.
int ShowProgramMessage(HWND owner, UINT textId, const std::wstring& detail,
                       UINT flags = MB_OK | MB_ICONEXCLAMATION);

// The system's text for error `error` in the user's language, or "error N" without one.
std::wstring SystemErrorMessage(DWORD error);
