#pragma once
// Reading BMP files. The program reads them with its own reader rather than the system loader,
// which on some platforms loads top-down files black and truncated files as a made-up picture;
// so every platform takes the same files the same way.

#include <windows.h>

#include <string>

#include "ui/Handles.h"

// A DIB section with the file's picture, or null for a file that cannot be read or is not a
// bitmap the program takes.
GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path);
