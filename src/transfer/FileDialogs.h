#pragma once
// The system's file dialogs as the program uses them.

#include <windows.h>

#include <optional>
#include <string>

// The save dialog for pictures, opening in `folder`; the full path of a confirmed choice.
std::optional<std::wstring> AskSavePicturePath(HWND owner, const std::wstring& folder);

// The open dialog for bitmap files; the full path of a confirmed choice.
std::optional<std::wstring> AskOpenPicturePath(HWND owner);

// Turns a filter in the "text|pattern|...||" form into the system's NUL-separated form.
std::wstring SystemFilter(const std::wstring& filter);
