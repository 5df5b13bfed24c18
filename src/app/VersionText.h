#pragma once
// The short version number the about box shows.

#include <cstdint>
#include <string>

// "major.build" from the two file-version words of a version resource: the high halves of the
// most and least significant words, the first and third parts of a.b.c.d ("3.3" for 3.0.3.0).
std::string ShortVersionText(uint32_t fileVersionMs, uint32_t fileVersionLs);
