#pragma once
// Whether a file's bytes may be handed to the system's icon and cursor loaders.
//
// Those loaders trust the directory of an icon or cursor file, the chunk sizes and counts of an
// animated cursor and the resource tree of a program or library: a file that lies about them
// makes them read past its end and brings the program down. Such files are refused here first.
// Files of other formats are left for the system to judge, and so are the images themselves,
// which the loaders check on their own.

#include <cstdint>
#include <span>

// True unless the bytes are an icon/cursor directory, an animated cursor or a module that points
// outside itself (directory entries or image data past the end, a RIFF or chunk size larger
// than what holds it, more frames or sequence entries than the file has, a resource tree that
// leaves the file; see ModuleResourceCheck.h), or are cut inside their signature.
bool IconFileBytesAreSound(std::span<const uint8_t> bytes);
