#pragma once
// The clipboard side of copy and paste. The clipboard is opened within each call and closed
// before it returns; data is handed over complete.
//
// Copies open it with the frame window as owner: emptied by a process that opened it with no
// owner, the clipboard is left ownerless, and SetClipboardData may then fail. Other programs
// (clipboard managers, remote-desktop tools) hold the clipboard open for short moments, so
// opening is tried again for a bounded time before the call gives up.

#include <windows.h>

#include <string>

#include "ui/Handles.h"

enum class ClipboardResult {
  kDone,
  kBusy,     // another program held the clipboard open the whole time
  kRefused,  // opened, but emptying it or handing the data over failed
};

// Pictures up to this many pixel bytes are offered as "PNG" too; beyond it compressing would
// keep the user waiting for a format CF_DIB already covers.
inline constexpr size_t kLargestClipboardPngPixels = size_t{256} << 20;

// The registered "PNG" clipboard format.
UINT PngClipboardFormat();

// Empties the clipboard and offers the block as CF_DIB and, unless the picture is too large or
// cannot be encoded, as "PNG". The block is released when the clipboard does not take it; the
// clipboard's earlier content stays when it cannot be opened.
ClipboardResult PutPictureOnClipboard(HWND owner, GlobalMemory dib);

// Empties the clipboard and offers `text` (ASCII) as CF_TEXT and CF_UNICODETEXT.
ClipboardResult PutTextOnClipboard(HWND owner, const std::string& text);

// Empties the clipboard and hands `block` over as CF_DIB, opened with no owner. False (and the
// block released) when the clipboard cannot be opened or emptied or refuses the block.
bool PutDibOnClipboard(GlobalMemory block);

// Whether the clipboard offers a picture the program reads: "PNG", CF_DIBV5 or CF_DIB.
bool ClipboardOffersPicture();

// Why a paste gave no picture.
enum class PasteProblem {
  kNone,
  kNoPicture,   // no format the program reads is offered
  kBusy,        // another program held the clipboard open the whole time
  kUnreadable,  // every picture offered is damaged or of a kind the program does not take
  kTooLarge,    // a picture offered is beyond the largest the program holds
  kNoMemory,    // a picture was read, but the system could not make it
};

// A DIB section made from the richest picture the clipboard offers: "PNG", then a CF_DIBV5
// that carries transparency, then CF_DIB or CF_DIBV5, whichever the clipboard lists first (the
// one placed, not the system's conversion); a format that cannot be read gives way to the
// next. Null when there is none, with the reason in `problem`.
GdiBitmap BitmapFromClipboard(HWND owner, HDC refDC, PasteProblem& problem);

// Tells the user why a paste gave no picture; nothing for kNone.
void ReportPasteProblem(HWND owner, PasteProblem problem);

// Tells the user why a copy or paste did nothing; nothing for kDone.
void ReportClipboardResult(HWND owner, ClipboardResult result);
