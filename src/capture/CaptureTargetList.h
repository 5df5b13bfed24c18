#pragma once
// The windows offered as capture targets: the whole desktop first, then the top-level
// windows a user could mean, from the top of the z-order down.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/WindowSource.h"
#include "geometry/Rect.h"

struct CaptureTarget {
  WindowId window = kNoWindow;
  std::u16string text;
  friend bool operator==(const CaptureTarget&, const CaptureTarget&) = default;
};

// The list's captions are read into buffers of 255 characters.
inline constexpr size_t kTargetTextUnits = 254;

// "デスクトップ全体" (the entire desktop) and "ﾀｲﾄﾙなし" (no title), the latter with
// half-width katakana.
inline constexpr std::u16string_view kWholeDesktopText =
    u"\u30C7\u30B9\u30AF\u30C8\u30C3\u30D7\u5168\u4F53";
inline constexpr std::u16string_view kUntitledText = u"\uFF80\uFF72\uFF84\uFF99\u306A\u3057";

// The desktop entry, then each top-level window whose frame bounds meet `screenArea`, that is
// visible and not minimised, and that is neither `ownMainWindow` nor one of `excluded`. A
// window without caption is listed as kUntitledText. Windows that close while they are looked
// at are left out.
std::vector<CaptureTarget> ListCaptureTargets(const WindowSource& windows, const Rect& screenArea,
                                              WindowId ownMainWindow,
                                              std::span<const WindowId> excluded);
