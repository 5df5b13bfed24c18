#pragma once
// A window of another program lying over a test's target: the Win32 test program started again
// with --cover shows a plain window of one colour (kTestCoverClass, titled kTestCoverTitle
// unless given another title),
// optionally kept above all others, optionally animated in its top-left 80 x 20 pixels.

#include <string>

#include "geometry/Rect.h"

inline constexpr wchar_t kTestCoverClass[] = L"ZephicTestCover";
inline constexpr wchar_t kTestCoverTitle[] = L"ZEPHIC cover";

// The arguments for TestChildProcess: a cover at `place` for a minute, titled `title`.
inline std::wstring TestCoverArguments(const Rect& place, bool topmost, bool animated = false,
                                       const wchar_t* title = kTestCoverTitle) {
  return L"--cover " + std::to_wstring(place.left) + L" " + std::to_wstring(place.top) + L" " +
         std::to_wstring(place.Width()) + L" " + std::to_wstring(place.Height()) + L" 60000 " +
         (topmost ? L"1" : L"0") + L" " + (animated ? L"1" : L"0") + L" \"" + title + L"\"";
}
