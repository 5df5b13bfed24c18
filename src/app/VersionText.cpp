/*
 * Builds the short version from two high halves, each 0 to 65535.
 */
#include "app/VersionText.h"

#include "geometry/TextFormat.h"

std::string ShortVersionText(uint32_t fileVersionMs, uint32_t fileVersionLs) {
  return Format("%d.%d", static_cast<int>(fileVersionMs >> 16),
                static_cast<int>(fileVersionLs >> 16));
}
