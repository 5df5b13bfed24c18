/*
 * Decodes PNG bytes into a DIB of 1, 4, 8 or 24 bits per pixel, with transparency composed over
 * white. Parse walks the chunks once, checks them, and fills a PngImageInfo with the header,
 * colour table, layout and position of the first IDAT chunk. Decode then inflates the rows from
 * that position, undoes their filters and has RowWriter place the pixels. Decode relies on what
 * Parse checked, so it must be given the same bytes and the info made from them. ParsePngFile and
 * DecodePngRows wrap the two stages and turn a failed allocation into false.
 */
#include "transfer/PngReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

#include "image/Bytes.h"
#include "image/PngEncode.h"
#include "transfer/AlphaOverWhite.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// Deflate cannot do better than 258 bytes in two bits: data shorter than 1/1032 of what the
// rows need is cut short for sure, and is refused before the block is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

enum ColorType : uint8_t { kGrey = 0, kRgb = 2, kIndexed = 3, kGreyAlpha = 4, kRgbAlpha = 6 };

// PNG stores numbers with the high byte first. The bytes are widened before the shift, as 0x80 or
// more shifted by 24 would overflow a signed int.
uint32_t LoadU32Be(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t LoadU16Be(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool IsType(const uint8_t* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

bool IsLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Adam7: the first column and row of each pass and the steps between its pixels.
struct Pass {
  uint32_t x0, y0, dx, dy;
};
// The second pass, {4, 0, 8, 8}, takes columns 4, 12, 20 and so on of rows 0, 8, 16 and so on.
// Together the seven passes cover each pixel once.
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// A picture without interlacing is treated as one pass over every pixel, so both kinds share the
// same loops.
constexpr Pass kWhole = {0, 0, 1, 1};

// Counts the pixels a pass has along one side, rounding up. Size 10, start 4 and step 8 give (10 -
// 4 + 7) / 8 = 1, column 4 alone. The first test also keeps the unsigned subtraction from
// wrapping.
uint32_t PassExtent(uint32_t size, uint32_t start, uint32_t step) {
  return size <= start ? 0 : (size - start + step - 1) / step;
}

// Gives 0 for an unknown colour type; callers rule that out with ValidDepth first.
int ChannelsOf(uint8_t colorType) {
  switch (colorType) {
    case kGrey: return 1;
    case kRgb: return 3;
    case kIndexed: return 1;
    case kGreyAlpha: return 2;
    case kRgbAlpha: return 4;
    default: return 0;
  }
}

bool ValidDepth(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kIndexed: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgbAlpha: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The program's bit count for a file's colour type and depth.
int OutputBits(uint8_t colorType, uint8_t depth) {
  if (colorType == kRgb || colorType == kRgbAlpha) return 24;
  // Grey with alpha needs one grey byte once it is composed over white, and 16-bit samples are
  // reduced to 8.
  if (colorType == kGreyAlpha || depth >= 8) return 8;
  // Depth 2 widens to 4 bits, and its values 0 to 3 then use the first four table entries.
  return depth == 1 ? 1 : 4;
}

// Adding 32767, half the divisor, rounds to the nearest: 128 becomes 0 and 129 becomes 1. The
// largest product still fits 32 bits.
uint8_t Round16(uint32_t v) {
  return static_cast<uint8_t>((v * 255 + 32767) / 65535);
}

// Each chunk is a length, a type, a body and a CRC, so the walk moves on by the length plus 12. On
// false `r` may be partly filled, which is why ParsePngFile passes a local object.
bool Parse(const uint8_t* data, size_t size, PngImageInfo& r) {
  if (!HasPngSignature(data, size)) return false;
  bool sawHeader = false, sawPalette = false, sawData = false, dataEnded = false;
  const uint8_t* palette = nullptr;
  uint32_t paletteBytes = 0;
  const uint8_t* trns = nullptr;
  uint32_t trnsBytes = 0;
  uint64_t dataBytes = 0;
  size_t at = sizeof(kSignature);
  for (;;) {
    // The position never passes `size`, because the next check bounds every step, so this
    // subtraction cannot wrap. Twelve bytes are the smallest chunk, one with an empty body.
    if (size - at < 12) return false;  // cut short before IEND
    const uint32_t length = LoadU32Be(data + at);
    if (length > kMaxChunkLength || length > size - at - 12) return false;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = data + at + 8;
    if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) {
      return false;
    }
    // This bit marks a lower-case letter: the 'I' of IHDR has it clear and is critical, the 't' of
    // tRNS has it set and is optional.
    const bool critical = (type[0] & 0x20) == 0;
    if (!sawHeader && !IsType(type, "IHDR")) return false;
    // The CRC covers the type and the body but not the length, hence the 4 extra bytes.
    const bool crcGood = PngCrc(0, type, size_t{length} + 4) == LoadU32Be(body + length);
    if (!crcGood && critical) return false;
    const bool isData = IsType(type, "IDAT");
    if (sawData && !isData) dataEnded = true;
    // Only optional chunks get this far when damaged, and they are skipped as if absent. This
    // comes after `dataEnded` is set, so even a damaged chunk between two IDAT chunks breaks their
    // run.
    if (!crcGood) {
      at += size_t{length} + 12;
      continue;
    }
    if (IsType(type, "IHDR")) {
      // A length of exactly 13 is what makes body[0] to body[12] readable below.
      if (sawHeader || length != 13) return false;
      sawHeader = true;
      r.width = LoadU32Be(body);
      r.height = LoadU32Be(body + 4);
      r.bitDepth = body[8];
      r.colorType = body[9];
      // Bytes 10 and 11 are the compression and filter methods, for which PNG defines only 0; byte
      // 12 is 0 for plain rows or 1 for Adam7.
      if (r.width == 0 || r.height == 0 || r.width > kMaxChunkLength ||
          r.height > kMaxChunkLength || !ValidDepth(r.colorType, r.bitDepth) || body[10] != 0 ||
          body[11] != 0 || body[12] > 1) {
        return false;
      }
      r.interlaced = body[12] == 1;
    } else if (IsType(type, "PLTE")) {
      // The palette may appear once, before the data, with three bytes an entry and at most 256
      // entries. An RGB file may carry one too, but its pixels do not use it.
      if (sawPalette || sawData || length == 0 || length % 3 != 0 || length > 3 * 256 ||
          r.colorType == kGrey || r.colorType == kGreyAlpha) {
        return false;
      }
      sawPalette = true;
      palette = body;
      paletteBytes = length;
    } else if (isData) {
      if (dataEnded) return false;  // the data chunks must follow one another
      if (r.colorType == kIndexed && !sawPalette) return false;
      // This is the start of the chunk, not of its body. It is never 0, as the signature and IHDR
      // come first, so Inflater can use 0 for "no more chunks".
      if (!sawData) r.firstIdat = at;
      sawData = true;
      dataBytes += length;
    } else if (IsType(type, "IEND")) {
      break;
    } else if (critical) {
      return false;  // a critical chunk this reader does not know
    } else if (IsType(type, "tRNS") && !sawData && trns == nullptr) {
      trns = body;
      trnsBytes = length;
    }
    at += size_t{length} + 12;
  }
  if (!sawData) return false;

  // Sizes: the inflated data of every pass, and the block, both within the program's limit.
  const uint64_t bitsPerPixel = uint64_t(ChannelsOf(r.colorType)) * r.bitDepth;
  r.inflatedBytes = 0;
  for (const Pass& pass :
       r.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(&kWhole, 1)) {
    const uint64_t w = PassExtent(r.width, pass.x0, pass.dx);
    const uint64_t h = PassExtent(r.height, pass.y0, pass.dy);
    if (w == 0 || h == 0) continue;
    // Every row has one filter byte before its pixels: 3 pixels of 1 bit take 1 + (3 + 7) / 8 = 2
    // bytes. Passes without pixels were skipped, since they have no filter bytes either.
    r.inflatedBytes += h * (1 + (w * bitsPerPixel + 7) / 8);
  }
  if (r.inflatedBytes > kMaxDibImageBytes) return false;
  // For example, 100 bytes of compressed data can give at most 103200 bytes.
  if (r.inflatedBytes > dataBytes * kMaxDeflateRatio) return false;

  DibHeader header;
  header.width = static_cast<int32_t>(r.width);
  header.height = static_cast<int32_t>(r.height);
  header.bitCount = static_cast<uint16_t>(OutputBits(r.colorType, r.bitDepth));
  if (!DibComputeLayout(header, r.layout)) return false;
  header.sizeImage = static_cast<uint32_t>(r.layout.imageBytes);
  // Filled with zeros, so table entries that are not set stay black and the fourth byte of each
  // entry stays 0.
  r.headerAndTable.assign(r.layout.pixelOffset, 0);
  WriteDibHeader(r.headerAndTable.data(), header);
  uint8_t* table = r.headerAndTable.data() + kDibHeaderSize;
  // A DIB colour table holds blue, green and red in that order.
  auto setEntry = [table](uint32_t i, uint8_t red, uint8_t green, uint8_t blue) {
    table[4 * i] = blue;
    table[4 * i + 1] = green;
    table[4 * i + 2] = red;
  };

  if (r.colorType == kIndexed) {
    // A 4-bit file with 20 palette entries keeps 16. With 10 it keeps 10, and RowWriter refuses
    // indexes from 10 up.
    r.paletteEntries = std::min(paletteBytes / 3, 1u << r.bitDepth);
    // A tRNS longer than the palette is ignored as a whole; in a shorter one the entries it does
    // not reach are opaque.
    const uint32_t alphas = trns != nullptr && trnsBytes <= paletteBytes / 3 ? trnsBytes : 0;
    for (uint32_t i = 0; i < r.paletteEntries; ++i) {
      const uint8_t* p = palette + 3 * i;
      const uint32_t a = i < alphas ? trns[i] : 255;
      setEntry(i, OverWhite8(p[0], a), OverWhite8(p[1], a), OverWhite8(p[2], a));
    }
  } else if (r.colorType == kGrey || r.colorType == kGreyAlpha) {
    const uint32_t levels = r.bitDepth <= 8 && r.colorType == kGrey ? 1u << r.bitDepth : 256;
    for (uint32_t i = 0; i < levels; ++i) {
      // Spreads the levels evenly from black to white: at depth 2 the table holds 0, 85, 170 and
      // 255.
      const auto g = static_cast<uint8_t>(i * 255 / (levels - 1));
      setEntry(i, g, g, g);
    }
    if (r.colorType == kGrey && trns != nullptr && trnsBytes == 2) {
      const uint16_t value = LoadU16Be(trns);
      // Up to 8 bits, the transparent grey has a table entry of its own, which is painted white.
      // At 16 bits many values share an entry, so RowWriter must compare each pixel instead.
      if (r.bitDepth == 16) {
        r.hasTransparentColor = true;
        r.transparent[0] = value;
      } else if (value < levels) {
        setEntry(value, 255, 255, 255);
      }
    }
  } else if (r.colorType == kRgb && trns != nullptr && trnsBytes == 6) {
    r.hasTransparentColor = true;
    // The values are kept at 16 bits even for 8-bit files, where one above 255 simply matches no
    // pixel.
    for (int c = 0; c < 3; ++c) r.transparent[c] = LoadU16Be(trns + 2 * c);
  }
  return true;
}

// Hands the data of the IDAT chunks to zlib one chunk after the other.
class Inflater {
 public:
  // Only borrows the bytes, which must outlive the object. Open must succeed before Read or
  // EndsHere is called.
  Inflater(const uint8_t* data, size_t size, size_t firstIdat)
      : data_(data), size_(size), next_(firstIdat) {}
  ~Inflater() {
    if (open_) inflateEnd(&stream_);
  }
  bool Open() {
    open_ = inflateInit(&stream_) == Z_OK;
    return open_;
  }

  // Fills exactly `count` bytes; false when the data is broken or ends first.
  bool Read(uint8_t* out, size_t count) {
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(count);
    // A row may run across several IDAT chunks, so input is fetched whenever it runs out until the
    // row is full.
    while (stream_.avail_out > 0) {
      if (ended_) return false;
      if (stream_.avail_in == 0 && !Feed()) return false;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result == Z_BUF_ERROR) {
        // zlib reports this when it can make no progress. With the input used up, the next chunk
        // may help; with input left, the data is stuck and is refused.
        if (stream_.avail_in != 0) return false;
      } else if (result != Z_OK) {
        return false;
      }
    }
    return true;
  }

  // After the last row: true when the data ends here. A single byte beyond the rows is
  // refused, so a stream can never inflate past what the header describes.
  bool EndsHere() {
    uint8_t extra = 0;
    while (!ended_) {
      // One spare byte of output is offered: if inflate fills it, the stream holds more than the
      // rows need.
      stream_.next_out = &extra;
      stream_.avail_out = 1;
      if (stream_.avail_in == 0 && !Feed()) return true;  // the end-of-stream marker is missing
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (stream_.avail_out == 0) return false;
      if (result == Z_STREAM_END) return true;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      if (result == Z_BUF_ERROR && stream_.avail_in != 0) return false;
    }
    return true;
  }

 private:
  // The next IDAT chunk's data as input; false when there is none.
  bool Feed() {
    // The chunk bounds are tested again here, but not the CRC, which Parse has already verified
    // for every IDAT chunk.
    while (next_ != 0 && size_ - next_ >= 12) {
      const uint32_t length = LoadU32Be(data_ + next_);
      if (!IsType(data_ + next_ + 4, "IDAT") || length > size_ - next_ - 12) break;
      // zlib's input pointer is not const by default, though inflate only reads from it.
      stream_.next_in = const_cast<Bytef*>(data_ + next_ + 8);
      stream_.avail_in = length;
      next_ += size_t{length} + 12;
      // Empty IDAT chunks are allowed and passed over, as inflate could do nothing with them.
      if (length != 0) return true;
    }
    next_ = 0;
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  size_t next_;
  // Zeroed because inflateInit reads the allocator fields, and null there selects zlib's own
  // allocator.
  z_stream stream_{};
  bool open_ = false;
  bool ended_ = false;
};

// Picks the neighbour (left, above, above left) closest to left + above - above left. For 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and 20 is chosen. Ties must go in the
// order left, above, above left, or the rows decode wrongly.
uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int p = int{a} + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Restores a row in place, from left to right, so the bytes at row[i - bpp] are already restored
// when they are used. `prior` must be the restored row above, and neighbours left of the first
// pixel count as 0.
bool Unfilter(uint8_t type, uint8_t* row, const uint8_t* prior, size_t bytes, size_t bpp) {
  switch (type) {
    case 0: return true;
    case 1:
      for (size_t i = bpp; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bytes; ++i) {
        // Held as unsigned so that the sum keeps its ninth bit: 200 and 100 average to 150, while
        // a byte sum would wrap to 44.
        const unsigned left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + (left + prior[i]) / 2);
      }
      return true;
    case 4:
      for (size_t i = 0; i < bytes; ++i) {
        const uint8_t a = i >= bpp ? row[i - bpp] : 0;
        const uint8_t c = i >= bpp ? prior[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + Paeth(a, prior[i], c));
      }
      return true;
    default: return false;
  }
}

// The leftmost pixel sits in the highest bits of its byte. At 4 bits x = 3 is the low half of byte
// 1; at 1 bit x = 10 is bit 5 of byte 1. Old bits are cleared first, and at 4 bits `v` must be
// below 16.
void SetIndex(uint8_t* row, size_t x, int bits, uint32_t v) {
  switch (bits) {
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 4: {
      const unsigned shift = (x & 1) ? 0 : 4;
      row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0xFu << shift)) | (v << shift));
      break;
    }
    default: {
      const unsigned shift = 7 - unsigned(x & 7);
      row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1u << shift)) | ((v & 1) << shift));
      break;
    }
  }
}

// Turns one unfiltered row of a pass into pixels of the output row.
class RowWriter {
 public:
  explicit RowWriter(const PngImageInfo& info) : info_(info) {}

  // False for a palette index beyond the palette.
  bool Write(const uint8_t* in, uint32_t count, const Pass& pass, uint8_t* out) const {
    const int depth = info_.bitDepth;
    const int outBits = info_.layout.bitCount;
    const bool wide = depth == 16;
    switch (info_.colorType) {
      case kIndexed:
      case kGrey:
        if (info_.colorType == kGrey && wide) {
          for (uint32_t i = 0; i < count; ++i) {
            const uint16_t v = LoadU16Be(in + 2 * size_t{i});
            // Compared at full 16 bits, before rounding, since neighbouring values round to the
            // same byte and would turn white as well.
            const bool clear = info_.hasTransparentColor && v == info_.transparent[0];
            out[pass.x0 + size_t{i} * pass.dx] = clear ? 255 : Round16(v);
          }
          return true;
        }
        {
          // A full palette has an entry for every value the depth allows, so only a short one
          // needs the check.
          const bool check = info_.colorType == kIndexed && info_.paletteEntries < (1u << depth);
          // With equal depths and no gaps between pixels, the file's packing is already the
          // block's. This also serves the last Adam7 pass, which starts at column 0 with step 1.
          if (!check && depth == outBits && pass.dx == 1) {
            const size_t bits = size_t{count} * unsigned(depth);
            // Whole bytes are copied, so a partly used last byte is masked afterwards: with 3 bits
            // in use the mask is 0xE0.
            std::memcpy(out, in, (bits + 7) / 8);
            // The file's bits after the last pixel are unspecified; the program's are zero.
            if (bits % 8 != 0) out[bits / 8] &= static_cast<uint8_t>(0xFF00u >> (bits % 8));
            return true;
          }
          const unsigned mask = (1u << depth) - 1;
          for (uint32_t i = 0; i < count; ++i) {
            const size_t bit = size_t{i} * unsigned(depth);
            // At depth 2, pixel 5 starts at bit 10, which is byte 1 shifted right by 8 - 2 - 2 =
            // 4.
            const uint32_t v = (in[bit / 8] >> (8 - depth - int(bit % 8))) & mask;
            if (check && v >= info_.paletteEntries) return false;
            SetIndex(out, pass.x0 + size_t{i} * pass.dx, outBits, v);
          }
        }
        return true;
      case kGreyAlpha:
        for (uint32_t i = 0; i < count; ++i) {
          const size_t x = pass.x0 + size_t{i} * pass.dx;
          if (wide) {
            const uint8_t* p = in + 4 * size_t{i};
            out[x] = OverWhite16(LoadU16Be(p), LoadU16Be(p + 2));
          } else {
            out[x] = OverWhite8(in[2 * size_t{i}], in[2 * size_t{i} + 1]);
          }
        }
        return true;
      case kRgb:
      case kRgbAlpha: {
        const bool alpha = info_.colorType == kRgbAlpha;
        if (alpha && !wide) {
          // The last argument is the distance in bytes between output pixels, so interlaced passes
          // leave their gaps here too.
          ComposeRgbaOverWhite(in, count, AlphaForm::kStraight, out + 3 * size_t{pass.x0},
                               3 * size_t{pass.dx});
          return true;
        }
        // Bytes per pixel in the file: 3 or 4 at 8 bits, 6 or 8 at 16.
        const size_t step = (alpha ? 4u : 3u) * (wide ? 2u : 1u);
        for (uint32_t i = 0; i < count; ++i) {
          const uint8_t* p = in + step * i;
          uint8_t* o = out + 3 * (pass.x0 + size_t{i} * pass.dx);
          uint8_t rgb[3];
          if (wide) {
            const uint16_t v[3] = {LoadU16Be(p), LoadU16Be(p + 2), LoadU16Be(p + 4)};
            if (alpha) {
              const uint16_t a = LoadU16Be(p + 6);
              for (int c = 0; c < 3; ++c) rgb[c] = OverWhite16(v[c], a);
            } else if (info_.hasTransparentColor && v[0] == info_.transparent[0] &&
                       v[1] == info_.transparent[1] && v[2] == info_.transparent[2]) {
              rgb[0] = rgb[1] = rgb[2] = 255;
            } else {
              for (int c = 0; c < 3; ++c) rgb[c] = Round16(v[c]);
            }
          } else if (info_.hasTransparentColor && p[0] == info_.transparent[0] &&
                     p[1] == info_.transparent[1] && p[2] == info_.transparent[2]) {
            rgb[0] = rgb[1] = rgb[2] = 255;
          } else {
            rgb[0] = p[0];
            rgb[1] = p[1];
            rgb[2] = p[2];
          }
          // A 24-bit DIB stores blue first, so red and blue change places.
          o[0] = rgb[2];
          o[1] = rgb[1];
          o[2] = rgb[0];
        }
        return true;
      }
      default: return false;
    }
  }

 private:
  const PngImageInfo& info_;
};

// `rows` must have room for layout.imageBytes. On false, part of it may already be written, so the
// caller has to discard it.
bool Decode(const uint8_t* data, size_t size, const PngImageInfo& info, uint8_t* rows) {
  const DibLayout& layout = info.layout;
  const uint64_t bitsPerPixel = uint64_t(ChannelsOf(info.colorType)) * info.bitDepth;
  // Filters work on bytes and look back one whole pixel: 6 bytes for 16-bit RGB, but 1 when
  // several pixels share a byte.
  const size_t filterBpp = std::max<size_t>(1, size_t(bitsPerPixel / 8));
  const size_t widest = size_t((uint64_t{info.width} * bitsPerPixel + 7) / 8);
  // The extra byte holds the filter type. Both buffers are sized for the full width, and narrower
  // passes use only their start.
  std::vector<uint8_t> current(widest + 1), prior(widest + 1);
  Inflater inflater(data, size, info.firstIdat);
  if (!inflater.Open()) return false;
  // Interlaced passes write single pixels, so the rows (padding too) start cleared.
  if (info.interlaced) std::memset(rows, 0, layout.imageBytes);
  const RowWriter writer(info);
  const std::span<const Pass> passes =
      info.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(&kWhole, 1);
  for (const Pass& pass : passes) {
    const uint32_t w = PassExtent(info.width, pass.x0, pass.dx);
    const uint32_t h = PassExtent(info.height, pass.y0, pass.dy);
    if (w == 0 || h == 0) continue;
    const size_t bytes = size_t((uint64_t{w} * bitsPerPixel + 7) / 8);
    // PNG filters each pass as a picture of its own, so its first row must see zeros above it, not
    // the last row of the pass before.
    std::fill(prior.begin(), prior.begin() + ptrdiff_t(bytes) + 1, uint8_t{0});
    for (uint32_t r = 0; r < h; ++r) {
      if (!inflater.Read(current.data(), bytes + 1)) return false;
      if (!Unfilter(current[0], current.data() + 1, prior.data() + 1, bytes, filterBpp)) {
        return false;
      }
      // In the third pass, {0, 4, 4, 8}, row 1 lands on picture row 4 + 8 = 12.
      const uint32_t y = pass.y0 + r * pass.dy;
      uint8_t* out = rows + layout.MemoryRowOf(y) * layout.rowBytes;
      // Clears the padding and any bits after the last pixel. Interlaced rows are not cleared
      // here, as earlier passes have already put pixels in them.
      if (!info.interlaced) std::memset(out, 0, layout.rowBytes);
      if (!writer.Write(current.data() + 1, w, pass, out)) return false;
      // The restored row becomes the row above for the next one, without a copy. RowWriter leaves
      // it unchanged, which the filters depend on.
      current.swap(prior);
    }
  }
  return inflater.EndsHere();
}

}  // namespace

bool HasPngSignature(const uint8_t* data, size_t size) {
  return data != nullptr && size >= sizeof(kSignature) &&
         std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

// Looks only at the signature and IHDR, so it can answer for a file that ParsePngFile refused.
// False covers a damaged header as well as a size within the limit.
bool PngTooLarge(const uint8_t* data, size_t size) {
  // The signature, then IHDR: length, type, 13 bytes of fields, CRC.
  constexpr size_t kHeaderEnd = sizeof(kSignature) + 8 + 13 + 4;
  if (!HasPngSignature(data, size) || size < kHeaderEnd) return false;
  const uint8_t* chunk = data + sizeof(kSignature);
  if (LoadU32Be(chunk) != 13 || !IsType(chunk + 4, "IHDR")) return false;
  // The CRC covers the 4 type bytes and 13 field bytes, and lies 21 bytes into the chunk, after
  // the length, type and fields.
  if (PngCrc(0, chunk + 4, 17) != LoadU32Be(chunk + 21)) return false;
  const uint8_t* body = chunk + 8;
  const uint64_t width = LoadU32Be(body);
  const uint64_t height = LoadU32Be(body + 4);
  const uint8_t depth = body[8];
  const uint8_t colorType = body[9];
  if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength ||
      !ValidDepth(colorType, depth)) {
    return false;
  }
  const uint64_t fileRow = (width * uint64_t(ChannelsOf(colorType)) * depth + 7) / 8;
  // Block rows are rounded up to 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 *
  // 4 gives 16 bytes.
  const uint64_t blockRow = (width * uint64_t(OutputBits(colorType, depth)) + 31) / 32 * 4;
  // Divided, not multiplied: the products can pass 64 bits.
  return fileRow + 1 > kMaxDibImageBytes / height || blockRow > kMaxDibImageBytes / height;
}

bool ParsePngFile(const uint8_t* data, size_t size, PngImageInfo& info) {
  // Filled apart from `info`, which therefore keeps its old content when parsing fails.
  PngImageInfo parsed;
  try {
    if (!Parse(data, size, parsed)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  info = std::move(parsed);
  return true;
}

bool DecodePngRows(const uint8_t* data, size_t size, const PngImageInfo& info, uint8_t* rows) {
  if (rows == nullptr || info.layout.imageBytes == 0) return false;
  try {
    return Decode(data, size, info, rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ReadPngFile(const uint8_t* data, size_t size, PackedDib& out) {
  PngImageInfo info;
  if (!ParsePngFile(data, size, info)) return false;
  PackedDib block;
  if (!block.Allocate(info.layout.totalBytes, false)) return false;
  std::memcpy(block.data(), info.headerAndTable.data(), info.headerAndTable.size());
  // The rows are decoded directly into their place after the header and table. `out` is replaced
  // only once all of them have succeeded.
  if (!DecodePngRows(data, size, info, block.data() + info.layout.pixelOffset)) return false;
  out = std::move(block);
  return true;
}
