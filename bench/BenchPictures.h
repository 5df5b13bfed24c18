#pragma once
// Deterministic 24-bit pictures for the kernel benchmarks, made in memory.

#include <cstdint>

#include "image/PackedDib.h"

// Like a screen: a flat desktop, two windows with frames, title-bar gradients, menus, toolbar
// buttons with bevelled edges, lines of anti-aliased text, a list with icons, a colour
// gradient panel and a small photo.
PackedDib MakeScreenshotPicture(int32_t width, int32_t height);

// Like a photograph: smooth noise in several octaves with correlated channels and a little
// per-pixel grain.
PackedDib MakePhotoPicture(int32_t width, int32_t height);
