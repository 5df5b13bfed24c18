/*
 * Turns a packed bitmap grey or negative, either in its own memory or while copying it to a
 * destination. The public functions only choose a Tone and a route: InPlace uses the same memory
 * as source and target, while Copying first builds the header and table, then asks the destination
 * for its rows. Both routes share ToneTable for up to 8 bits per pixel and ToneRows for deeper
 * pixels, which keeps their results the same. These two helpers must therefore work when source
 * and target are the same address.
 */
#include "image/ToneTransform.h"

#include <cstring>
#include <new>
#include <vector>

#include "image/Bytes.h"
#include "image/ChannelMasks.h"
#include "image/KernelOutput.h"
#include "image/RowKernels.h"

namespace {

enum class Tone { kGreyscale, kNegative };

// The division drops the remainder, as the 24-bit row kernels do: a sum of 382 gives 127.
uint8_t GreyOf(unsigned red, unsigned green, unsigned blue) {
  return static_cast<uint8_t>((red + green + blue) / 3);
}

void ToneTable(const uint8_t* from, uint8_t* to, int entries, Tone tone, ProgressSink* progress) {
  for (int i = 0; i < entries; ++i, from += 4, to += 4) {
    ReportProgress(progress, uint64_t(i), uint64_t(entries));
    if (tone == Tone::kGreyscale) {
      // All three channels are read before the first is written, since from and to are the same
      // entry when working in place.
      const uint8_t g = GreyOf(from[0], from[1], from[2]);
      to[0] = to[1] = to[2] = g;
    } else {
      to[0] = static_cast<uint8_t>(255 - from[0]);
      to[1] = static_cast<uint8_t>(255 - from[1]);
      to[2] = static_cast<uint8_t>(255 - from[2]);
    }
    // The fourth byte of an entry is not a colour and is carried over as it is.
    to[3] = from[3];
  }
}

// Each word is loaded whole before it is stored, so in and out may be the same row. Three pixels
// are 9 bytes: one word, then one byte in the tail loop. Byte order plays no part, as each bit is
// inverted where it stands.
void NegativeRow24(const uint8_t* in, uint8_t* out, size_t bytes) {
  // 255 - v is v with every bit inverted: eight bytes at a time.
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t v;
    std::memcpy(&v, in + i, 8);
    v = ~v;
    std::memcpy(out + i, &v, 8);
  }
  for (; i < bytes; ++i) out[i] = static_cast<uint8_t>(~in[i]);
}

// The new value of every possible channel combination, through the 8-bit rules.
uint32_t TonePixel(uint32_t value, const ChannelExpander& expander, const ChannelPacker& packer,
                   Tone tone) {
  uint8_t r, g, b;
  expander.Unpack(value, r, g, b);
  if (tone == Tone::kGreyscale) {
    const uint8_t grey = GreyOf(r, g, b);
    return packer.Pack(grey, grey, grey);
  }
  return packer.Pack(static_cast<uint8_t>(255 - r), static_cast<uint8_t>(255 - g),
                     static_cast<uint8_t>(255 - b));
}

// Pixels from `src` rows to `dst` rows (the same rows when in place); padding is carried over.
void ToneRows(const uint8_t* srcBlock, uint8_t* dstPixels, const DibLayout& layout, Tone tone,
              ProgressSink* progress) {
  const uint8_t* srcPixels = srcBlock + layout.pixelOffset;
  const size_t width = size_t(layout.width);
  // Only whole-byte pixels fit this formula; both callers send 8 bits and below elsewhere. At 24
  // bits, 3 pixels use 9 bytes, and the rest of the row is padding.
  const size_t used = width * size_t(layout.bitCount / 8);
  const auto eachRow = [&](auto&& rowTone) {
    for (uint32_t row = 0; row < layout.height; ++row) {
      ReportProgress(progress, row, layout.height);
      const uint8_t* in = srcPixels + size_t(row) * layout.rowBytes;
      uint8_t* out = dstPixels + size_t(row) * layout.rowBytes;
      rowTone(in, out);
      // In place the padding is already there, and memcpy must not be given overlapping ranges.
      if (in != out) std::memcpy(out + used, in + used, layout.rowBytes - used);
    }
  };

  const ChannelMasks masks = DibChannelMasksOf(srcBlock, layout);
  if (layout.bitCount == 24) {
    eachRow([&](const uint8_t* in, uint8_t* out) {
      if (tone == Tone::kGreyscale) {
        // In place, in and out are the same row. That works because each greyscale kernel reads a
        // pixel, or a group of 16, in full before writing it; a replacement has to keep to this.
        Rows().greyscale24(in, out, width);
      } else {
        NegativeRow24(in, out, used);
      }
    });
  } else if (layout.bitCount == 16) {
    // Every 16-bit value looked up once: cheaper than unpacking and packing a pixel.
    const ChannelExpander expander(masks);
    const ChannelPacker packer(masks);
    // The table is allocated and filled before the first row is written, so InPlace can report a
    // failed allocation with the pixels still unchanged.
    std::vector<uint16_t> toned(65536);
    for (uint32_t v = 0; v < 65536; ++v) {
      toned[v] = static_cast<uint16_t>(TonePixel(v, expander, packer, tone));
    }
    eachRow([&](const uint8_t* in, uint8_t* out) {
      for (size_t x = 0; x < width; ++x) StoreU16(out + 2 * x, toned[LoadU16(in + 2 * x)]);
    });
  } else if (masks.redMask == 0xFF0000 && masks.greenMask == 0xFF00 && masks.blueMask == 0xFF) {
    eachRow([&](const uint8_t* in, uint8_t* out) {
      for (size_t x = 0; x < width; ++x) {
        const uint32_t v = LoadU32(in + 4 * x);
        uint32_t result;
        if (tone == Tone::kGreyscale) {
          const uint32_t g = GreyOf(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
          result = g << 16 | g << 8 | g;
        } else {
          result = ~v & 0xFFFFFF;
        }
        StoreU32(out + 4 * x, result);
      }
    });
  } else {
    const ChannelExpander expander(masks);
    const ChannelPacker packer(masks);
    eachRow([&](const uint8_t* in, uint8_t* out) {
      for (size_t x = 0; x < width; ++x) {
        StoreU32(out + 4 * x, TonePixel(LoadU32(in + 4 * x), expander, packer, tone));
      }
    });
  }
}

bool InPlace(PackedDib& block, Tone tone, ProgressSink* progress) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  try {
    if (layout.bitCount <= 8) {
      // Up to 8 bits the pixels are indices into this table, so toning its entries recolours the
      // image without touching a pixel.
      uint8_t* table = block.data() + kDibHeaderSize;
      ToneTable(table, table, layout.colorCount, tone, progress);
    } else {
      ToneRows(block.data(), block.data() + layout.pixelOffset, layout, tone, progress);
    }
  } catch (const std::bad_alloc&) {
    // Only the lookup tables are allocated, and before any pixel changes.
    return false;
  }
  return true;
}

// The destination gets the source's header as it is and its table toned (1, 4, 8 bits) or
// unchanged (masks): what a copy of the block changed in place would hold.
bool Copying(const PackedDib& block, DibDestination& out, Tone tone, ProgressSink* progress) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return false;
  // Everything in front of the pixels is copied, so the header and any masks arrive unchanged and
  // only a colour table needs toning.
  std::vector<uint8_t> head(block.data(), block.data() + layout.pixelOffset);
  if (layout.bitCount <= 8) {
    ToneTable(block.data() + kDibHeaderSize, head.data() + kDibHeaderSize, layout.colorCount, tone,
              progress);
  }
  // The destination is handed head here, so the table has to be toned before this call.
  uint8_t* rows = out.RowsFor(head.data(), layout);
  if (rows == nullptr) return false;
  if (layout.bitCount <= 8) {
    // The indices keep their meaning under the toned table, so rows and padding are copied in one
    // piece.
    std::memcpy(rows, block.data() + layout.pixelOffset, layout.imageBytes);
  } else {
    ToneRows(block.data(), rows, layout, tone, progress);
  }
  return true;
}

}  // namespace

bool DibGreyscale(PackedDib& block, ProgressSink* progress) {
  return InPlace(block, Tone::kGreyscale, progress);
}

bool DibNegative(PackedDib& block, ProgressSink* progress) {
  return InPlace(block, Tone::kNegative, progress);
}

// The helper supplies the destination d, so a new block and a caller's own destination are filled
// by the same Copying code.
bool DibGreyscale(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(
      block, out, [&](DibDestination& d) { return Copying(block, d, Tone::kGreyscale, progress); });
}

bool DibNegative(const PackedDib& block, PackedDib& out, ProgressSink* progress) {
  return HandOutNewBlock(
      block, out, [&](DibDestination& d) { return Copying(block, d, Tone::kNegative, progress); });
}

bool DibGreyscale(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return Copying(block, out, Tone::kGreyscale, progress); });
}

bool DibNegative(const PackedDib& block, DibDestination& out, ProgressSink* progress) {
  return IntoDestination([&] { return Copying(block, out, Tone::kNegative, progress); });
}
