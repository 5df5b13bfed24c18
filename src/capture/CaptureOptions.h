#pragma once
// The capture options chosen in the capture-target dialog. They live for one run of the
// program only: each start begins with the values below. (Whether the mouse cursor is drawn
// is a persisted setting and lives with the other settings.)

#include <cstdint>

#include "capture/HotKeyRules.h"

// 0 at once (after one second), 1 after g_nCaptureSeconds, 2 on the hot key.
inline int32_t g_nCaptureMethod = 0;
inline uint32_t g_nCaptureSeconds = 1;
// The hot key in the hot key control's encoding: Ctrl+Alt+A to begin with.
inline uint16_t g_wHotKeyVk = 0x41;
inline uint16_t g_wHotKeyMods = kHotKeyControl | kHotKeyAlt;
