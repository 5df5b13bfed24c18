#pragma once
// Reading and writing picture files. The program reads BMP and PNG files with its own readers
// rather than the system loader, which on some platforms loads top-down files black and
// truncated files as a made-up picture; so every platform takes the same files the same way.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "image/PackedDib.h"
#include "text/PathText.h"
#include "ui/Handles.h"

// A DIB section with the file's picture, or null for a file that cannot be read or is not a
// bitmap the program takes.
GdiBitmap LoadBmpFileAsSection(HDC refDC, const std::wstring& path);

// Writes `block` as a BMP file at `path` (the file header, then the block as it is). False
// when the block is outside the model or the file cannot be created or fully written; a
// partly written file may remain.
[[nodiscard]] bool WriteBmpFile(const PackedDib& block, const std::wstring& path);

// The same from a block's two parts where they lie apart: the header and table in one place,
// the rows where a DIB section keeps them, so the picture is never copied whole. What lies
// after each row's last pixel is written as zeros.
[[nodiscard]] bool WriteBmpFileParts(std::span<const uint8_t> headerAndTable,
                                     std::span<const uint8_t> rows, const std::wstring& path);

// The same as a PNG file.
[[nodiscard]] bool WritePngFileParts(std::span<const uint8_t> headerAndTable,
                                     std::span<const uint8_t> rows, const std::wstring& path);

// The same for a PNG or a BMP file, told apart by their first bytes, whatever the name.
GdiBitmap LoadPictureFileAsSection(HDC refDC, const std::wstring& path);

// A DIB section from PNG bytes, or from a DIB as the clipboard holds it (CF_DIB, CF_DIBV5).
// Null for bytes the readers refuse. The rows are written once, straight into the section.
GdiBitmap SectionFromPngBytes(HDC refDC, const uint8_t* data, size_t size);
GdiBitmap SectionFromDibBytes(HDC refDC, const uint8_t* data, size_t size);

// Writes `block` to `path` as a PNG or a BMP file. False when the block is outside the model
// or the file cannot be created or fully written; a partly written file may remain.
[[nodiscard]] bool WritePictureFile(const PackedDib& block, const std::wstring& path,
                                    PictureFileType type);
