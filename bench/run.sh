#!/bin/sh
# Builds the kernel benchmarks as the program ships (Release, -O2, no -march=native) in the
# build directory given as the first argument (default: build-bench under the repository),
# runs them and prints the ratio table. Further arguments go to the benchmark program, e.g.
#   bench/run.sh out/bench --benchmark_filter='rotate'   or   bench/run.sh "" --quick
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
[ -n "$build" ] || build="$repo/build-bench"
[ $# -gt 0 ] && shift
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DZEPHIC_BENCH=ON -DZEPHIC_TESTS=OFF >/dev/null
cmake --build "$build" --target zephic_bench -j2
"$build/bench/zephic_bench" --benchmark_counters_tabular=false "$@"
