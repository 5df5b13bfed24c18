#pragma once
// Reading BMP files. The program reads them with its own reader rather than the system loader,
// which on some platforms loads top-down files black and truncated files as a made-up picture;
// so every platform takes the same files the same way.

#include <windows.h>

#include <string>

#include "image/PackedDib.h"
#include "ui/Handles.h"

// A DIB section with the file's picture, or null for a file that cannot be read or is not a
// bitmap the program takes.
GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path);

// Writes `block` as a BMP file at `path` (the file header, then the block as it is). False
// when the block is outside the model or the file cannot be created or fully written; a
// partly written file may remain.
[[nodiscard]] bool WriteBmpFile(const PackedDib& block, const std::wstring& path);
