#pragma once
// Screen geometry with several monitors. Screen coordinates put the primary monitor's top-left
// corner at (0, 0); other monitors may lie left of or above it (negative coordinates), have
// other sizes and leave gaps between them. The virtual screen is the smallest rectangle that
// holds them all. A picture of the screen starts at the top-left corner of what was grabbed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "geometry/Rect.h"

struct MonitorAreas {
  Rect monitor;  // the whole monitor
  Rect work;     // what is left of it beside task bars and docked windows
  friend bool operator==(const MonitorAreas&, const MonitorAreas&) = default;
};

// The smallest rectangle holding every monitor; the empty rectangle for none.
Rect VirtualScreenOf(std::span<const MonitorAreas> monitors);

// `screenArea` cut to the coordinates whose distances all fit in 32 bits, so that moving any
// rectangle inside it to picture coordinates cannot overflow. Real screens lie far inside.
Rect GrabClip(const Rect& screenArea);

// Picture coordinates of a screen point or rectangle, the picture's (0, 0) being the top-left
// corner of `grabbed`. `grabbed` and the input are expected inside one GrabClip.
Point ScreenToPicture(Point screen, const Rect& grabbed);
Rect ScreenToPicture(const Rect& screen, const Rect& grabbed);

// The monitor that shows the most of `window`; when none shows any of it, the nearest one.
// Ties go to the monitor listed first. Nullopt only for an empty list.
std::optional<size_t> ChooseMonitor(const Rect& window, std::span<const MonitorAreas> monitors);

// The top-left corner nearest to `wanted` at which a window of `width` x `height` lies inside
// `area`. A window wider or taller than the area keeps its left or top edge on the area's.
Point KeepInside(Point wanted, int32_t width, int32_t height, const Rect& area);
