#pragma once
// Messages of copy, save, paste, open and drop: a message box owned by the frame, with the
// program's title, a text from the string table and, on its own line, what it concerns (a
// file's path).

#include <windows.h>

#include <string>

void ShowTransferMessage(HWND owner, UINT textId, const std::wstring& detail = {});
