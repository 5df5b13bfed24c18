#include "image/PngEncode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "image/ChannelMasks.h"
#include "image/WorkerPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Filter `type` of bytes [from, bytes) of `row`, with the scalar loops; from >= bpp.
uint64_t FilterTail(int type, const uint8_t* row, const uint8_t* prior, size_t from, size_t bytes,
                    size_t bpp, uint8_t* out) {
  uint64_t sum = 0;
  switch (type) {
    case 0:
      for (size_t i = from; i < bytes; ++i) sum += Magnitude(out[i] = row[i]);
      break;
    case 1:
      for (size_t i = from; i < bytes; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]));
      }
      break;
    case 2:
      for (size_t i = from; i < bytes; ++i) {
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - prior[i]));
      }
      break;
    case 3:
      for (size_t i = from; i < bytes; ++i) {
        const unsigned average = (unsigned{row[i - bpp]} + prior[i]) / 2;
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - average));
      }
      break;
    default:
      for (size_t i = from; i < bytes; ++i) {
        const uint8_t predicted = Paeth(row[i - bpp], prior[i], prior[i - bpp]);
        sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - predicted));
      }
      break;
  }
  return sum;
}

#if defined(__SSE2__)
// 16 bytes of filter `type` at once: every output byte depends on unfiltered bytes only, so
// the loop has no chain from one byte to the next.
__m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i PaethPredict(__m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i result[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i a16 = half == 0 ? _mm_unpacklo_epi8(a, zero) : _mm_unpackhi_epi8(a, zero);
    const __m128i b16 = half == 0 ? _mm_unpacklo_epi8(b, zero) : _mm_unpackhi_epi8(b, zero);
    const __m128i c16 = half == 0 ? _mm_unpacklo_epi8(c, zero) : _mm_unpackhi_epi8(c, zero);
    const __m128i toB = _mm_sub_epi16(b16, c16);   // p - a
    const __m128i toA = _mm_sub_epi16(a16, c16);   // p - b
    const __m128i both = _mm_add_epi16(toA, toB);  // p - c
    const __m128i pa = _mm_max_epi16(toB, _mm_sub_epi16(zero, toB));
    const __m128i pb = _mm_max_epi16(toA, _mm_sub_epi16(zero, toA));
    const __m128i pc = _mm_max_epi16(both, _mm_sub_epi16(zero, both));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b16), _mm_and_si128(notB, c16));
    result[half] = _mm_or_si128(_mm_andnot_si128(notA, a16), _mm_and_si128(notA, bOrC));
  }
  return _mm_packus_epi16(result[0], result[1]);
}

uint64_t FilterVector(int type, const uint8_t* row, const uint8_t* prior, size_t from, size_t bytes,
                      size_t bpp, uint8_t* out, size_t& done) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  __m128i sums = zero;
  size_t i = from;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i x = Load(row + i);
    __m128i v;
    switch (type) {
      case 0: v = x; break;
      case 1: v = _mm_sub_epi8(x, Load(row + i - bpp)); break;
      case 2: v = _mm_sub_epi8(x, Load(prior + i)); break;
      case 3: {
        const __m128i a = Load(row + i - bpp);
        const __m128i b = Load(prior + i);
        // _mm_avg_epu8 rounds up; the filter rounds down.
        const __m128i average =
            _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        v = _mm_sub_epi8(x, average);
        break;
      }
      default:
        v = _mm_sub_epi8(x,
                         PaethPredict(Load(row + i - bpp), Load(prior + i), Load(prior + i - bpp)));
        break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    // min(v, -v) is the byte's magnitude taken as a signed value (128 for -128).
    const __m128i magnitude = _mm_min_epu8(v, _mm_sub_epi8(zero, v));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(magnitude, zero));
  }
  done = i;
  return uint64_t(_mm_cvtsi128_si64(sums)) +
         uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#endif

// Writes filter `type` of `row` (with `prior` the row above, zeros for the first) to `out`
// and gives the sum of the output bytes taken as signed values. The first pixel (no left
// neighbour) apart, so the loops after it are the same for every byte.
uint64_t FilterRow(int type, const uint8_t* row, const uint8_t* prior, size_t bytes, size_t bpp,
                   uint8_t* out) {
  uint64_t sum = 0;
  const size_t head = std::min(bpp, bytes);
  for (size_t i = 0; i < head; ++i) {
    // With no left neighbour Sub is None, Average halves the byte above and Paeth takes it.
    const unsigned predicted = type == 2 || type == 4 ? prior[i] : type == 3 ? prior[i] / 2 : 0;
    sum += Magnitude(out[i] = static_cast<uint8_t>(row[i] - (type == 1 ? 0 : predicted)));
  }
  size_t from = head;
#if defined(__SSE2__)
  sum += FilterVector(type, row, prior, from, bytes, bpp, out, from);
#endif
  return sum + FilterTail(type, row, prior, from, bytes, bpp, out);
}

// Turns memory rows of a block into the raw bytes of a PNG row.
class RowSource {
 public:
  // `block` holds the header and the table (or masks), `pixels` the rows.
  RowSource(const uint8_t* block, const uint8_t* pixels, const DibLayout& layout)
      : pixels_(pixels), layout_(layout), masks_(DibChannelMasksOf(block, layout)) {}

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
    const uint8_t* row = pixels_ + layout_.MemoryRowOf(y) * layout_.rowBytes;
    const size_t width = size_t(layout_.width);
    switch (layout_.bitCount) {
      case 1:
      case 4:
      case 8: {
        std::memcpy(out, row, rowBytes());
        // Bits after the last pixel may hold anything where a DIB section keeps the rows.
        const size_t bits = width * size_t(layout_.bitCount);
        if (bits % 8 != 0) out[bits / 8] &= static_cast<uint8_t>(0xFF00u >> (bits % 8));
        break;
      }
      case 24:
        for (size_t x = 0; x < width; ++x) {
          out[3 * x] = row[3 * x + 2];
          out[3 * x + 1] = row[3 * x + 1];
          out[3 * x + 2] = row[3 * x];
        }
        break;
      case 16:
        for (size_t x = 0; x < width; ++x) {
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
  const uint8_t* pixels_;
  const DibLayout& layout_;
  ChannelMasks masks_;
};

// Filtered rows are compressed in bands of whole rows, about this many bytes each: the band
// size depends on the row width alone, never on the threads, so every machine writes the same
// file. Each band's stream starts from the 32 KiB of rows before it, and ends on a byte boundary,
// so the bands join into one stream that loses only a few bytes at each seam.
constexpr size_t kBandBytes = size_t{1} << 18;
constexpr size_t kWindowBytes = size_t{1} << 15;

// Everything one encoding shares between its bands.
struct EncodeJob {
  const RowSource* source;
  const ChannelExpander* expander;
  PngCompression compression;
  size_t rowBytes;  // bytes of one picture line, as PNG samples
  size_t bpp;       // bytes per pixel for the filters (1 for packed indices)
  uint32_t height;
  uint32_t rowsPerBand;
  const std::atomic<bool>* stop;
};

// The compressed bytes of one band and what the stream's checksum needs of it.
struct Band {
  std::vector<uint8_t> data;
  uint32_t adler = 1;
  size_t rawBytes = 0;
  bool done = false;
};

// Filters lines [first, end) into `out` (filter byte and samples per line), each line filtered
// from the one above it as the whole picture's rows are.
void FilterLines(const EncodeJob& job, uint32_t first, uint32_t end, uint8_t* out) {
  const size_t rowBytes = job.rowBytes;
  std::vector<uint8_t> line(rowBytes), prior(rowBytes, 0);
  if (first > 0) job.source->Line(first - 1, prior.data(), job.expander);
  std::array<std::vector<uint8_t>, 5> candidates;
  const bool adaptive = job.compression.filter == PngRowFilter::kAdaptive;
  if (adaptive) {
    for (auto& c : candidates) c.resize(rowBytes);
  }
  for (uint32_t y = first; y < end; ++y, out += rowBytes + 1) {
    if (!adaptive) {
      out[0] = 0;
      job.source->Line(y, out + 1, job.expander);
      continue;
    }
    job.source->Line(y, line.data(), job.expander);
    int best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (int type = 0; type < 5; ++type) {
      const uint64_t sum = FilterRow(type, line.data(), prior.data(), rowBytes, job.bpp,
                                     candidates[size_t(type)].data());
      if (sum < bestSum) {
        bestSum = sum;
        best = type;
      }
    }
    out[0] = static_cast<uint8_t>(best);
    std::memcpy(out + 1, candidates[size_t(best)].data(), rowBytes);
    line.swap(prior);
  }
}

// Raw deflate data of band `index`, primed with the filtered bytes before it.
bool CompressBand(const EncodeJob& job, uint32_t index, Band& band) {
  if (job.stop != nullptr && job.stop->load()) return false;
  const size_t stride = job.rowBytes + 1;
  const uint32_t first = index * job.rowsPerBand;
  const uint32_t end = std::min<uint32_t>(job.height, first + job.rowsPerBand);
  const bool last = end == job.height;
  // The lines whose filtered bytes make up the last 32 KiB before the band.
  const uint32_t before =
      first == 0 ? 0 : std::min<uint32_t>(first, uint32_t((kWindowBytes + stride - 1) / stride));
  std::vector<uint8_t> filtered(size_t(end - first + before) * stride);
  FilterLines(job, first - before, end, filtered.data());
  const size_t primed = size_t(before) * stride;
  const size_t dictionary = std::min(primed, kWindowBytes);
  const uint8_t* data = filtered.data() + primed;
  const size_t size = filtered.size() - primed;

  z_stream stream{};
  if (deflateInit2(&stream, job.compression.level, Z_DEFLATED, -15, 9, job.compression.strategy) !=
      Z_OK) {
    return false;
  }
  bool ok = dictionary == 0 ||
            deflateSetDictionary(&stream, data - dictionary, static_cast<uInt>(dictionary)) == Z_OK;
  band.data.resize(size_t(deflateBound(&stream, static_cast<uLong>(size))) + 16);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = band.data.data();
  stream.avail_out = static_cast<uInt>(band.data.size());
  if (ok) {
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    ok = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
  }
  band.data.resize(band.data.size() - stream.avail_out);
  deflateEnd(&stream);
  band.adler = static_cast<uint32_t>(adler32_z(1, data, size));
  band.rawBytes = size;
  band.done = ok;
  return ok;
}

// The two bytes zlib puts before a stream of this level and strategy with a 32 KiB window.
void PutZlibHeader(std::vector<uint8_t>& out, const PngCompression& compression) {
  unsigned levelFlags = 3;
  if (compression.strategy >= Z_HUFFMAN_ONLY || compression.level < 2) {
    levelFlags = 0;
  } else if (compression.level < 6) {
    levelFlags = 1;
  } else if (compression.level == 6) {
    levelFlags = 2;
  }
  unsigned header = (0x78u << 8) | (levelFlags << 6);
  header += 31 - header % 31;
  out.push_back(static_cast<uint8_t>(header >> 8));
  out.push_back(static_cast<uint8_t>(header));
}

bool Encode(const uint8_t* block, const uint8_t* pixels, const DibLayout& layout,
            const PngEncodeSettings& settings, const PngEncodeRun& run, std::vector<uint8_t>& png) {
  if (layout.width <= 0 || layout.height == 0) return false;
  const RowSource source(block, pixels, layout);
  std::unique_ptr<ChannelExpander> expander;
  if (layout.bitCount == 16 || layout.bitCount == 32) {
    expander = std::make_unique<ChannelExpander>(source.masks());
  }

  png.insert(png.end(), std::begin(kSignature), std::end(kSignature));
  uint8_t ihdr[13] = {};
  const uint32_t fields[2] = {static_cast<uint32_t>(layout.width), layout.height};
  for (int f = 0; f < 2; ++f) {
    for (int i = 0; i < 4; ++i) ihdr[4 * f + i] = static_cast<uint8_t>(fields[f] >> (24 - 8 * i));
  }
  ihdr[8] = static_cast<uint8_t>(source.pngBitDepth());
  ihdr[9] = source.indexed() ? 3 : 2;  // colour type: palette or RGB
  PutChunk(png, "IHDR", ihdr, sizeof(ihdr));
  if (source.indexed()) {
    std::vector<uint8_t> plte;
    const uint8_t* table = block + kDibHeaderSize;
    for (int i = 0; i < layout.colorCount; ++i) {
      plte.insert(plte.end(), {table[4 * i + 2], table[4 * i + 1], table[4 * i]});
    }
    PutChunk(png, "PLTE", plte.data(), plte.size());
  }

  EncodeJob job{};
  job.source = &source;
  job.expander = expander.get();
  job.compression = source.indexed() ? settings.indexed : settings.rgb;
  job.rowBytes = source.rowBytes();
  job.bpp = source.bytesPerPixel();
  job.height = layout.height;
  job.rowsPerBand = uint32_t(std::clamp<size_t>(kBandBytes / (job.rowBytes + 1), 1, layout.height));
  job.stop = run.stop;
  const uint32_t bandCount = (layout.height + job.rowsPerBand - 1) / job.rowsPerBand;
  std::vector<Band> bands(bandCount);
  WorkerPool& pool = run.pool != nullptr ? *run.pool : WorkerPool::Shared();
  pool.ForEach(
      bandCount, [&](size_t i) { CompressBand(job, uint32_t(i), bands[i]); }, run.threads);

  std::vector<uint8_t> stream;
  size_t streamBytes = 6;
  for (const Band& band : bands) {
    if (!band.done) return false;
    streamBytes += band.data.size();
  }
  stream.reserve(streamBytes);
  PutZlibHeader(stream, job.compression);
  uint32_t adler = 1;
  for (Band& band : bands) {
    stream.insert(stream.end(), band.data.begin(), band.data.end());
    adler = static_cast<uint32_t>(
        adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes)));
    std::vector<uint8_t>().swap(band.data);
  }
  PutU32Be(stream, adler);

  png.reserve(png.size() + stream.size() + (stream.size() / kIdatChunkBytes + 2) * 12);
  for (size_t at = 0; at < stream.size(); at += kIdatChunkBytes) {
    PutChunk(png, "IDAT", stream.data() + at, std::min(kIdatChunkBytes, stream.size() - at));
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

bool DibEncodePngParts(std::span<const uint8_t> headerAndTable, std::span<const uint8_t> rows,
                       std::vector<uint8_t>& png) {
  png.clear();
  bool done = false;
  try {
    DibLayout layout;
    done = headerAndTable.size() >= kDibHeaderSize &&
           DibComputeLayout(ReadDibHeader(headerAndTable.data()), layout) &&
           headerAndTable.size() >= layout.pixelOffset && rows.size() >= layout.imageBytes &&
           Encode(headerAndTable.data(), rows.data(), layout, DefaultPngSettings(), PngEncodeRun{},
                  png);
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done) {
    png.clear();
    png.shrink_to_fit();
  }
  return done;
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
  return DibEncodePng(block, size, settings, PngEncodeRun{}, png);
}

bool DibEncodePng(const uint8_t* block, size_t size, const PngEncodeSettings& settings,
                  const PngEncodeRun& run, std::vector<uint8_t>& png) {
  png.clear();
  bool done = false;
  try {
    DibLayout layout;
    done = block != nullptr && DibLayoutOf(block, size, layout) &&
           Encode(block, block + layout.pixelOffset, layout, settings, run, png);
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done) {
    png.clear();
    png.shrink_to_fit();
  }
  return done;
}
