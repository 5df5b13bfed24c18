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

// Every writer below writes the whole file under a temporary name beside `path` and renames it
// over `path` once it is complete (transfer/FileReplace.h): a write that fails leaves no file
// of its own and an earlier file of that name as it was. On failure `error`, when given, holds
// the system's reason (ERROR_INVALID_DATA for a block outside the model, ERROR_OUTOFMEMORY when
// the encoding found no memory).

// Writes `block` as a BMP file at `path` (the file header, then the block as it is). False
// when the block is outside the model or the file cannot be created or fully written.
[[nodiscard]] bool WriteBmpFile(const PackedDib& block, const std::wstring& path,
                                DWORD* error = nullptr);

// The same from a block's two parts where they lie apart: the header and table in one place,
// the rows where a DIB section keeps them, so the picture is never copied whole. What lies
// after each row's last pixel is written as zeros.
[[nodiscard]] bool WriteBmpFileParts(std::span<const uint8_t> headerAndTable,
                                     std::span<const uint8_t> rows, const std::wstring& path,
                                     DWORD* error = nullptr);

// The same for a PNG or a BMP file, told apart by their first bytes, whatever the name.
GdiBitmap LoadPictureFileAsSection(HDC refDC, const std::wstring& path);

// Why bytes from outside gave no picture.
enum class PictureRefusal {
  kNone,
  kUnreadable,  // damaged, or of a kind the readers do not take
  kTooLarge,    // sound, but beyond the largest picture the program holds
  kNoMemory,    // read, but the system could not make the picture
};

// A DIB section from PNG bytes, or from a DIB as the clipboard holds it: CF_DIB, or CF_DIBV5
// with its transparency composed over white (transfer/DibReader.h). Null for bytes the readers
// refuse, with the reason in `why` when it is given. The rows are written once, straight into
// the section.
GdiBitmap SectionFromPngBytes(HDC refDC, const uint8_t* data, size_t size,
                              PictureRefusal* why = nullptr);
GdiBitmap SectionFromDibBytes(HDC refDC, const uint8_t* data, size_t size,
                              PictureRefusal* why = nullptr);
GdiBitmap SectionFromDibV5Bytes(HDC refDC, const uint8_t* data, size_t size,
                                PictureRefusal* why = nullptr);
// The same for a CF_DIBV5 only when it carries transparency; null with `why` kNone for one that
// is read as opaque.
GdiBitmap SectionFromTransparentDibV5Bytes(HDC refDC, const uint8_t* data, size_t size,
                                           PictureRefusal* why = nullptr);

// Writes `block` to `path` as a PNG or a BMP file. False when the block is outside the model,
// cannot be encoded, or the file cannot be created or fully written.
[[nodiscard]] bool WritePictureFile(const PackedDib& block, const std::wstring& path,
                                    PictureFileType type, DWORD* error = nullptr);
