#pragma once
// How the kernels that make a new block hand it out: the result is built aside and moved into
// `out` only at the end, so `out` may even be the source block; on failure (no memory
// included) any other `out` is emptied and the source is left alone.

#include <cstring>
#include <new>
#include <vector>

#include "image/DibDestination.h"
#include "image/PackedDib.h"

template <typename Convert>
bool HandOutResult(const PackedDib& source, PackedDib& out, Convert convert) {
  bool ok = false;
  try {
    ok = convert();
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok && &out != &source) out.Reset();
  return ok;
}

// The rows of a result whose header is `header` (normalised as DibAllocate does) and whose
// colour table is `table` (null for none, or zeros), from `destination`; `layout` gets the
// result's layout. Null when the header is outside the model or the destination refuses.
inline uint8_t* DestinationRows(DibDestination& destination, DibHeader header, const uint8_t* table,
                                DibLayout& layout) {
  header.size = kDibHeaderSize;
  if (!DibComputeLayout(header, layout)) return nullptr;
  header.sizeImage = static_cast<uint32_t>(layout.imageBytes);
  header.clrUsed = 0;
  header.clrImportant = 0;
  std::vector<uint8_t> head(layout.pixelOffset, 0);
  WriteDibHeader(head.data(), header);
  if (table != nullptr) {
    std::memcpy(head.data() + kDibHeaderSize, table, layout.pixelOffset - kDibHeaderSize);
  }
  return destination.RowsFor(head.data(), layout);
}

// The destination of the entry points that hand out a new block: a fresh block, built aside.
class FreshBlockDestination : public DibDestination {
 public:
  uint8_t* RowsFor(const uint8_t* head, const DibLayout& layout) override {
    if (!block.Allocate(layout.totalBytes, false)) return nullptr;
    std::memcpy(block.data(), head, layout.pixelOffset);
    return block.data() + layout.pixelOffset;
  }
  PackedDib block;
};

// HandOutResult for a kernel written against a destination: `convert(destination)` fills a
// fresh block, which becomes `out` on success.
template <typename Convert>
bool HandOutNewBlock(const PackedDib& source, PackedDib& out, Convert convert) {
  return HandOutResult(source, out, [&] {
    FreshBlockDestination fresh;
    if (!convert(static_cast<DibDestination&>(fresh))) return false;
    out = std::move(fresh.block);
    return true;
  });
}

// The entry points that write into a caller's destination: bad_alloc of the kernel's own
// tables becomes a failure.
template <typename Convert>
bool IntoDestination(Convert convert) {
  try {
    return convert();
  } catch (const std::bad_alloc&) {
    return false;
  }
}
