#pragma once
// Whether a file's bytes may be handed to the system's icon and cursor loaders.
//
// Those loaders trust the directory of an icon or cursor file and the chunk sizes and counts of
// an animated cursor: a file that lies about them makes them read past its end and brings the
// program down. Such files are refused here first. Files of other formats (executables,
// libraries, anything unrecognised) are left for the system to judge, and so are the images
// themselves, which the loaders check on their own.

#include <cstdint>
#include <span>

// True unless the bytes are an icon/cursor directory or an animated cursor that points outside
// itself: directory entries past the end, image data running past the end, a RIFF or chunk
// size larger than what holds it, more frames or sequence entries than the file has.
bool IconFileBytesAreSound(std::span<const uint8_t> bytes);
