#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time over a copy of its
# seeds (the fuzzer adds what it finds to the copy, never to the repository's seeds).
#
#   fuzz/run.sh <build-dir> [seconds-per-target]     (default 30 seconds)
#
# ZEPHIC_WERROR=ON (the test command sets it) builds with warnings as errors.
#
# Prints one line per target. Exits non-zero when a target cannot be built or stops with a
# crash; the crashing input is then kept under <build-dir>/fuzz-run/<target>/artifacts/.
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build-dir> [seconds-per-target]" >&2
  exit 2
fi
build=$1
seconds=${2:-30}
case $seconds in
  '' | *[!0-9]*) echo "seconds must be a whole number: $seconds" >&2; exit 2 ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$build"
build=$(cd "$build" && pwd)

targets=()
for folder in "$here"/seeds/*/; do
  targets+=("$(basename "$folder")")
done

if ! cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHIC_FUZZ=ON -DZEPHIC_TESTS=OFF \
     -DZEPHIC_WERROR="${ZEPHIC_WERROR:-OFF}" \
     >"$build/fuzz-configure.log" 2>&1; then
  cat "$build/fuzz-configure.log" >&2
  echo "configuring failed" >&2
  exit 1
fi
if ! cmake --build "$build" -j2 --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1; then
  tail -n 40 "$build/fuzz-build.log" >&2
  echo "building failed" >&2
  exit 1
fi

failed=0
for target in "${targets[@]}"; do
  work="$build/fuzz-run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$here/seeds/$target/"* "$work/corpus/"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
    >"$work/log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  if [ $status -eq 0 ]; then
    echo "$target: ok, ${runs:-?} inputs in ${seconds} s"
  else
    echo "$target: FAILED (exit $status), log $work/log, inputs in $work/artifacts/"
    failed=1
  fi
done
exit $failed
