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

// The list's own texts, from the string table: the desktop entry's and a window's without
// caption.
struct CaptureListTexts {
  std::u16string_view wholeDesktop;
  std::u16string_view untitled;
};

// Which windows a listing holds: those that can be captured now, or also the visible ones that
// are minimised or lie off every screen, so that a script naming one learns why it cannot be
// captured instead of being told it does not exist.
enum class TargetFilter { kCapturable, kAlsoUnshown };

// The desktop entry, then each top-level window whose frame bounds meet `screenArea`, that is
// visible and not minimised (with kAlsoUnshown: each visible one), and that is neither
// `ownMainWindow` nor one of `excluded`. A window without caption is listed as texts.untitled.
// Windows that close while they are looked at are left out.
std::vector<CaptureTarget> ListCaptureTargets(const WindowSource& windows, const Rect& screenArea,
                                              WindowId ownMainWindow,
                                              std::span<const WindowId> excluded,
                                              const CaptureListTexts& texts,
                                              TargetFilter filter = TargetFilter::kCapturable);
