#pragma once
// The bridge between GDI bitmaps and packed DIB blocks. Every routine takes a device context
// of the calling window as its reference device and never draws. Failures hand out nothing.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "image/PackedDib.h"
#include "ui/Handles.h"

// Reads a bitmap in its own format (nothing is converted) into a new heap block. On a palette
// device the given palette decides the colour table. False, with `out` empty, when there is no
// bitmap, its format is outside the model, GDI fails or memory runs out.
[[nodiscard]] bool DibFromBitmap(HDC refDC, HBITMAP bitmap, HPALETTE palette, PackedDib& out);

// DibFromBitmap into `block`, whose memory is kept when it already has the size the bitmap
// needs (a block kept from an earlier read of a picture of the same size costs no fresh pages).
// False, with `block` empty, as DibFromBitmap.
[[nodiscard]] bool DibReadBitmapInto(HDC refDC, HBITMAP bitmap, HPALETTE palette, PackedDib& block);

// Only picture lines [top, bottom) (counted from the top) of the bitmap, as a bottom-up block
// of bottom - top rows: what DibFromBitmap followed by a crop to those lines gives, without
// reading the rest. False, with `out` empty, also when the lines are empty or leave the bitmap.
[[nodiscard]] bool DibFromBitmapLines(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top,
                        uint32_t bottom, PackedDib& out);

// DibFromBitmapLines into memory the caller owns (a clipboard block, say), so the read is the
// only copy: `memoryFor(bytes)` is asked once for the whole block and may refuse with null.
[[nodiscard]] bool DibReadBitmapLinesInto(HDC refDC, HBITMAP bitmap, HPALETTE palette,
                                          uint32_t top, uint32_t bottom,
                                          const std::function<uint8_t*(size_t)>& memoryFor);

// Picture lines [top, bottom) without a copy: the header and colour table (or masks) that
// DibFromBitmapLines would give, in `headerAndTable`, and the lines' rows where the bitmap
// itself keeps them, in `rows`. Only for a bottom-up DIB section whose rows are in the format
// the read would give (and not on a palette device, where the palette decides the table);
// false otherwise, and the caller reads the lines. Unlike a read, the rows may hold anything
// after their last pixel (see DibCopyRowsClearingPadding). They stay valid while the bitmap
// lives unchanged.
[[nodiscard]] bool DibViewSectionLines(HDC refDC, HBITMAP bitmap, HPALETTE palette, uint32_t top,
                                       uint32_t bottom, std::vector<uint8_t>& headerAndTable,
                                       std::span<const uint8_t>& rows);

// A DIB section holding the block's pixels and colour table. Null for a block outside the model
// or one of zero width or height.
GdiBitmap DibCreateSection(HDC refDC, const PackedDib& block);

// A logical palette from a DIB section's colour table; null unless the reference device is
// palette-based and the section has a colour table.
GdiPalette DibPaletteFromSection(HDC refDC, HBITMAP bitmap);

// "%dBits" for the bitmap's bits per pixel; empty for no bitmap; unchanged when GDI cannot
// tell.
void DibBitsText(HDC refDC, HBITMAP bitmap, std::wstring& text);

// Bits per pixel of a bitmap as GDI reports them, 0 when unknown.
int BitmapBitCount(HDC refDC, HBITMAP bitmap);
