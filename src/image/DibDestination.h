#pragma once
// Where a kernel writes its result when the caller already holds the memory: the bits of a DIB
// section made for it, or a block kept from an earlier command of the same size. A fresh block
// costs a page fault for every 4 KiB on first touch, more than most kernels themselves; memory
// that has been written before costs nothing extra.
//
// A kernel given a destination works out the result's header and colour table first, asks the
// destination for the memory of its rows once, and then fills every byte of them, padding
// included. The rows must not overlap the source. On failure the rows may be partly written.

#include <cstddef>
#include <cstdint>

#include "image/PackedDib.h"

class DibDestination {
 public:
  virtual ~DibDestination() = default;
  // `head` holds the result's header and colour table (layout.pixelOffset bytes, as
  // DibAllocate would write them); the memory returned must hold layout.imageBytes bytes of
  // rows laid out as `layout` says. Null refuses, and the kernel fails.
  virtual uint8_t* RowsFor(const uint8_t* head, const DibLayout& layout) = 0;
};

// A destination that is a whole packed block: the block's memory is kept when it already has
// the result's size (its bytes are overwritten), else it is replaced by a new block.
class DibBlockDestination : public DibDestination {
 public:
  explicit DibBlockDestination(PackedDib& block) : block_(block) {}
  uint8_t* RowsFor(const uint8_t* head, const DibLayout& layout) override;

 private:
  PackedDib& block_;
};
