/*
 * Readies a whole packed block for a kernel: right-sized memory, head copied in, address of the
 * rows returned.
 */
#include "image/DibDestination.h"

#include <cstring>

uint8_t* DibBlockDestination::RowsFor(const uint8_t* head, const DibLayout& layout) {
  if (block_.size() != layout.totalBytes && !block_.Allocate(layout.totalBytes, false)) {
    return nullptr;
  }
  std::memcpy(block_.data(), head, layout.pixelOffset);
  return block_.data() + layout.pixelOffset;
}
