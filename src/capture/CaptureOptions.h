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

// Message texts of arming a key trigger:
// "ホットキーのキーコードが無効です" (the hot key's key code is invalid) and
// "指定されたホットキーはすでに使われている可能性があります。" (the hot key may already be in use).
inline constexpr char16_t kInvalidHotKeyText[] =
    u"\u30DB\u30C3\u30C8\u30AD\u30FC\u306E\u30AD\u30FC\u30B3\u30FC\u30C9\u304C\u7121\u52B9"
    u"\u3067\u3059";
inline constexpr char16_t kHotKeyInUseText[] =
    u"\u6307\u5B9A\u3055\u308C\u305F\u30DB\u30C3\u30C8\u30AD\u30FC\u306F\u3059\u3067\u306B"
    u"\u4F7F\u308F\u308C\u3066\u3044\u308B\u53EF\u80FD\u6027\u304C\u3042\u308A\u307E\u3059"
    u"\u3002";
