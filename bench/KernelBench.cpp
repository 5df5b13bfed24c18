// Times the colour-depth and transform kernels beside a memcpy of the same picture bytes, at
// three picture sizes, and prints the ratios, the linear-cost check and the peak memory of each
// command's path.
//
// Output buffers: the kernels allocate their result on every call. The "warm" figures keep
// freed blocks in the heap (mallopt below), so they exclude the page faults of touching fresh
// memory; the "cold" column gives every 4K call fresh pages (malloc_trim between calls), as the
// first conversion after a capture sees them; the "reuse" column is cold too, but the result
// goes into a destination kept from the call before, as a command path that keeps its blocks
// sees it. The libvips column times libvips on the same pictures, when it is built in.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "VipsPeers.h"
#include "image/ColorConvert.h"
#include "image/DibDestination.h"
#include "image/IndexedConvert.h"
#include "image/NearestColor.h"
#include "image/PopularityPalette.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"

namespace {

struct PictureSize {
  const char* name;
  int32_t width, height;
};
constexpr PictureSize kSizes[] = {{"1080p", 1920, 1080}, {"4K", 3840, 2160}, {"8K", 7680, 2160}};

size_t ImageBytes(const PackedDib& dib) {
  DibLayout l;
  return DibLayoutOf(dib, l) ? l.imageBytes : 0;
}

// Pictures of one size: the two 24-bit contents and the screenshot in every other depth.
struct PictureSet {
  PackedDib screen24, photo24;
  PackedDib screen[33];  // by bit count: 1, 4, 8, 16, 32
};

std::map<std::string, std::unique_ptr<PictureSet>>& Pictures() {
  static std::map<std::string, std::unique_ptr<PictureSet>> pictures;
  return pictures;
}

const PictureSet& PicturesOf(const PictureSize& size) {
  std::unique_ptr<PictureSet>& set = Pictures()[size.name];
  if (!set) {
    set = std::make_unique<PictureSet>();
    set->screen24 = MakeScreenshotPicture(size.width, size.height);
    set->photo24 = MakePhotoPicture(size.width, size.height);
    const bool made = DibToIndexed(set->screen24, set->screen[1], MonochromePalette(), 1, nullptr) &&
                      DibToIndexed(set->screen24, set->screen[4], {}, 4, nullptr) &&
                      DibToIndexed(set->screen24, set->screen[8], {}, 8, nullptr) &&
                      DibToDirect(set->screen24, set->screen[16], 16, nullptr) &&
                      DibToDirect(set->screen24, set->screen[32], 32, nullptr);
    if (!made) {
      std::fprintf(stderr, "the %s pictures could not be made\n", size.name);
      std::exit(1);
    }
  }
  return *set;
}

enum class Content { kScreen, kPhoto };

// A kernel's two entry points, made from one generic lambda: the one that hands out a new
// block, and the one that writes into a destination the caller holds.
struct KernelRun {
  template <typename F>
  KernelRun(F f) : newBlock(f), into(f) {}  // not explicit: the table below lists bare lambdas
  std::function<bool(const PackedDib&, PackedDib&)> newBlock;
  std::function<bool(const PackedDib&, DibDestination&)> into;
};

struct Kernel {
  std::string name;
  Content content;
  int sourceBits;     // which picture of the set it reads
  int referenceBits;  // memcpy of a picture of this depth is the yardstick
  double target;      // at 4K, warm; 0 for none
  KernelRun run;
};

const PackedDib& SourceOf(const PictureSet& set, const Kernel& k) {
  if (k.sourceBits == 24) return k.content == Content::kPhoto ? set.photo24 : set.screen24;
  return set.screen[k.sourceBits];
}

std::vector<Kernel> Kernels() {
  const auto toIndexed = [](std::span<const uint8_t> palette, int bits) {
    return [palette, bits](const PackedDib& in, auto& out) {
      return DibToIndexed(in, out, palette, bits, nullptr);
    };
  };
  const auto toDirect = [](int bits) {
    return [bits](const PackedDib& in, auto& out) { return DibToDirect(in, out, bits, nullptr); };
  };
  const auto rotate = [](int angle) {
    return [angle](const PackedDib& in, auto& out) { return DibRotate(in, angle, out, nullptr); };
  };
  const auto to24 = [](const PackedDib& in, auto& out) { return DibTo24Bits(in, out, nullptr); };
  const auto mirror = [](const PackedDib& in, auto& out) { return DibMirror(in, out, nullptr); };
  const auto flip = [](const PackedDib& in, auto& out) { return DibFlip(in, out, nullptr); };
  const auto grey = [](const PackedDib& in, auto& out) { return DibGreyscale(in, out, nullptr); };
  const auto negative = [](const PackedDib& in, auto& out) {
    return DibNegative(in, out, nullptr);
  };
  const auto none = std::span<const uint8_t>{};
  const Content S = Content::kScreen, P = Content::kPhoto;
  return {
      {"1 -> 24", S, 1, 24, 3, to24},
      {"4 -> 24", S, 4, 24, 3, to24},
      {"8 -> 24", S, 8, 24, 3, to24},
      {"16 -> 24", S, 16, 24, 3, to24},
      {"32 -> 24", S, 32, 32, 3, to24},
      {"24 -> 1 mono", S, 24, 24, 2, toIndexed(MonochromePalette(), 1)},
      {"24 -> 4 fixed16 screen", S, 24, 24, 8, toIndexed(Standard16Palette(), 4)},
      {"24 -> 4 fixed16 photo", P, 24, 24, 0, toIndexed(Standard16Palette(), 4)},
      {"24 -> 4 popular screen", S, 24, 24, 8, toIndexed(none, 4)},
      {"24 -> 4 popular photo", P, 24, 24, 0, toIndexed(none, 4)},
      {"24 -> 8 popular screen", S, 24, 24, 15, toIndexed(none, 8)},
      {"24 -> 8 popular photo", P, 24, 24, 40, toIndexed(none, 8)},
      {"24 -> 16", S, 24, 24, 2, toDirect(16)},
      {"24 -> 24", S, 24, 24, 0, toDirect(24)},
      {"24 -> 32", S, 24, 32, 2, toDirect(32)},
      {"greyscale 24 new", S, 24, 24, 1.5, grey},
      {"negative 24 new", S, 24, 24, 1.5, negative},
      {"flip 24", S, 24, 24, 1.2, flip},
      {"mirror 24", S, 24, 24, 2, mirror},
      {"rotate 180 24", S, 24, 24, 2, rotate(180)},
      {"rotate -90 24", S, 24, 24, 3, rotate(-90)},
      {"rotate 90 24", S, 24, 24, 3, rotate(90)},
      {"flip 32", S, 32, 32, 1.2, flip},
      {"mirror 32", S, 32, 32, 0, mirror},
      {"rotate -90 32", S, 32, 32, 2.5, rotate(-90)},
      {"rotate 90 32", S, 32, 32, 2.5, rotate(90)},
      {"rotate -90 8", S, 8, 24, 0, rotate(-90)},
      {"rotate -90 1", S, 1, 24, 0, rotate(-90)},
  };
}

// Per benchmark: the kernel's time and its ratio to the memcpy timed just before it, one sample
// per call. Pairs are taken close together so that the load of a shared machine affects both.
struct Samples {
  std::vector<double> ms, ratio;
};
std::map<std::string, Samples>& Results() {
  static std::map<std::string, Samples> results;
  return results;
}

// Processor time of this thread: on a machine shared with other work, wall-clock time would
// also count the time other processes held the processor. (Time the kernel spends on this
// thread's page faults is counted.)
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Processor time of the whole process: libvips does its work on worker threads (one at a
// time, with its concurrency at 1), which this thread's clock would not see.
double NowProcessMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string Key(const std::string& what, const PictureSize& size, bool cold = false) {
  return what + " @" + size.name + (cold ? " cold" : "");
}

// The yardstick: a memcpy of `bytes` between two buffers that have been touched already.
class Yardstick {
 public:
  explicit Yardstick(size_t bytes, double (*now)() = NowMs)
      : from_(bytes, 1), to_(bytes, 2), now_(now) {}
  double Run() {
    const double t0 = now_();
    std::memcpy(to_.data(), from_.data(), from_.size());
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    return now_() - t0;
  }

 private:
  std::vector<uint8_t> from_, to_;
  double (*now_)();
};

void RegisterAll(bool quick) {
  const auto configure = [&](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(quick ? 0.02 : 0.25);
  };
  for (const PictureSize& size : kSizes) {
    for (int bits : {24, 32}) {
      const std::string key = Key("memcpy " + std::to_string(bits), size);
      configure(benchmark::RegisterBenchmark(key.c_str(), [size, bits, key](benchmark::State& st) {
        const PictureSet& set = PicturesOf(size);
        Yardstick memcpy(ImageBytes(bits == 24 ? set.screen24 : set.screen[32]));
        for (auto _ : st) {
          const double ms = memcpy.Run();
          st.SetIterationTime(ms / 1000);
          Results()[key].ms.push_back(ms);
          Results()[key].ratio.push_back(1);
        }
      }));
    }
    // What touching a fresh output buffer of a 24-bit picture's size costs by itself.
    const std::string freshKey = Key("fresh buffer 24", size);
    configure(
        benchmark::RegisterBenchmark(freshKey.c_str(), [size, freshKey](benchmark::State& st) {
          const size_t bytes = ImageBytes(PicturesOf(size).screen24);
          Yardstick memcpy(bytes);
          for (auto _ : st) {
            malloc_trim(0);
            const double ref = memcpy.Run();
            const double t0 = NowMs();
            uint8_t* p = static_cast<uint8_t*>(std::malloc(bytes));
            std::memset(p, 0x5A, bytes);  // not 0: malloc and a zero fill would fold into calloc
            benchmark::DoNotOptimize(p);
            const double ms = NowMs() - t0;
            std::free(p);
            st.SetIterationTime(ms / 1000);
            Results()[freshKey].ms.push_back(ms);
            Results()[freshKey].ratio.push_back(ms / ref);
          }
        }));
    for (const Kernel& k : Kernels()) {
      for (bool cold : {false, true}) {
        if (cold && std::string(size.name) != "4K") continue;
        const std::string key = Key(k.name, size, cold);
        configure(
            benchmark::RegisterBenchmark(key.c_str(), [size, k, cold, key](benchmark::State& st) {
              const PictureSet& set = PicturesOf(size);
              const PackedDib& in = SourceOf(set, k);
              Yardstick memcpy(ImageBytes(k.referenceBits == 24 ? set.screen24 : set.screen[32]));
              if (!cold) {  // a first call, untimed, brings the heap up to the result's size
                PackedDib out;
                k.run.newBlock(in, out);
              }
              for (auto _ : st) {
                if (cold) malloc_trim(0);  // the result lands on pages never touched before
                const double ref = memcpy.Run();
                const double t0 = NowMs();
                PackedDib out;
                if (!k.run.newBlock(in, out)) st.SkipWithError("kernel failed");
                benchmark::DoNotOptimize(out.data());
                const double ms = NowMs() - t0;
                st.SetIterationTime(ms / 1000);
                Results()[key].ms.push_back(ms);
                Results()[key].ratio.push_back(ms / ref);
              }
            }));
      }
    }
  }
}

// The command path that writes into a destination it keeps (a DIB section's bits, a block of
// the same size from the last command): cold as the "cold" column, fresh pages for everything
// the kernel allocates, but the result lands in memory the first command touched.
void RegisterReuse(bool quick) {
  const PictureSize& size = kSizes[1];
  for (const Kernel& k : Kernels()) {
    const std::string key = Key(k.name, size, true) + " reuse";
    benchmark::RegisterBenchmark(
        key.c_str(),
        [size, k, key](benchmark::State& st) {
          const PictureSet& set = PicturesOf(size);
          const PackedDib& in = SourceOf(set, k);
          Yardstick memcpy(ImageBytes(k.referenceBits == 24 ? set.screen24 : set.screen[32]));
          PackedDib kept;
          DibBlockDestination destination(kept);
          k.run.into(in, destination);  // the earlier command that left the block
          for (auto _ : st) {
            malloc_trim(0);
            const double ref = memcpy.Run();
            const double t0 = NowMs();
            if (!k.run.into(in, destination)) st.SkipWithError("kernel failed");
            benchmark::DoNotOptimize(kept.data());
            const double ms = NowMs() - t0;
            st.SetIterationTime(ms / 1000);
            Results()[key].ms.push_back(ms);
            Results()[key].ratio.push_back(ms / ref);
          }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(quick ? 0.02 : 0.25);
  }
}

// libvips beside each kernel it has, on the same 4K picture, paired with a memcpy the same way.
void RegisterPeers(bool quick) {
  const PictureSize& size = kSizes[1];
  for (const Kernel& k : Kernels()) {
    if (!VipsHasPeer(k.name)) continue;
    const std::string key = Key("libvips " + k.name, size);
    benchmark::RegisterBenchmark(
        key.c_str(),
        [size, k, key](benchmark::State& st) {
          const PictureSet& set = PicturesOf(size);
          const std::unique_ptr<VipsPeer> peer = MakeVipsPeer(k.name, SourceOf(set, k));
          if (!peer) {
            st.SkipWithError("libvips cannot take this picture");
            return;
          }
          Yardstick memcpy(ImageBytes(k.referenceBits == 24 ? set.screen24 : set.screen[32]),
                           NowProcessMs);
          peer->Run();  // warms the heap, as for our kernels
          for (auto _ : st) {
            const double ref = memcpy.Run();
            const double t0 = NowProcessMs();
            if (!peer->Run()) st.SkipWithError("libvips failed");
            const double ms = NowProcessMs() - t0;
            st.SetIterationTime(ms / 1000);
            Results()[key].ms.push_back(ms);
            Results()[key].ratio.push_back(ms / ref);
          }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(quick ? 0.02 : 0.25);
  }
}

double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double MedianMs(const std::string& key) {
  return MedianOf(Results()[key].ms);
}
double MedianRatio(const std::string& key) {
  return MedianOf(Results()[key].ratio);
}

void PrintRatios() {
  std::printf(
      "\nKernel time / time of a memcpy of the same picture bytes (the 24-bit picture, or the\n"
      "32-bit one for kernels that read or write 32 bits), each call paired with a memcpy\n"
      "run just before it; processor time of this thread (the machine may be shared), medians\n"
      "over the calls. Warm: result blocks come from memory the heap has touched before, so\n"
      "no first-touch page faults are included. Cold (4K): fresh pages for every result,\n"
      "page faults included. Reuse (4K, cold): the same, but the kernel writes into a\n"
      "destination kept from the command before (DibDestination.h), as the command path does.\n"
      "libvips: the same work done by libvips at 4K, warm, one thread\n"
      "(%s).\n"
      "Linear check: kernel time 4K/1080p (4x the pixels) and 8K/4K (2x).\n\n",
      VipsVersionText().empty() ? "not built in: libvips-dev is missing"
                                : VipsVersionText().c_str());
  std::printf("%-24s %7s %7s %7s %8s %8s %8s %8s %7s %6s  %s\n", "kernel", "1080p", "4K", "8K",
              "4K cold", "reuse", "libvips", "4K cpu ms", "4K/1080", "8K/4K", "target at 4K");
  for (const Kernel& k : Kernels()) {
    double ms[3];
    for (int i = 0; i < 3; ++i) ms[i] = MedianMs(Key(k.name, kSizes[i]));
    const double ratio4k = MedianRatio(Key(k.name, kSizes[1]));
    char target[32] = "-";
    if (ratio4k == 0 && ms[0] == 0 && ms[2] == 0) continue;  // filtered out
    if (k.target > 0) {
      std::snprintf(target, sizeof target, "<= %.1f %s", k.target,
                    ratio4k <= k.target ? "ok" : "MISSED");
    }
    const double vips = MedianRatio(Key("libvips " + k.name, kSizes[1]));
    char peer[16] = "-";
    if (vips > 0) std::snprintf(peer, sizeof peer, "%.2f", vips);
    std::printf("%-24s %7.2f %7.2f %7.2f %8.2f %8.2f %8s %8.2f %7.2f %6.2f  %s\n", k.name.c_str(),
                MedianRatio(Key(k.name, kSizes[0])), ratio4k, MedianRatio(Key(k.name, kSizes[2])),
                MedianRatio(Key(k.name, kSizes[1], true)),
                MedianRatio(Key(k.name, kSizes[1], true) + " reuse"), peer, ms[1],
                ms[0] > 0 ? ms[1] / ms[0] : 0, ms[1] > 0 ? ms[2] / ms[1] : 0, target);
  }
  std::printf("\n");
  for (const PictureSize& s : kSizes) {
    std::printf(
        "%-6s memcpy 24-bit %.2f ms, 32-bit %.2f ms; first touch of a fresh 24-bit buffer %.2f x "
        "memcpy\n",
        s.name, MedianMs(Key("memcpy 24", s)), MedianMs(Key("memcpy 32", s)),
        MedianRatio(Key("fresh buffer 24", s)));
  }
}

// Peak bytes of each command's path, relative to the picture as read from a true-colour
// screen (32 bits a pixel): the blocks alive together at the worst moment, plus the kernels'
// own tables, measured on the 4K pictures.
// The copy and save path after the grab, measured on the heap: the lines of the scope read
// from the picture (GDI's read is stood in for by a memcpy into a fresh block, as GetDIBits
// fills one), then, unless the lines already are the crop, the crop written straight into the
// block that goes to the clipboard or the file. Prints the copies of the pixels and the peak
// of the blocks alive together, as a multiple of the picture.
void PrintTransferMemory(const PackedDib& picture24) {
  DibLayout whole;
  if (!DibLayoutOf(picture24, whole)) return;
  struct Scope {
    const char* name;
    Rect rect;
  };
  const int32_t w = whole.width, h = int32_t(whole.height);
  const Scope scopes[] = {{"whole picture", {0, 0, w, h}},
                          {"control (centre quarter)", {w / 4, h / 4, 3 * w / 4, 3 * h / 4}},
                          {"range of 10 x 4", {100, 100, 110, 104}}};
  std::printf("\nCopy and save at 4K (24 bits): copies of the pixels after the grab, peak of the\n"
              "blocks alive together, as a multiple of the picture (%.1f MB).\n\n",
              double(whole.imageBytes) / 1e6);
  for (const Scope& scope : scopes) {
    const auto used = [] { return double(mallinfo2().uordblks); };
    const double before = used();
    double peak = 0;
    int copies = 0;
    {
      // The lines the scope covers, read from the picture.
      DibHeader header = ReadDibHeader(picture24.data());
      header.height = scope.rect.bottom - scope.rect.top;
      PackedDib lines;
      DibLayout linesLayout;
      if (!DibAllocate(header, nullptr, lines, linesLayout, false)) return;
      std::memcpy(lines.data() + linesLayout.pixelOffset,
                  picture24.data() + whole.pixelOffset +
                      whole.MemoryRowOf(uint32_t(scope.rect.bottom) - 1) * whole.rowBytes,
                  linesLayout.imageBytes);
      ++copies;
      peak = std::max(peak, used() - before);
      const Rect inLines{scope.rect.left, 0, scope.rect.right, header.height};
      if (scope.rect.left > 0 || scope.rect.right < w) {
        DibLayout cropLayout;
        if (!DibCropLayout(lines, inLines, cropLayout)) return;
        PackedDib block;
        if (!block.Allocate(cropLayout.totalBytes, false) ||
            !DibCropInto(lines, inLines, block.data(), block.size())) {
          return;
        }
        ++copies;
        peak = std::max(peak, used() - before);
      }
    }
    std::printf("%-28s %d cop%s, peak %5.2f x\n", scope.name, copies, copies == 1 ? "y" : "ies",
                peak / double(whole.totalBytes));
  }
}

void PrintMemory() {
  const PictureSize& size = kSizes[1];
  const PictureSet& set = PicturesOf(size);
  const double picture = double(size.width) * size.height * 4;
  const double p24 = double(ImageBytes(set.screen24));
  const auto matcherBytes = [](const PackedDib& in, int bits, std::span<const uint8_t> fixed) {
    std::vector<uint8_t> table(fixed.begin(), fixed.end());
    if (table.empty()) DibPopularityPalette(in, table, 1 << bits, nullptr);
    PaletteMatcher matcher(table.data(), 1 << bits);
    DibLayout l;
    if (!DibLayoutOf(in, l)) return 0.0;
    for (uint32_t y = 0; y < l.height; ++y) {
      const uint8_t* row = in.data() + l.pixelOffset + y * l.rowBytes;
      for (int32_t x = 0; x < l.width; ++x)
        matcher.IndexOf(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return double(matcher.ScratchBytes());
  };
  const double buckets = 32768.0 * 8;  // counts and order of the popularity sort
  std::printf(
      "\nPeak memory of each command's path at 4K, as a multiple of the picture read from a\n"
      "32-bit screen (%.1f MB): source block + 24-bit block + result + DIB section made from\n"
      "it + kernel tables. The view's own bitmaps are not counted.\n\n",
      picture / 1e6);
  struct Row {
    const char* command;
    double resultBytesPerPixel;
    double scratch;
    bool through24;
  };
  const double pixels = double(size.width) * size.height;
  const Row rows[] = {
      {"to 1 bit (mono)", 1.0 / 8, 0, true},
      {"to 4 bits fixed, screen", 0.5, matcherBytes(set.screen24, 4, Standard16Palette()), true},
      {"to 4 bits popular, screen", 0.5, buckets + matcherBytes(set.screen24, 4, {}), true},
      {"to 8 bits popular, screen", 1, buckets + matcherBytes(set.screen24, 8, {}), true},
      {"to 8 bits popular, photo", 1, buckets + matcherBytes(set.photo24, 8, {}), true},
      {"to 16 bits", 2, 0, true},
      {"to 24 bits", 3, 0, true},
      {"greyscale/negative", 4, 0, false},
      {"mirror/flip/rotate", 4, 0, false},
  };
  for (const Row& r : rows) {
    const double result = r.resultBytesPerPixel * pixels;
    const double total = picture + (r.through24 ? p24 : 0) + 2 * result + r.scratch;
    std::printf("%-28s %5.2f x  (tables %.1f MB)\n", r.command, total / picture, r.scratch / 1e6);
  }
  PrintTransferMemory(set.screen24);
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed picture blocks in the heap so repeated calls reuse warm pages (see the top):
  // no block is mapped on its own (glibc caps the mmap threshold at 32 MiB, below an 8K
  // picture), and the heap is not trimmed.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  bool quick = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RegisterAll(quick);
  RegisterReuse(quick);
  RegisterPeers(quick);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  PrintMemory();
  benchmark::Shutdown();
  return 0;
}
