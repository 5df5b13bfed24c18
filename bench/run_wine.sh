#!/bin/bash
# Builds the end-to-end benchmark for Windows (Release, as the program ships) in the build
# directory given as the first argument (default: build-bench-wine under the repository) and runs
# it under Wine on a private 3840 x 2160 virtual display with a throw-away Wine prefix, so the
# desktop capture is a 4K picture. Prints the table of each step beside its floor. Further
# arguments go to the benchmark program, e.g.
#   bench/run_wine.sh "" --quick      or      bench/run_wine.sh out/e2e --no-big
# Run as root, it first installs the Debian packages it needs, as the test command does.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
[ -n "$build" ] || build="$repo/build-bench-wine"
[ $# -gt 0 ] && shift
# Wine takes only an absolute prefix path.
mkdir -p "$build" && build=$(cd "$build" && pwd)
source "$repo/scripts/lib/deps.sh"
source "$repo/scripts/lib/wine.sh"
zephic_ensure_packages || exit 1

cmake -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZEPHIC_BENCH=ON -DZEPHIC_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" --target zephic_e2e_bench -j2 || exit 1

cleanup() {
  zephic_stop_wineserver
  zephic_remove_prefix
  zephic_stop_xvfb
}
trap cleanup EXIT
zephic_start_xvfb 24 3840x2160 || exit 1
zephic_make_prefix "$build/prefix"
zephic_start_wineserver
wine "$build/bench/zephic_e2e_bench.exe" "$@"
