#pragma once
// The bridge between GDI bitmaps and packed DIB blocks. Every routine takes a device context
// of the calling window as its reference device and never draws. Failures hand out nothing.

#include <windows.h>

#include <string>

#include "image/PackedDib.h"
#include "ui/Handles.h"

// Reads a bitmap in its own format (nothing is converted) into a new heap block. On a palette
// device the given palette decides the colour table. False, with `out` empty, when there is no
// bitmap, its format is outside the model, GDI fails or memory runs out.
bool DibFromBitmap(HDC refDC, HBITMAP bitmap, HPALETTE palette, PackedDib& out);

// Only picture lines [top, bottom) (counted from the top) of the bitmap, as a bottom-up block
// of bottom - top rows: what DibFromBitmap followed by a crop to those lines gives, without
// reading the rest. False, with `out` empty, also when the lines are empty or leave the bitmap.
bool DibFromBitmapLines(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top,
                        uint32_t bottom, PackedDib& out);

// The same block in a movable, shareable, zero-initialised global block of exactly the block's
// size, as the clipboard wants it. The size outputs are optional. Null on failure.
GlobalMemory DibFromBitmapGlobal(HDC refDC, HBITMAP bitmap, HPALETTE palette,
                                 size_t* totalSize = nullptr, size_t* headerSize = nullptr);

// A DIB section holding the block's pixels and colour table. Null for a block outside the model
// or one of zero width or height.
GdiBitmap DibCreateSection(HDC refDC, const PackedDib& block);

// A logical palette from a DIB section's colour table; null unless the reference device is
// palette-based and the section has a colour table.
GdiPalette DibPaletteFromSection(HDC refDC, HBITMAP bitmap);

// Writes the bitmap as a BMP file (file header, then the packed block). False when there is
// nothing to write or the file cannot be created or fully written; a partly written file may
// remain.
bool DibWriteBmpFile(HDC refDC, HBITMAP bitmap, HPALETTE palette, const std::wstring& path);

// "%dBits" for the bitmap's bits per pixel; empty for no bitmap; unchanged when GDI cannot
// tell.
void DibBitsText(HDC refDC, HBITMAP bitmap, std::wstring& text);

// Bits per pixel of a bitmap as GDI reports them, 0 when unknown.
int BitmapBitCount(HDC refDC, HBITMAP bitmap);
