// PNG encoding of 4K pictures: file size beside `optipng -o2` of the same pixels and encode
// time beside a memcpy of the picture, for the program's settings and the alternatives they
// were chosen from. Pictures: a screenshot and a photo, each at 24 bits and reduced to 8 bits
// (popularity palette). Times of the settings table are the thread's CPU time on one thread,
// medians of the runs.
//
// Then the program's settings on 1, 2, 4 and 8 threads of the program's pool (wall time, with
// the machine's core count), and decoding: the program's reader beside zlib's inflate of the
// same file's data into one buffer.
//
// optipng is looked up on the PATH; without it the size column reads "n/a".

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchPictures.h"
#include "image/IndexedConvert.h"
#include "image/PngEncode.h"
#include "image/WorkerPool.h"
#include "transfer/PngReader.h"

namespace {

constexpr int32_t kWidth = 3840;
constexpr int32_t kHeight = 2160;

struct Picture {
  const char* name;
  PackedDib block;
  size_t optipngBytes = 0;  // 0: not measured
};

struct Setting {
  const char* name;
  PngEncodeSettings settings;
};

// The program's settings, then each alternative for indexed and RGB pictures alike.
std::vector<Setting> Settings() {
  std::vector<Setting> out;
  out.push_back({"program", DefaultPngSettings()});
  const struct {
    const char* name;
    PngCompression compression;
  } alternatives[] = {
      {"level 1, adaptive", {1, 0, PngRowFilter::kAdaptive}},
      {"level 3, adaptive", {3, 0, PngRowFilter::kAdaptive}},
      {"level 6, adaptive", {6, 0, PngRowFilter::kAdaptive}},
      {"level 6 Z_FILTERED, adaptive", {6, 1, PngRowFilter::kAdaptive}},
      {"level 9, adaptive", {9, 0, PngRowFilter::kAdaptive}},
      {"level 6, no filter", {6, 0, PngRowFilter::kNone}},
      {"level 9, no filter", {9, 0, PngRowFilter::kNone}},
  };
  for (const auto& a : alternatives) out.push_back({a.name, {a.compression, a.compression}});
  return out;
}

// Built on the first call and kept for the whole run. The reference is mutable so that the tables
// can store optipngBytes in the entries, and the vector does not grow after that first call, so an
// index or reference into it stays good.
std::vector<Picture>& Pictures() {
  static std::vector<Picture> pictures;
  if (pictures.empty()) {
    PackedDib screen = MakeScreenshotPicture(kWidth, kHeight);
    PackedDib photo = MakePhotoPicture(kWidth, kHeight);
    PackedDib screen8, photo8;
    // The 8-bit pictures are made before the 24-bit ones are moved into the list, since a
    // moved-from block could no longer serve as their source.
    if (!DibToIndexed(screen, screen8, {}, 8, nullptr) ||
        !DibToIndexed(photo, photo8, {}, 8, nullptr)) {
      std::fprintf(stderr, "the 8-bit pictures could not be made\n");
    }
    pictures.push_back({"screenshot 24", std::move(screen)});
    pictures.push_back({"screenshot 8", std::move(screen8)});
    pictures.push_back({"photo 24", std::move(photo)});
    pictures.push_back({"photo 8", std::move(photo8)});
  }
  return pictures;
}

// CPU time of the calling thread only: work done on other threads would not show here, so what it
// times has to run on this one. 2 s and 500,000 ns give 2000.5 ms.
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Size of the pixel rows alone, used as the length of the reference memcpy; 0 if the layout cannot
// be read. A 3840 x 2160 picture has 24,883,200 bytes at 24 bits and 8,294,400 at 8 bits.
size_t PixelBytes(const PackedDib& dib) {
  DibLayout l;
  return DibLayoutOf(dib, l) ? l.imageBytes : 0;
}

// ms and ratio gain one entry per run, while bytes holds the size from the latest run.
struct Result {
  std::vector<double> ms;
  std::vector<double> ratio;
  size_t bytes = 0;
};
// Filled by the benchmark bodies and read by PrintTable, both with the key "picture | setting". A
// key that is absent means that benchmark did not run.
std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> results;
  return results;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: 10 and 14 give 12. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// optipng -o2 of the picture's pixels: it starts from the program's file and may change
// colour type, bit depth, filters and zlib settings, never the pixels.
size_t OptipngBytes(const PackedDib& block) {
  // Every failure in this function ends in 0, which the tables print as "n/a".
  if (std::system("command -v optipng >/dev/null 2>&1") != 0) return 0;
  std::vector<uint8_t> png;
  if (!DibEncodePng(block, png)) return 0;
  // mkstemp writes the unique name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char in[] = "/tmp/zephic-bench-XXXXXX";
  const int fd = mkstemp(in);
  if (fd < 0) return 0;
  // A short write counts as a failure, so optipng is not run on a truncated file.
  const bool written = write(fd, png.data(), png.size()) == ssize_t(png.size());
  close(fd);
  const std::string out = std::string(in) + ".opt.png";
  size_t size = 0;
  const std::string command =
      "optipng -o2 -quiet -force -out '" + out + "' '" + std::string(in) + "' 2>/dev/null";
  if (written && std::system(command.c_str()) == 0) {
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
      std::fseek(f, 0, SEEK_END);
      size = size_t(std::ftell(f));
      std::fclose(f);
    }
  }
  // Reached whether or not optipng succeeded, so neither temporary file stays behind; removing an
  // output that was never written just fails.
  std::remove(in);
  std::remove(out.c_str());
  return size;
}

// Registers one benchmark per pair of picture and setting. The bodies run later, from
// RunSpecifiedBenchmarks, so they capture the setting and key by value and look the picture up by
// index.
void RegisterAll() {
  for (size_t p = 0; p < Pictures().size(); ++p) {
    for (const Setting& setting : Settings()) {
      const std::string key = std::string(Pictures()[p].name) + " | " + setting.name;
      benchmark::RegisterBenchmark(
          key.c_str(),
          [p, setting, key](benchmark::State& st) {
            const PackedDib& block = Pictures()[p].block;
            const size_t bytes = PixelBytes(block);
            // Filling both buffers touches their pages before the clock starts, so the timed copy
            // does not pay for first use of the memory.
            std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
            std::vector<uint8_t> png;
            for (auto _ : st) {
              // The copy is timed again next to each encoding, so both halves of a ratio come from
              // the same moment.
              const double r0 = NowMs();
              std::memcpy(to.data(), from.data(), bytes);
              // Without these two calls the compiler could drop the copy, whose result is not
              // read.
              benchmark::DoNotOptimize(to.data());
              benchmark::ClobberMemory();
              const double ref = NowMs() - r0;
              const double t0 = NowMs();
              // The 1 is the thread count: NowMs sees only this thread's CPU time.
              if (!DibEncodePng(block.data(), block.size(), setting.settings, {nullptr, 1, nullptr},
                                png))
                st.SkipWithError("encoding failed");
              const double ms = NowMs() - t0;
              // Manual time is given in seconds, so 250 ms is passed as 0.25.
              st.SetIterationTime(ms / 1000);
              Results()[key].ms.push_back(ms);
              // The lower bound keeps a reference too short for the clock from dividing by zero.
              Results()[key].ratio.push_back(ms / std::max(ref, 1e-6));
              Results()[key].bytes = png.size();
            }
          })
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(2);
    }
  }
}

// Walks pictures and settings in the order of registration rather than the sorted order of the
// map, so the program's own row comes first for each picture.
void PrintTable() {
  std::printf(
      "\nPNG of 4K pictures (%d x %d): size beside optipng -o2 of the same pixels, "
      "encode time beside a memcpy of the picture bytes\n",
      kWidth, kHeight);
  std::printf("%-15s %-32s %12s %12s %9s %10s %10s\n", "picture", "setting", "bytes", "optipng -o2",
              "x optipng", "ms", "x memcpy");
  for (Picture& picture : Pictures()) {
    // Measured once and kept for the thread table; a result of 0 is tried again there.
    if (picture.optipngBytes == 0) picture.optipngBytes = OptipngBytes(picture.block);
    for (const Setting& setting : Settings()) {
      const auto found = Results().find(std::string(picture.name) + " | " + setting.name);
      if (found == Results().end()) continue;  // left out by --benchmark_filter
      const Result& r = found->second;
      char optipng[32] = "n/a", factor[32] = "n/a";
      if (picture.optipngBytes != 0) {
        std::snprintf(optipng, sizeof(optipng), "%zu", picture.optipngBytes);
        std::snprintf(factor, sizeof(factor), "%.3f",
                      double(r.bytes) / double(picture.optipngBytes));
      }
      // The last column is the median of the per-run ratios, not the ratio of the medians:
      // encodings of 100 and 120 ms beside copies of 10 and 15 ms give 10 and 8, so 9.
      std::printf("%-15s %-32s %12zu %12s %9s %10.1f %10.0f\n", picture.name, setting.name, r.bytes,
                  optipng, factor, Median(r.ms), Median(r.ratio));
    }
  }
}

// Wall time, because with several threads the calling thread's CPU time would miss the work of the
// others. Only differences between two calls mean anything.
double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Median wall time of `runs` calls.
template <typename F>
double MedianWallMs(int runs, F&& call) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const double t0 = WallMs();
    call();
    ms.push_back(WallMs() - t0);
  }
  return Median(ms);
}

// The same reference copy as in the settings table, but in wall time, to match the figures it
// divides in the thread and decode tables.
double MemcpyMs(size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  return MedianWallMs(5, [&] {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  });
}

void PrintThreadTable() {
  // The standard lets this return 0 when the count is unknown.
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf(
      "\nThe program's settings on the program's pool (%u threads; the machine has %u cores): "
      "wall time, median of 5\n",
      WorkerPool::Shared().threads(), cores);
  std::printf("%-15s %7s %12s %12s %9s %10s %10s %10s %s\n", "picture", "threads", "bytes",
              "optipng -o2", "x optipng", "ms", "x memcpy", "x 1 thread", "same bytes");
  for (Picture& picture : Pictures()) {
    if (picture.optipngBytes == 0) picture.optipngBytes = OptipngBytes(picture.block);
    const double copy = MemcpyMs(PixelBytes(picture.block));
    std::vector<uint8_t> first;
    double oneThread = 0;
    // 1 has to come first: its file and time are the base for the "same bytes" and "x 1 thread"
    // columns of the rows after it.
    for (unsigned threads : {1u, 2u, 4u, 8u}) {
      std::vector<uint8_t> png;
      const PngEncodeRun run{nullptr, threads, nullptr};
      const double ms = MedianWallMs(5, [&] {
        DibEncodePng(picture.block.data(), picture.block.size(), DefaultPngSettings(), run, png);
      });
      if (threads == 1) {
        first = png;
        oneThread = ms;
      }
      char optipng[32] = "n/a", factor[32] = "n/a";
      if (picture.optipngBytes != 0) {
        std::snprintf(optipng, sizeof(optipng), "%zu", picture.optipngBytes);
        std::snprintf(factor, sizeof(factor), "%.3f",
                      double(png.size()) / double(picture.optipngBytes));
      }
      // The thread column is capped at the pool's size, so on a pool of 4 the request for 8 prints
      // 4. A speed-up of 3.20 means, for example, 400 ms on one thread and 125 ms here. "NO" means
      // the thread count changed the file's bytes.
      std::printf("%-15s %7u %12zu %12s %9s %10.1f %10.1f %10.2f %s\n", picture.name,
                  std::min(threads, WorkerPool::Shared().threads()), png.size(), optipng, factor,
                  ms, ms / std::max(copy, 1e-6), oneThread / std::max(ms, 1e-6),
                  png == first ? "yes" : "NO");
    }
  }
}

// zlib's inflate of the file's IDAT data into one buffer of the inflated size: the least any
// reader of the file does.
bool InflateAlone(const std::vector<uint8_t>& png, std::vector<uint8_t>& out) {
  std::vector<uint8_t> data;
  // Chunks start after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte type,
  // the data and a 4-byte CRC, hence 12 bytes beside the data: an IHDR of 13 bytes at 8 puts the
  // next chunk at 33.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                            (uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
      // One zlib stream may be split over several IDAT chunks, so their data is joined before
      // inflating.
      data.insert(data.end(), png.begin() + ptrdiff_t(at + 8),
                  png.begin() + ptrdiff_t(at + 8 + length));
    }
    at += 12 + size_t{length};
  }
  // Goes in as the room in out and comes back as the inflated length; uncompress fails if the room
  // is too small.
  uLongf size = static_cast<uLongf>(out.size());
  return uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) == Z_OK;
}

void PrintDecodeTable() {
  std::printf(
      "\nReading the program's files: the reader (inflate, un-filter, rows into the block) beside "
      "zlib's inflate of the same data into one buffer; wall time, median of 5\n");
  std::printf("%-15s %12s %12s %10s %10s\n", "picture", "inflate ms", "reader ms", "x inflate",
              "x memcpy");
  for (const Picture& picture : Pictures()) {
    std::vector<uint8_t> png;
    // Encoding and parsing stay outside the timing; a picture that fails either gets no row.
    if (!DibEncodePng(picture.block, png)) continue;
    PngImageInfo info;
    if (!ParsePngFile(png.data(), png.size(), info)) continue;
    // Both buffers are sized from the parsed file and allocated before timing: one for the
    // inflated stream, one for the finished rows.
    std::vector<uint8_t> inflated(size_t(info.inflatedBytes)), rows(info.layout.imageBytes);
    const double inflate = MedianWallMs(5, [&] { InflateAlone(png, inflated); });
    bool ok = true;
    // After a failed run the && skips the decoding in those that follow, so the time is no longer
    // that of five decodings and the row is marked.
    const double reader = MedianWallMs(
        5, [&] { ok = ok && DecodePngRows(png.data(), png.size(), info, rows.data()); });
    const double copy = MemcpyMs(PixelBytes(picture.block));
    std::printf("%-15s %12.1f %12.1f %10.2f %10.1f%s\n", picture.name, inflate, reader,
                reader / std::max(inflate, 1e-6), reader / std::max(copy, 1e-6),
                ok ? "" : " (failed)");
  }
}

}  // namespace

// Registration has to come before the run, and PrintTable after it, since it reads what the
// benchmarks stored. The thread and decode tables do their own timing, so --benchmark_filter does
// not shorten them.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  PrintThreadTable();
  PrintDecodeTable();
  return 0;
}
