#pragma once
// Turns one 32 x 32 image, rendered once over white and once over black, into the bytes of
// a one-image 16-colour icon file. Whatever the source was (a cursor, an animation step, a
// true-colour or an inverting cursor), the platform can load the result as a plain icon.
//
// A pixel that shows white over white and black over black lets the background through:
// it gets mask bit 1 and colour index 15, whose entry stays black so the background shows
// unchanged. Every other pixel is opaque in the colour it shows over white. Colours enter
// entries 0 to 14 of the table in the order they first appear, walking from the bottom row up
// and each row from the left; once those are taken, colours not in them get index 0.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kIconFrameSide = 32;
inline constexpr size_t kIconFramePixels = 32 * 32;
inline constexpr size_t kIconDirectoryBytes = 22;
inline constexpr size_t kIconFrameImageBytes = 40 + 16 * 4 + 512 + 128;
inline constexpr size_t kIconFrameFileBytes = kIconDirectoryBytes + kIconFrameImageBytes;

// Colours as the platform reads pixels: 0x00BBGGRR (the top byte is ignored), indexed
// [y * 32 + x] with y = 0 the top row.
using IconRendering = std::array<uint32_t, kIconFramePixels>;

using IconFrameFile = std::array<uint8_t, kIconFrameFileBytes>;
using IconFrameImage = std::array<uint8_t, kIconFrameImageBytes>;

// The 766 bytes of the icon file: directory, header, colour table, colour image, mask.
IconFrameFile BuildIconFrameFile(const IconRendering& onWhite, const IconRendering& onBlack);

// The same icon without its 22-byte directory: the form in which an icon image lives in a
// resource, for making the icon in memory.
IconFrameImage BuildIconFrameImage(const IconRendering& onWhite, const IconRendering& onBlack);
