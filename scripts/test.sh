#!/usr/bin/env bash
# Builds ZEPHIC and runs every test suite: the portable suite natively and under the address
# and undefined-behaviour sanitizers, the fuzz targets for a bounded time, and the Win32 suite
# under Wine on private Xvfb displays of depth 24, 16 and 8, its two-monitor tests on a display
# of two monitors. Ends with one line "N passed, M failed" summing all suites; exits non-zero on
# any failure.
#
#   bash scripts/test.sh            (as root it installs missing Debian packages first)
#
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository),
#              ZEPHIC_FUZZ_SECONDS (per fuzz target, default 30; 0 skips fuzzing).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
FUZZ_SECONDS=${ZEPHIC_FUZZ_SECONDS:-30}
JOBS=$(nproc 2>/dev/null || echo 2)
source "$ROOT/scripts/lib/deps.sh"
source "$ROOT/scripts/lib/wine.sh"

zephic_ensure_packages || exit 1

TOTAL_PASSED=0
TOTAL_FAILED=0
SUMMARY=()

# Adds a suite's counts to the totals.
record() {  # name passed failed
  TOTAL_PASSED=$((TOTAL_PASSED + $2))
  TOTAL_FAILED=$((TOTAL_FAILED + $3))
  SUMMARY+=("$(printf '%-28s %5d passed, %d failed' "$1" "$2" "$3")")
}

# Runs ctest with the given arguments and records its counts; a run that reports nothing
# counts as one failure.
run_ctest() {  # name build-dir ctest-args...
  local name=$1 dir=$2
  shift 2
  local log="$dir/ctest-$name.log"
  (cd "$dir" && ctest --output-on-failure --timeout 300 "$@") >"$log" 2>&1
  local line total failed
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    tail -40 "$log"
    record "$name" 0 1
    return
  fi
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  [ "$failed" -gt 0 ] && grep -E '^\s+[0-9]+ - |Failed|\*\*\*' "$log" | tail -40
  echo "$name: $line"
  record "$name" $((total - failed)) "$failed"
}

build() {  # name build-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "== building $name"
  if ! cmake -S "$ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1; then
    tail -30 "$dir.configure.log"
    record "$name (configure)" 0 1
    return 1
  fi
  if ! cmake --build "$dir" -j"$JOBS" >"$dir.build.log" 2>&1; then
    grep -E 'error|Error' "$dir.build.log" | head -30
    record "$name (build)" 0 1
    return 1
  fi
}

mkdir -p "$BUILD"

# 1. Portable suite, natively and under the sanitizers.
build native "$BUILD/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo && run_ctest native "$BUILD/native"
build sanitizers "$BUILD/native-san" -DCMAKE_BUILD_TYPE=Debug -DZEPHIC_SANITIZE=ON \
  && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     run_ctest sanitizers "$BUILD/native-san"

# 2. The committed bitmaps must match their readable sources.
if python3 "$ROOT/tools/gen_art.py" --check; then record "bitmaps match sources" 1 0
else record "bitmaps match sources" 0 1; fi
if python3 "$ROOT/tools/gen_art_test.py" >"$BUILD/gen_art_test.log" 2>&1; then
  record "bitmap generator" 1 0
else
  tail -20 "$BUILD/gen_art_test.log"
  record "bitmap generator" 0 1
fi

# 3. Every GDI/USER object the program makes goes into a counted owner, and the folders of
#    src/ depend on each other in one direction only.
if python3 "$ROOT/tools/check_handle_owners.py"; then record "handles go into owners" 1 0
else record "handles go into owners" 0 1; fi
if python3 "$ROOT/tools/check_dependencies.py"; then record "folder dependencies" 1 0
else record "folder dependencies" 0 1; fi

# 4. Fuzz targets, each for a bounded time over a copy of its seeds.
if [ -x "$ROOT/fuzz/run.sh" ] && [ "$FUZZ_SECONDS" != 0 ]; then
  echo "== fuzzing (${FUZZ_SECONDS}s per target)"
  fuzzlog="$BUILD/fuzz.log"
  "$ROOT/fuzz/run.sh" "$BUILD/fuzz" "$FUZZ_SECONDS" >"$fuzzlog" 2>&1
  fuzz_rc=$?
  grep -E '^fuzz_[a-z0-9_]+: ' "$fuzzlog" || true
  ok=$(grep -cE '^fuzz_[a-z0-9_]+: ok' "$fuzzlog")
  bad=$(grep -cE '^fuzz_[a-z0-9_]+: FAILED' "$fuzzlog")
  if [ "$fuzz_rc" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; tail -30 "$fuzzlog"; fi
  record fuzzing "$ok" "$bad"
fi

# 5. The Win32 suite under Wine: everything at depth 24, then the grab and picture tests again
#    on 16-bit and palette (8-bit) displays. Each depth needs its own X server and wineserver.
if build windows "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
     -DCMAKE_BUILD_TYPE=Release; then
  prefix="$BUILD/wineprefix"
  trap 'zephic_stop_wineserver; zephic_stop_two_monitors; zephic_remove_prefix' EXIT
  for depth in 24 16 8; do
    zephic_start_xvfb "$depth" || { record "wine depth $depth" 0 1; continue; }
    if [ "$depth" = 24 ]; then
      echo "== creating a Wine prefix"
      zephic_make_prefix "$prefix"
    fi
    zephic_start_wineserver
    echo "== Win32 suite at depth $depth on $DISPLAY"
    if [ "$depth" = 24 ]; then
      run_ctest "wine depth 24" "$BUILD/mingw" -E '^TwoMonitors\.'
    else
      ZEPHIC_SCREEN_DEPTH=$depth run_ctest "wine depth $depth" "$BUILD/mingw" -R '^(GrabWindow|DibGdiBridge)\.'
    fi
    zephic_stop_wineserver
    zephic_stop_xvfb
  done
  # The grab, list and placement tests once more on two monitors side by side, the primary one
  # on the right, so the other lies at negative coordinates.
  if zephic_start_two_monitors; then
    zephic_monitors_from_xinerama
    zephic_start_wineserver
    echo "== Win32 two-monitor tests on $DISPLAY"
    run_ctest "wine two monitors" "$BUILD/mingw" -R '^TwoMonitors\.'
    # They skip when Wine reports one monitor: here that means the display was not set up.
    if grep -q '(Skipped)' "$BUILD/mingw/ctest-wine two monitors.log"; then
      echo "Wine reported one monitor on the two-monitor display"
      record "two monitors reported" 0 1
    fi
    zephic_stop_wineserver
    zephic_stop_two_monitors
  else
    record "wine two monitors" 0 1
  fi
  zephic_remove_prefix
  trap - EXIT
fi

echo
printf '%s\n' "${SUMMARY[@]}"
echo "$TOTAL_PASSED passed, $TOTAL_FAILED failed"
[ "$TOTAL_FAILED" -eq 0 ]
