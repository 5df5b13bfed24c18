// Marks beside the encoding of the picture they are drawn on: 50 marks (numbers, frames,
// redactions and one spotlight over five controls) on a 3840 x 2160 screenshot, against the
// PNG encoding of the same picture with the program's settings. Goal: the marks cost at most
// a tenth of the encoding. Times are the thread's CPU time, medians of the runs; each run draws
// on a fresh copy of the picture, which is not timed.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchPictures.h"
#include "image/PngEncode.h"
#include "marks/MarkDrawing.h"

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

const PackedDib& Screenshot() {
  static const PackedDib picture = MakeScreenshotPicture(kWidth, kHeight);
  return picture;
}

// Controls of a dialog-like grid over the picture, as a manual marks them.
std::vector<Mark> FiftyMarks() {
  std::vector<Mark> marks;
  auto control = [](int i) {
    const int32_t x = 120 + (i % 10) * 360, y = 140 + (i / 10) * 380;
    return Rect{x, y, x + 240, y + 60};
  };
  auto mark = [&](MarkKind kind, std::vector<int> controls) {
    Mark m = DefaultMark(kind);
    for (int i : controls) m.targets.push_back(MarkTarget{control(i), i});
    marks.push_back(m);
  };
  for (int i = 0; i < 25; ++i) mark(MarkKind::kNumber, {i});
  for (int i = 0; i < 15; ++i) mark(MarkKind::kFrame, {25 + i % 25});
  for (int i = 0; i < 9; ++i) {
    mark(MarkKind::kRedact, {40 + i % 10});
    if (i % 2) marks.back().style = RedactStyle::kFill;
  }
  mark(MarkKind::kSpotlight, {0, 3, 11, 27, 44});
  return marks;
}

std::vector<double> gEncode, gMarks;

void Encode(benchmark::State& st) {
  std::vector<uint8_t> png;
  for (auto _ : st) {
    const double t0 = NowMs();
    if (!DibEncodePng(Screenshot(), png)) st.SkipWithError("encoding failed");
    const double ms = NowMs() - t0;
    st.SetIterationTime(ms / 1000);
    gEncode.push_back(ms);
  }
}

void Marks(benchmark::State& st) {
  const std::vector<Mark> marks = FiftyMarks();
  PackedDib picture;
  for (auto _ : st) {
    if (!picture.Assign(Screenshot().data(), Screenshot().size())) st.SkipWithError("no memory");
    const double t0 = NowMs();
    if (!DrawMarks(picture, marks)) st.SkipWithError("drawing failed");
    benchmark::ClobberMemory();
    const double ms = NowMs() - t0;
    st.SetIterationTime(ms / 1000);
    gMarks.push_back(ms);
  }
}

}  // namespace

BENCHMARK(Encode)
    ->Name("png encode 4K")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(Marks)
    ->Name("50 marks 4K")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double encode = Median(gEncode), marks = Median(gMarks);
  std::printf("\nMarks on a %d x %d screenshot beside its PNG encoding\n", kWidth, kHeight);
  std::printf("%-22s %10s %12s %8s\n", "step", "ms", "x encoding", "goal");
  std::printf("%-22s %10.1f %12s %8s\n", "png encode", encode, "1.000", "");
  if (encode > 0) {
    std::printf("%-22s %10.1f %12.3f %8s\n", "50 marks", marks, marks / encode, "0.100");
  }
  return 0;
}
