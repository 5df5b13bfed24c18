// The change report's comparison of two 4K pictures beside a memcmp of their pixel arrays (the
// floor of any exact comparison): an unchanged pair, and pairs with 1 % of the pixels changed,
// once in a few blocks as a changed control gives them and once scattered over the whole
// picture, the worst case for the grouping. Then an unchanged shot as the report sees it (two
// identical PNG files) beside a memcmp of the files' bytes. Times are the thread's CPU time,
// medians of the runs. Goal: at most 2x memcmp for the changed pairs, 1x for the unchanged.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "image/PngEncode.h"
#include "report/ChangeReport.h"
#include "report/ComparedPicture.h"
#include "report/PictureDiff.h"

namespace {

constexpr int32_t kWidth = 3840;
constexpr int32_t kHeight = 2160;

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Pair {
  ComparedPicture before, after;
};

// 1 % of the pixels changed in 24 blocks of 144 x 24 (a button's label each).
void ChangeInBlocks(ComparedPicture& p) {
  std::mt19937 rng(11);
  for (int i = 0; i < 24; ++i) {
    const int32_t left = int32_t(rng() % uint32_t(kWidth - 144));
    const int32_t top = int32_t(rng() % uint32_t(kHeight - 24));
    for (int32_t y = top; y < top + 24; ++y) {
      for (int32_t x = left; x < left + 144; ++x)
        p.pixels[size_t(y) * kWidth + size_t(x)] ^= 0x404040;
    }
  }
}

// 1 % of the pixels changed, each at random.
void ChangeScattered(ComparedPicture& p) {
  std::mt19937 rng(12);
  for (uint32_t& pixel : p.pixels) {
    if (rng() % 100 == 0) pixel ^= 0x404040;
  }
}

std::map<std::string, Pair>& Pairs() {
  static std::map<std::string, Pair> pairs;
  if (pairs.empty()) {
    ComparedPicture screen;
    if (!ComparedPictureFromDib(MakeScreenshotPicture(kWidth, kHeight), screen)) std::abort();
    for (const char* name : {"unchanged", "1 % in blocks", "1 % scattered"}) {
      Pair& pair = pairs[name];
      pair.before = screen;
      pair.after = screen;
    }
    ChangeInBlocks(pairs["1 % in blocks"].after);
    ChangeScattered(pairs["1 % scattered"].after);
  }
  return pairs;
}

struct Result {
  std::vector<double> ms, reference;
};
std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> results;
  return results;
}

void RegisterAll() {
  for (const char* name : {"unchanged", "1 % in blocks", "1 % scattered"}) {
    const std::string key = std::string("compare 4K, ") + name;
    benchmark::RegisterBenchmark(
        key.c_str(),
        [name, key](benchmark::State& st) {
          const Pair& pair = Pairs().at(name);
          const size_t bytes = pair.before.pixels.size() * sizeof(uint32_t);
          for (auto _ : st) {
            const double r0 = NowMs();
            const int same = std::memcmp(pair.before.pixels.data(),
                                         Pairs().at("unchanged").after.pixels.data(), bytes);
            benchmark::DoNotOptimize(same);
            const double reference = NowMs() - r0;
            const double t0 = NowMs();
            const PictureDiff diff = ComparePictures(pair.before, pair.after, nullptr);
            benchmark::DoNotOptimize(diff.changedPixels);
            const double ms = NowMs() - t0;
            st.SetIterationTime(ms / 1000);
            Results()[key].ms.push_back(ms);
            Results()[key].reference.push_back(reference);
            st.counters["changed"] = double(diff.changedPixels);
            st.counters["boxes"] = double(diff.areas.size());
          }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
  }
  const std::string key = "unchanged shot, two PNG files";
  benchmark::RegisterBenchmark(
      key.c_str(),
      [key](benchmark::State& st) {
        std::vector<uint8_t> png;
        if (!DibEncodePng(MakeScreenshotPicture(kWidth, kHeight), png)) st.SkipWithError("no PNG");
        const std::vector<uint8_t> again = png;
        for (auto _ : st) {
          const double r0 = NowMs();
          const int same = std::memcmp(png.data(), again.data(), png.size());
          benchmark::DoNotOptimize(same);
          const double reference = NowMs() - r0;
          const double t0 = NowMs();
          ShotReport shot;
          CompareShot({png, PictureFileType::kPng, std::nullopt},
                      {again, PictureFileType::kPng, std::nullopt}, {}, shot);
          benchmark::DoNotOptimize(shot.status);
          const double ms = NowMs() - t0;
          st.SetIterationTime(ms / 1000);
          Results()[key].ms.push_back(ms);
          Results()[key].reference.push_back(reference);
        }
      })
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(15);
}

void PrintTable() {
  std::printf("\nChange report, %d x %d: each comparison beside a memcmp of the same bytes\n",
              kWidth, kHeight);
  std::printf("%-36s %10s %12s %10s %8s\n", "comparison", "ms", "memcmp ms", "x memcmp", "goal");
  const struct {
    const char* key;
    double goal;
  } rows[] = {{"compare 4K, unchanged", 1.0},
              {"compare 4K, 1 % in blocks", 2.0},
              {"compare 4K, 1 % scattered", 2.0},
              {"unchanged shot, two PNG files", 1.0}};
  for (const auto& row : rows) {
    const auto found = Results().find(row.key);
    if (found == Results().end()) continue;  // left out by --benchmark_filter
    const double ms = Median(found->second.ms);
    const double reference = Median(found->second.reference);
    std::printf("%-36s %10.2f %12.2f %10.2f %7.1fx\n", row.key, ms, reference,
                ms / std::max(reference, 1e-6), row.goal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  return 0;
}
