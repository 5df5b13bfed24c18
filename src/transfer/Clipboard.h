#pragma once
// The clipboard side of copy and paste. The clipboard is opened with no owner window and
// closed within each call; data is handed over complete.

#include <windows.h>

#include <string>

#include "ui/Handles.h"

// Empties the clipboard and hands `block` over as CF_DIB. False (and the block released) when
// the clipboard cannot be opened or emptied or refuses the block.
bool PutDibOnClipboard(GlobalMemory block);

// Empties the clipboard and offers `text` (single-byte characters) as CF_TEXT. 1 once the
// clipboard was opened and emptied, 0 when that failed.
int PutTextOnClipboard(const std::string& text);

// Whether the clipboard can be opened and offers CF_DIB.
bool ClipboardOffersDib();

// A DIB section made from the clipboard's CF_DIB, or null. The block is parsed within its own
// bounds and its rows are copied once, straight into the section.
GdiBitmap BitmapFromClipboardDib(HDC refDC);
