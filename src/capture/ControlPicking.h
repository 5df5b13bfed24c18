#pragma once
// Which recorded control a point of the picture belongs to.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "capture/ControlSnapshot.h"

// The index of the item whose control is the smallest containing (x, y), in capture
// coordinates; nullopt when no control contains it or there are no items.
//
// Edges count as inside on all four sides, so a point on the common edge of two neighbours
// belongs to both and the smaller one wins. Areas are 32-bit products compared unsigned; on a
// tie the item met first in preorder wins (the ancestor, or the sibling higher in z-order).
// A control of zero area can win.
std::optional<size_t> SmallestControlAt(const ControlSnapshot& snapshot, int32_t x, int32_t y);
