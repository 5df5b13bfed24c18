#!/usr/bin/env bash
# Times the command line under Wine on a private virtual display, against a window of 1,000
# controls (zephic_grid_window):
#
#   1. `zephic capture --timings` to PNG with a JSON map: the median of each stage over several
#      runs, each beside the grab of the same run. The control walk and the map are meant to
#      cost less than the grab.
#   2. 100 shots of that window's controls: one `zephic capture --control` process per shot, as
#      a script takes them (goal: under 10 s in all), and the same shots as one run with 100
#      --control/--out groups.
#
#   bash bench/cli_bench.sh        (as root it installs missing Debian packages first)
#
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository; the Windows build goes
# to its mingw folder, as for scripts/run.sh), ZEPHIC_BENCH_RUNS (runs of part 1, default 9).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
RUNS=${ZEPHIC_BENCH_RUNS:-9}
SHOTS=100
source "$ROOT/scripts/lib/deps.sh"
source "$ROOT/scripts/lib/wine.sh"

zephic_ensure_packages || exit 1
mkdir -p "$BUILD"
echo "== building"
cmake -S "$ROOT" -B "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >"$BUILD/cli-bench-configure.log" 2>&1 || {
  tail -20 "$BUILD/cli-bench-configure.log"; exit 1; }
cmake --build "$BUILD/mingw" --target zephic zephic_grid_window -j"$(nproc)" \
  >"$BUILD/cli-bench-build.log" 2>&1 || { grep -E 'error' "$BUILD/cli-bench-build.log" | head -20; exit 1; }
ZEPHIC="$BUILD/mingw/src/app/zephic.exe"
GRID="$BUILD/mingw/src/cli/zephic_grid_window.exe"

WORK=$(mktemp -d)
GRID_PID=""
cleanup() {
  [ -n "$GRID_PID" ] && kill "$GRID_PID" 2>/dev/null
  zephic_stop_wineserver
  zephic_stop_xvfb
  zephic_remove_prefix
  rm -rf "$WORK"
}
trap cleanup EXIT
echo "== starting Xvfb and a Wine prefix"
zephic_start_xvfb 24 || exit 1
zephic_make_prefix "$BUILD/cli-bench-prefix"
zephic_start_wineserver

TITLE="ZEPHIC grid"
wine "$GRID" "$TITLE" 1000 900000 >/dev/null 2>&1 &
GRID_PID=$!
for _ in $(seq 1 60); do
  wine "$ZEPHIC" list 2>/dev/null | grep -qF "  $TITLE" && break
  sleep 0.5
done
wine "$ZEPHIC" tree --window "$TITLE" --json >"$WORK/tree.json" || { echo "the grid window did not show"; exit 1; }

now() { date +%s%N; }

echo "== part 1: $RUNS captures of the whole window (1,000 controls) to PNG and a JSON map"
for r in $(seq 1 "$RUNS"); do
  wine "$ZEPHIC" capture --window "$TITLE" --timings --out "$WORK/grid.png" --map "$WORK/grid.json" \
    >"$WORK/timings-$r.txt" || { echo "capture failed"; exit 1; }
done

echo "== part 2: $SHOTS shots of single controls"
mapfile -t PATHS < <(python3 -c "
import json, sys
c = json.load(open('$WORK/tree.json'))['controls'][1:]
step = max(1, len(c) // $SHOTS)
[print(x['path']) for x in c[::step][:$SHOTS]]")
mkdir -p "$WORK/one" "$WORK/many"
START=$(now)
for i in "${!PATHS[@]}"; do
  wine "$ZEPHIC" capture --window "$TITLE" --control "${PATHS[$i]}" --out "$WORK/one/$i.png" \
    || { echo "capture of ${PATHS[$i]} failed"; exit 1; }
done
SEPARATE=$(( $(now) - START ))
GROUPS_ARGS=()
for i in "${!PATHS[@]}"; do GROUPS_ARGS+=(--control "${PATHS[$i]}" --out "$WORK/many/$i.png"); done
START=$(now)
wine "$ZEPHIC" capture --window "$TITLE" "${GROUPS_ARGS[@]}" || { echo "the run of $SHOTS shots failed"; exit 1; }
ONE_RUN=$(( $(now) - START ))
diff -rq "$WORK/one" "$WORK/many" >/dev/null && SAME=yes || SAME=no

python3 - "$WORK" "$RUNS" "${#PATHS[@]}" "$SEPARATE" "$ONE_RUN" "$SAME" <<'PY'
import statistics, sys
work, runs, shots, separate, one_run, same = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) / 1e9, int(sys.argv[5]) / 1e9, sys.argv[6]
stages = {}
for r in range(1, runs + 1):
    for line in open(f"{work}/timings-{r}.txt"):
        name, ms, _ = line.split()
        stages.setdefault(name, []).append(float(ms))
grab = statistics.median(stages["grab"])
print(f"\nCapture of a window with 1,000 controls to PNG + JSON map (median of {runs} runs)")
print(f"{'stage':<10}{'ms':>10}{'x grab':>10}")
for name, values in stages.items():
    m = statistics.median(values)
    print(f"{name:<10}{m:>10.2f}{m / grab:>10.2f}")
walk_map = statistics.median(stages["walk"]) + statistics.median(stages["map"])
print(f"walk + map {walk_map:.2f} ms {'<' if walk_map < grab else '>='} grab {grab:.2f} ms: "
      f"{'met' if walk_map < grab else 'NOT met'}")
print(f"\n{shots} shots of single controls of that window")
print(f"{'how':<34}{'s':>8}{'ms/shot':>10}")
print(f"{'one process per shot (goal < 10 s)':<34}{separate:>8.2f}{separate * 1000 / shots:>10.1f}")
print(f"{'one run, ' + str(shots) + ' --control/--out groups':<34}{one_run:>8.2f}{one_run * 1000 / shots:>10.1f}")
print(f"goal of 10 s for {shots} processes: {'met' if separate < 10 else 'NOT met'}; "
      f"the pictures of both ways are {'identical' if same == 'yes' else 'DIFFERENT'}")
PY
