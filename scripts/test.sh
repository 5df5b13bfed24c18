#!/usr/bin/env bash
# Builds ZEPHIC and runs every test suite: the portable suite natively and under the address
# and undefined-behaviour sanitizers, the checks of the sources (bitmaps, handle owners, folder
# dependencies, formatting, the Windows workflow), the fuzz targets for a bounded time, the
# Win32 suite under Wine on private Xvfb displays of depth 24, 16 and 8, its two-monitor tests
# on a display of two monitors, and the downloads (zip and installer) under Wine. Builds treat
# warnings as errors. Ends with one line "N passed, M failed" summing all suites; exits
# non-zero on any failure.
#
#   bash scripts/test.sh                          (as root it installs missing Debian packages first)
#   bash scripts/test.sh --only SUITE [PATTERN]   one suite, for a quick loop; PATTERN picks tests
#                                                 GoogleTest-style ('CommandLine.*', 'A*:B.C')
#   bash scripts/test.sh --list                   the suites
#
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository),
#              ZEPHIC_FUZZ_SECONDS (per fuzz target, default 30; 0 skips fuzzing).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
FUZZ_SECONDS=${ZEPHIC_FUZZ_SECONDS:-30}
JOBS=$(nproc 2>/dev/null || echo 2)
SUITES=(native sanitizers checks fuzz wine24 wine16 wine8 twomonitors packages)
ONLY=""
PATTERN=""
case "${1:-}" in
  --list) printf '%s\n' "${SUITES[@]}"; exit 0 ;;
  --only)
    ONLY=${2:-}
    PATTERN=${3:-}
    if [ -z "$ONLY" ] || ! printf '%s\n' "${SUITES[@]}" | grep -qxF "$ONLY" || [ $# -gt 3 ]; then
      echo "usage: $0 [--only SUITE [PATTERN] | --list]; suites: ${SUITES[*]}" >&2
      exit 2
    fi ;;
  "") ;;
  *) echo "usage: $0 [--only SUITE [PATTERN] | --list]" >&2; exit 2 ;;
esac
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

# Whether a suite runs: every suite, or the one asked for.
wanted() { [ -z "$ONLY" ] || [ "$ONLY" = "$1" ]; }

# A GoogleTest-style pattern (globs joined by ':') as a ctest regular expression.
ctest_regex() {  # pattern
  local glob out="" part
  local IFS=':'
  for glob in $1; do
    part=$(printf '%s' "$glob" | sed -e 's/[].[^$\\+(){}|]/\\&/g' -e 's/\*/.*/g' -e 's/?/./g')
    out="${out:+$out|}$part"
  done
  printf '^(%s)$' "$out"
}

# The ctest selection of a suite: the pattern when one was given, else the suite's own.
select_tests() {  # default-args...
  if [ -n "$PATTERN" ]; then echo "-R"; ctest_regex "$PATTERN"; echo
  elif [ $# -gt 0 ]; then printf '%s\n' "$@"; fi
}

build() {  # name build-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "== building $name"
  if ! cmake -S "$ROOT" -B "$dir" -DZEPHIC_WERROR=ON "$@" >"$dir.configure.log" 2>&1; then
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

# The system's interpreter, which has the Debian packages (python3-yaml).
SYS_PY=$(command -v /usr/bin/python3 || command -v python3)

# Runs a python script and records it as one test.
check() {  # name log script args...
  local name=$1 log=$2
  shift 2
  if "$SYS_PY" "$@" >"$log" 2>&1; then record "$name" 1 0
  else
    tail -20 "$log"
    record "$name" 0 1
  fi
}

# 1. Portable suite, natively and under the sanitizers.
if wanted native; then
  mapfile -t selection < <(select_tests)
  build native "$BUILD/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    && run_ctest native "$BUILD/native" "${selection[@]}"
fi
if wanted sanitizers; then
  mapfile -t selection < <(select_tests)
  build sanitizers "$BUILD/native-san" -DCMAKE_BUILD_TYPE=Debug -DZEPHIC_SANITIZE=ON \
    && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       run_ctest sanitizers "$BUILD/native-san" "${selection[@]}"
fi

if wanted checks; then
  # 2. The committed bitmaps must match their readable sources.
  if python3 "$ROOT/tools/gen_art.py" --check; then record "bitmaps match sources" 1 0
  else record "bitmaps match sources" 0 1; fi
  check "bitmap generator" "$BUILD/gen_art_test.log" "$ROOT/tools/gen_art_test.py"

  # 3. Every GDI/USER object the program makes goes into a counted owner, and the folders of
  #    src/ depend on each other in one direction only.
  if python3 "$ROOT/tools/check_handle_owners.py"; then record "handles go into owners" 1 0
  else record "handles go into owners" 0 1; fi
  if python3 "$ROOT/tools/check_dependencies.py"; then record "folder dependencies" 1 0
  else record "folder dependencies" 0 1; fi

  # 4. The C++ lines changed since the merge-base with main (on main: since the commit before)
  #    are formatted; a clone without that commit has nothing to compare and says so.
  check "format check" "$BUILD/format_test.log" "$ROOT/tools/check_format_test.py"
  python3 "$ROOT/tools/check_format.py"
  case $? in
    0) record "changed lines formatted" 1 0 ;;
    2) ;;
    *) record "changed lines formatted" 0 1 ;;
  esac

  # 5. The Windows workflow, which runs only on a CI service's Windows runners: its syntax
  #    (python3-yaml) and that it runs the README's commands.
  check "workflow check" "$BUILD/workflow_test.log" "$ROOT/tools/check_workflow_test.py"
  if "$SYS_PY" "$ROOT/tools/check_workflow.py"; then record "Windows workflow" 1 0
  else record "Windows workflow" 0 1; fi
fi

# 6. Fuzz targets, each for a bounded time over a copy of its seeds.
if wanted fuzz && [ -x "$ROOT/fuzz/run.sh" ] && [ "$FUZZ_SECONDS" != 0 ]; then
  echo "== fuzzing (${FUZZ_SECONDS}s per target)"
  fuzzlog="$BUILD/fuzz.log"
  ZEPHIC_WERROR=ON "$ROOT/fuzz/run.sh" "$BUILD/fuzz" "$FUZZ_SECONDS" >"$fuzzlog" 2>&1
  fuzz_rc=$?
  grep -E '^fuzz_[a-z0-9_]+: ' "$fuzzlog" || true
  ok=$(grep -cE '^fuzz_[a-z0-9_]+: ok' "$fuzzlog")
  bad=$(grep -cE '^fuzz_[a-z0-9_]+: FAILED' "$fuzzlog")
  if [ "$fuzz_rc" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; tail -30 "$fuzzlog"; fi
  record fuzzing "$ok" "$bad"
fi

# 7. The Win32 suite under Wine: everything at depth 24, then the grab and picture tests again
#    on 16-bit and palette (8-bit) displays. Each depth needs its own X server and wineserver.
#    A whole run makes a fresh prefix and removes it; a quick run (--only) keeps its own.
wine_prefix() {
  if [ -z "$ONLY" ]; then
    echo "== creating a Wine prefix"
    zephic_make_prefix "$BUILD/wineprefix"
  elif [ -f "$BUILD/wineprefix-quick/system.reg" ]; then
    export WINEPREFIX=$BUILD/wineprefix-quick WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
  else
    echo "== creating a Wine prefix (kept for the next quick run)"
    zephic_make_prefix "$BUILD/wineprefix-quick"
    ZEPHIC_OWN_PREFIX=""
  fi
}
wine_depths=()
for depth in 24 16 8; do wanted "wine$depth" && wine_depths+=("$depth"); done
if { [ ${#wine_depths[@]} -gt 0 ] || wanted twomonitors; } \
   && build windows "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release; then
  trap 'zephic_stop_wineserver; zephic_stop_two_monitors; zephic_remove_prefix' EXIT
  prefix_made=""
  for depth in "${wine_depths[@]}"; do
    zephic_start_xvfb "$depth" || { record "wine depth $depth" 0 1; continue; }
    [ -n "$prefix_made" ] || { wine_prefix; prefix_made=1; }
    zephic_start_wineserver
    echo "== Win32 suite at depth $depth on $DISPLAY"
    if [ "$depth" = 24 ]; then
      mapfile -t selection < <(select_tests -E '^TwoMonitors\.')
    else
      mapfile -t selection < <(select_tests -R '^(GrabWindow|DibGdiBridge)\.')
    fi
    if [ "$depth" = 24 ]; then
      run_ctest "wine depth 24" "$BUILD/mingw" "${selection[@]}"
    else
      ZEPHIC_SCREEN_DEPTH=$depth run_ctest "wine depth $depth" "$BUILD/mingw" "${selection[@]}"
    fi
    zephic_stop_wineserver
    zephic_stop_xvfb
  done
  # The grab, list and placement tests once more on two monitors side by side, the primary one
  # on the right, so the other lies at negative coordinates.
  if wanted twomonitors; then
    if zephic_start_two_monitors; then
      [ -n "$prefix_made" ] || { wine_prefix; prefix_made=1; }
      zephic_monitors_from_xinerama
      zephic_start_wineserver
      echo "== Win32 two-monitor tests on $DISPLAY"
      mapfile -t selection < <(select_tests -R '^TwoMonitors\.')
      run_ctest "wine two monitors" "$BUILD/mingw" "${selection[@]}"
      # They skip when Wine reports one monitor: here that means the display was not set up.
      if grep -q '(Skipped)' "$BUILD/mingw/ctest-wine two monitors.log"; then
        echo "Wine reported one monitor on the two-monitor display"
        record "two monitors reported" 0 1
      fi
      # A kept prefix goes back to one monitor per X screen for the other suites.
      wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1
      wine reg delete 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /f >/dev/null 2>&1
      zephic_stop_wineserver
      zephic_stop_two_monitors
    else
      record "wine two monitors" 0 1
    fi
  fi
  zephic_remove_prefix
  trap - EXIT
fi

# 8. The downloads of the current commit: built twice in two folders, byte for byte the same,
#    then installed, opened, updated and uninstalled under Wine in a fresh prefix of their own.
if wanted packages; then
  echo "== packages"
  DIST=$BUILD/dist-test
  rm -rf "$DIST" "$BUILD/dist-again"
  if ZEPHIC_DIST_DIR=$DIST bash "$ROOT/scripts/package.sh" >"$BUILD/package.log" 2>&1 \
     && ZEPHIC_BUILD_DIR=$BUILD/package-again ZEPHIC_DIST_DIR=$BUILD/dist-again \
        bash "$ROOT/scripts/package.sh" >"$BUILD/package-again.log" 2>&1; then
    tail -2 "$BUILD/package.log"
    same=1
    for f in "$DIST"/*; do cmp -s "$f" "$BUILD/dist-again/$(basename "$f")" || same=0; done
    if [ "$same" = 1 ]; then record "packages reproducible" 1 0
    else echo "the packages differ between two builds"; record "packages reproducible" 0 1; fi
    version=$(sed -n 's/^#define ZEPHIC_VERSION_TEXT "\(.*\)"$/\1/p' \
                "$BUILD/package/mingw/generated/zephic_version.h")
    if cmake --build "$BUILD/package/mingw" --target zephic_sample_window -j"$JOBS" \
         >"$BUILD/package-sample.log" 2>&1 && zephic_start_xvfb 24; then
      log="$BUILD/package-test.log"
      bash "$ROOT/installer/package_test.sh" "$DIST" "$version" \
        "$BUILD/package/mingw/src/cli/zephic_sample_window.exe" >"$log" 2>&1
      rc=$?
      zephic_stop_xvfb
      grep '^FAILED' "$log"
      ok=$(grep -c '^ok: ' "$log")
      bad=$(grep -c '^FAILED' "$log")
      if [ "$rc" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; tail -30 "$log"; fi
      echo "packages under Wine: $ok passed, $bad failed"
      record "packages under Wine" "$ok" "$bad"
    else
      tail -20 "$BUILD/package-sample.log"
      record "packages under Wine" 0 1
    fi
  else
    tail -20 "$BUILD/package.log" "$BUILD/package-again.log" 2>/dev/null
    record "packages built" 0 1
  fi
fi

echo
printf '%s\n' "${SUMMARY[@]}"
echo "$TOTAL_PASSED passed, $TOTAL_FAILED failed"
[ "$TOTAL_FAILED" -eq 0 ]
