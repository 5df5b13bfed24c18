#pragma once
// How the kernels that make a new block hand it out: the result is built aside and moved into
// `out` only at the end, so `out` may even be the source block; on failure (no memory
// included) any other `out` is emptied and the source is left alone.

#include <new>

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
