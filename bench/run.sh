#!/bin/sh
# Builds the kernel benchmarks as the program ships (Release, -O2, no -march=native) in the
# build directory given as the first argument (default: build-bench under the repository),
# runs them and prints the ratio table, then the PNG size and time table (beside optipng -o2,
# installed first when run as root), then 50 marks on a 4K picture beside its PNG encoding, then
# the end-to-end table under Wine (bench/run_wine.sh, in
# the build directory's name with "-wine"). Further arguments go to the kernel benchmark
# program, e.g.
#   bench/run.sh out/bench --benchmark_filter='rotate'   or   bench/run.sh "" --quick
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
[ -n "$build" ] || build="$repo/build-bench"
[ $# -gt 0 ] && shift
# The libvips column needs libvips-dev; run as root, the script installs it as the test command
# installs its packages. Without it the benchmark still builds, without that column.
if ! dpkg -s libvips-dev >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq >/dev/null && apt-get install -y -qq libvips-dev >/dev/null ||
      echo "could not install libvips-dev: no libvips column" >&2
  else
    echo "libvips-dev is missing (sudo apt-get install -y libvips-dev): no libvips column" >&2
  fi
fi
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DZEPHIC_BENCH=ON -DZEPHIC_TESTS=OFF >/dev/null
if ! command -v optipng >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq optipng >/dev/null || true
fi
cmake --build "$build" --target zephic_bench zephic_png_bench zephic_marks_bench zephic_report_bench -j2
"$build/bench/zephic_bench" --benchmark_counters_tabular=false "$@"
"$build/bench/zephic_png_bench"
"$build/bench/zephic_marks_bench"
"$build/bench/zephic_report_bench"
# Then what the user waits for: the program's own steps end to end under Wine, each beside its
# floor (bench/run_wine.sh alone runs only this part).
bash "$repo/bench/run_wine.sh" "$build-wine"
