#pragma once
// The settings every part of the program reads without going through the application
// object. Read from the registry at start-up and written back at exit (see CZEPHICApp).

#include <cstdint>

// Bit 0 set: captures leave the mouse cursor out. Other bits are kept as they were read.
inline uint32_t g_dwOptions = 0;
// Background of the picture view, a COLORREF (0x00BBGGRR).
inline uint32_t g_crBkColor = 0;
// Language of the interface, a UiLanguageChoice (app/UiLanguage.h); read at start-up only.
inline uint32_t g_nLanguage = 0;
// Not 0: captures list the elements without a window of their own that the windows' accessible
// objects describe.
inline uint32_t g_bAccessible = 1;
