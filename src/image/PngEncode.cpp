/*
 * Turns a packed DIB block into a complete PNG file in memory. The DibEncodePng overloads lead to
 * one that clears the output, runs Encode and wipes what a failed run left behind. Encode works
 * from the top line down: RowSource gives a line as PNG bytes, FilterRow may try five filters on
 * it against the line above, and the chosen bytes go into Deflater. IDAT chunks are cut only once
 * the stream is finished, so the compressed picture is held in full beside the output.
 */
#include "image/PngEncode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "image/ChannelMasks.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// IDAT payloads are cut at this size: large enough that the 12 bytes of each chunk's frame
// do not count, small enough for every reader.
constexpr size_t kIdatChunkBytes = 1u << 18;

void PutU32Be(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers type and data but not the length.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32Be(out, static_cast<uint32_t>(size));
  // An index rather than a pointer, because the inserts below can move the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size != 0) out.insert(out.end(), data, data + size);
  PutU32Be(out, PngCrc(0, out.data() + typeAt, size + 4));
}

// Picks the neighbour (a left, b above, c above left) closest to a + b - c. For a = 10, b = 20, c
// = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; a
// decoder repeats this choice, so the order must stay.
uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int p = int{a} + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Distance from zero of the byte read as signed: 3 gives 3, 255 gives 1, 128 gives 128.
uint64_t Magnitude(uint8_t v) {
  return v < 128 ? v : 256u - v;
}

// Writes filter `type` of `row` (with `prior` the row above, zeros for the first) to `out`
// and gives the sum of the output bytes taken as signed values. One loop per filter, with the
// first pixel (no left neighbour) apart, so the compiler can keep each loop simple.
uint64_t FilterRow(int type, const uint8_t* row, const uint8_t* prior, size_t bytes, size_t bpp,
                   uint8_t* out) {
  uint64_t sum = 0;
  // Keeps the first-pixel loops inside a row shorter than one pixel step.
  const size_t head = std::min(bpp, bytes);
  switch (type) {
    case 0:
      for (size_t i = 0; i < bytes; ++i) sum += Magnitude(out[i] = row[i]);
      break;
    case 1:
      for (size_t i = 0; i < head; ++i) sum += Magnitude(out[i] = row[i]);
      for (size_t i = head; i < bytes; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]));
      }
      break;
    case 2:
      for (size_t i = 0; i < bytes; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - prior[i]));
      }
      break;
    case 3:
      for (size_t i = 0; i < head; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - prior[i] / 2));
      }
      for (size_t i = head; i < bytes; ++i) {
        // Added as unsigned so the carry survives: 200 and 101 give 150, where an 8-bit sum would
        // wrap to 45 and give 22.
        const unsigned average = (unsigned{row[i - bpp]} + prior[i]) / 2;
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - average));
      }
      break;
    default:
      for (size_t i = 0; i < head; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - prior[i]));  // Paeth(0, b, 0) = b
      }
      for (size_t i = head; i < bytes; ++i) {
        const uint8_t predicted = Paeth(row[i - bpp], prior[i], prior[i - bpp]);
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - predicted));
      }
      break;
  }
  return sum;
}

// Turns memory rows of a block into the raw bytes of a PNG row.
class RowSource {
 public:
  // Keeps a pointer to the block and a reference to the layout, so both must outlive this object.
  RowSource(const uint8_t* block, const DibLayout& layout)
      : block_(block), layout_(layout), masks_(DibChannelMasksOf(block, layout)) {}

  int pngBitDepth() const { return layout_.bitCount <= 8 ? layout_.bitCount : 8; }
  bool indexed() const { return layout_.bitCount <= 8; }
  // The distance back to the left neighbour for filtering. Below 8 bits PNG filters whole bytes,
  // hence 1 and not a fraction.
  size_t bytesPerPixel() const { return indexed() ? 1 : 3; }
  size_t rowBytes() const {
    // Rounds up to whole bytes: 9 pixels of 1 bit take (9 + 7) / 8 = 2.
    return indexed() ? (size_t(layout_.width) * size_t(layout_.bitCount) + 7) / 8
                     : size_t(layout_.width) * 3;
  }

  // Picture line y (0 = top) as PNG bytes into `out` (rowBytes() long).
  void Line(uint32_t y, uint8_t* out, const ChannelExpander* expander) const {
    const uint8_t* row = block_ + layout_.pixelOffset + layout_.MemoryRowOf(y) * layout_.rowBytes;
    const size_t width = size_t(layout_.width);
    switch (layout_.bitCount) {
      case 1:
      case 4:
      // Both formats pack the leftmost pixel into the high bits, so bytes go over unchanged;
      // rowBytes() leaves out the padding at the end of the DIB row.
      case 8: std::memcpy(out, row, rowBytes()); break;
      case 24:
        for (size_t x = 0; x < width; ++x) {
          // DIB pixels are stored blue first, PNG wants red first.
          out[3 * x] = row[3 * x + 2];
          out[3 * x + 1] = row[3 * x + 1];
          out[3 * x + 2] = row[3 * x];
        }
        break;
      case 16:
        for (size_t x = 0; x < width; ++x) {
          // Put together byte by byte, low byte first, so neither alignment nor the machine's byte
          // order matters. `expander` must not be null here or in the masked 32-bit case.
          const uint32_t v = uint32_t{row[2 * x]} | (uint32_t{row[2 * x + 1]} << 8);
          expander->Unpack(v, out[3 * x], out[3 * x + 1], out[3 * x + 2]);
        }
        break;
      case 32:
        if (layout_.colorCount == 0) {  // 8-8-8 with a byte that carries nothing
          for (size_t x = 0; x < width; ++x) {
            out[3 * x] = row[4 * x + 2];
            out[3 * x + 1] = row[4 * x + 1];
            out[3 * x + 2] = row[4 * x];
          }
        } else {
          for (size_t x = 0; x < width; ++x) {
            const uint32_t v = uint32_t{row[4 * x]} | (uint32_t{row[4 * x + 1]} << 8) |
                               (uint32_t{row[4 * x + 2]} << 16) | (uint32_t{row[4 * x + 3]} << 24);
            expander->Unpack(v, out[3 * x], out[3 * x + 1], out[3 * x + 2]);
          }
        }
        break;
      default: break;
    }
  }

  const ChannelMasks& masks() const { return masks_; }

 private:
  const uint8_t* block_;
  const DibLayout& layout_;
  ChannelMasks masks_;
};

// Deflates everything handed to it into one growing buffer.
class Deflater {
 public:
  ~Deflater() {
    if (open_) deflateEnd(&stream_);
  }
  bool Open(int level, int strategy) {
    // 15 window bits select the zlib wrapper that PNG requires, with the full 32 KB window.
    open_ = deflateInit2(&stream_, level, Z_DEFLATED, 15, 9, strategy) == Z_OK;
    return open_;
  }
  bool Add(const uint8_t* data, size_t size, bool finish) {
    // zlib declares the input pointer non-const by default, but deflate does not write through it.
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      // Each deflate call gets at least 64 KB of room. The buffer goes from 0 to 65536 bytes, then
      // to 131072, and later grows by half its size.
      if (out_.size() - used_ < 65536)
        out_.resize(out_.size() + std::max<size_t>(out_.size() / 2, 1u << 16));
      // Set again on each round, since the resize may have moved the buffer.
      stream_.next_out = out_.data() + used_;
      stream_.avail_out = static_cast<uInt>(out_.size() - used_);
      const int result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
      used_ = out_.size() - stream_.avail_out;
      if (result == Z_STREAM_END) return true;
      // Z_BUF_ERROR only means that no progress was possible, so it is not treated as a failure.
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      // A completely filled buffer can mean that more output is waiting inside zlib, so the loop
      // goes round again. With `finish` set, only Z_STREAM_END ends it successfully.
      if (!finish && stream_.avail_in == 0 && stream_.avail_out != 0) return true;
    }
  }
  const uint8_t* data() const { return out_.data(); }
  size_t size() const { return used_; }

 private:
  // Zeroed, which leaves the allocator hooks null and makes zlib use its own.
  z_stream stream_{};
  bool open_ = false;
  std::vector<uint8_t> out_;
  // Bytes of out_ that hold compressed data; the rest of out_ is spare room.
  size_t used_ = 0;
};

// Appends to `png` and may return false or throw with part of a file in it; the caller clears it
// before and after.
bool Encode(const uint8_t* block, size_t size, const PngEncodeSettings& settings,
            std::vector<uint8_t>& png) {
  DibLayout layout;
  if (block == nullptr || !DibLayoutOf(block, size, layout) || layout.width <= 0 ||
      layout.height == 0) {
    return false;
  }
  const RowSource source(block, layout);
  std::unique_ptr<ChannelExpander> expander;
  if (layout.bitCount == 16 || layout.bitCount == 32) {
    expander = std::make_unique<ChannelExpander>(source.masks());
  }

  png.insert(png.end(), std::begin(kSignature), std::end(kSignature));
  // The last three bytes stay zero: deflate compression, the standard filter set, no interlacing.
  uint8_t ihdr[13] = {};
  const uint32_t fields[2] = {static_cast<uint32_t>(layout.width), layout.height};
  for (int f = 0; f < 2; ++f) {
    // Most significant byte first: a width of 300 becomes 0, 0, 1, 44.
    for (int i = 0; i < 4; ++i) ihdr[4 * f + i] = static_cast<uint8_t>(fields[f] >> (24 - 8 * i));
  }
  ihdr[8] = static_cast<uint8_t>(source.pngBitDepth());
  ihdr[9] = source.indexed() ? 3 : 2;  // colour type: palette or RGB
  PutChunk(png, "IHDR", ihdr, sizeof(ihdr));
  if (source.indexed()) {
    std::vector<uint8_t> plte;
    const uint8_t* table = block + kDibHeaderSize;
    for (int i = 0; i < layout.colorCount; ++i) {
      // Table entries are blue, green, red and a fourth byte that PLTE has no place for.
      plte.insert(plte.end(), {table[4 * i + 2], table[4 * i + 1], table[4 * i]});
    }
    PutChunk(png, "PLTE", plte.data(), plte.size());
  }

  const PngCompression& compression = source.indexed() ? settings.indexed : settings.rgb;
  Deflater deflater;
  if (!deflater.Open(compression.level, compression.strategy)) return false;
  const size_t rowBytes = source.rowBytes();
  const size_t bpp = source.bytesPerPixel();
  const PngRowFilter filter = compression.filter;
  std::vector<uint8_t> line(rowBytes), prior(rowBytes, 0);
  std::array<std::vector<uint8_t>, 5> candidates;
  // One byte more than the row, for the filter type that precedes it in the stream.
  for (auto& c : candidates) c.resize(rowBytes + 1);
  for (uint32_t y = 0; y < layout.height; ++y) {
    source.Line(y, line.data(), expander.get());
    int best = 0;
    if (filter == PngRowFilter::kNone) {
      candidates[0][0] = 0;
      std::memcpy(candidates[0].data() + 1, line.data(), rowBytes);
    } else {
      uint64_t bestSum = UINT64_MAX;
      for (int type = 0; type < 5; ++type) {
        candidates[size_t(type)][0] = static_cast<uint8_t>(type);
        const uint64_t sum = FilterRow(type, line.data(), prior.data(), rowBytes, bpp,
                                       candidates[size_t(type)].data() + 1);
        // Strictly less, so on a tie the lowest filter type wins and the result stays repeatable.
        if (sum < bestSum) {
          bestSum = sum;
          best = type;
        }
      }
    }
    if (!deflater.Add(candidates[size_t(best)].data(), rowBytes + 1, false)) return false;
    // Filters predict from unfiltered bytes, so the raw line is what becomes `prior`. The old
    // prior is overwritten by the next Line call.
    line.swap(prior);
  }
  if (!deflater.Add(nullptr, 0, true)) return false;

  // Cuts fall anywhere in the stream, since readers join the payloads: 600000 bytes give chunks of
  // 262144, 262144 and 75712.
  for (size_t at = 0; at < deflater.size(); at += kIdatChunkBytes) {
    PutChunk(png, "IDAT", deflater.data() + at, std::min(kIdatChunkBytes, deflater.size() - at));
  }
  PutChunk(png, "IEND", nullptr, 0);
  return true;
}

}  // namespace

PngEncodeSettings DefaultPngSettings() {
  PngEncodeSettings settings;
  settings.indexed = {9, Z_DEFAULT_STRATEGY, PngRowFilter::kNone};
  settings.rgb = {6, Z_DEFAULT_STRATEGY, PngRowFilter::kAdaptive};
  return settings;
}

// zlib's crc32 takes a uInt length, so larger sizes go through in steps of 1 GiB. Start with 0 and
// pass the result back in to continue; a size of zero returns `crc` unchanged.
uint32_t PngCrc(uint32_t crc, const uint8_t* data, size_t size) {
  while (size > 0) {
    const uInt step = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = static_cast<uint32_t>(crc32(crc, data, step));
    data += step;
    size -= step;
  }
  return crc;
}

bool DibEncodePng(const PackedDib& block, std::vector<uint8_t>& png) {
  return DibEncodePng(block, DefaultPngSettings(), png);
}

bool DibEncodePng(const PackedDib& block, const PngEncodeSettings& settings,
                  std::vector<uint8_t>& png) {
  return DibEncodePng(block.data(), block.size(), settings, png);
}

bool DibEncodePng(const uint8_t* block, size_t size, const PngEncodeSettings& settings,
                  std::vector<uint8_t>& png) {
  // Happens before the block is read, so `block` must not point into `png`.
  png.clear();
  bool done = false;
  try {
    done = Encode(block, size, settings, png);
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done) {
    png.clear();
    png.shrink_to_fit();
  }
  return done;
}
