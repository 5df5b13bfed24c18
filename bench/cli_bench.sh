#!/usr/bin/env bash
# Times the command line under Wine on a private virtual display, against a window of 1,000
# controls (zephic_grid_window):
#
#   1. `zephic capture --timings` to PNG with a JSON map: the median of each stage over several
#      runs, each beside the grab of the same run. The control walk and the map are meant to
#      cost less than the grab.
#   2. 100 shots of that window's controls, and 100 of the sample window's (a dozen kinds of
#      controls): one `zephic capture --control` process per shot, as a script takes them (goal:
#      under 10 s in all), beside the same shots as one run with 100 --control/--out groups and
#      beside 100 runs of `zephic --version`, the cost of starting a process under Wine.
#
#   3. The time elements without a window of their own add to a capture, per 1,000 elements:
#      the walk of a window that draws a list of 100 items and describes them through its own
#      accessible object (zephic_drawn_window), with and without --no-accessible (median of the
#      same runs), and whether a list of 1,000 items fits the capture's time for elements.
#
#   bash bench/cli_bench.sh        (as root it installs missing Debian packages first)
#
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository; the Windows build goes
# to its mingw folder, as for scripts/run.sh), ZEPHIC_BENCH_RUNS (captures timed by stage, default 9),
# ZEPHIC_BENCH_SHOTS (shots of single controls, default 100).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
RUNS=${ZEPHIC_BENCH_RUNS:-9}
SHOTS=${ZEPHIC_BENCH_SHOTS:-100}
source "$ROOT/scripts/lib/deps.sh"
source "$ROOT/scripts/lib/wine.sh"

zephic_ensure_packages || exit 1
mkdir -p "$BUILD"
echo "== building"
cmake -S "$ROOT" -B "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >"$BUILD/cli-bench-configure.log" 2>&1 || {
  tail -20 "$BUILD/cli-bench-configure.log"; exit 1; }
cmake --build "$BUILD/mingw" --target zephic zephic_grid_window zephic_sample_window zephic_drawn_window -j"$(nproc)" \
  >"$BUILD/cli-bench-build.log" 2>&1 || { grep -E 'error' "$BUILD/cli-bench-build.log" | head -20; exit 1; }
ZEPHIC="$BUILD/mingw/src/app/zephic.exe"
GRID="$BUILD/mingw/src/cli/zephic_grid_window.exe"
SAMPLE="$BUILD/mingw/src/cli/zephic_sample_window.exe"
DRAWN="$BUILD/mingw/src/zephic_drawn_window.exe"

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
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

wait_listed() {  # title
  for _ in $(seq 1 120); do
    wine "$ZEPHIC" list 2>/dev/null | grep -qF "  $1" && return 0
    sleep 0.5
  done
  echo "the window \"$1\" did not show"
  exit 1
}
TITLE="ZEPHIC grid"
SAMPLE_TITLE="ZEPHIC sample"
wine "$GRID" "$TITLE" 1000 1800000 >/dev/null 2>&1 &
PIDS+=($!)
wine "$SAMPLE" "$SAMPLE_TITLE" 700 602 1800000 >/dev/null 2>&1 &
PIDS+=($!)
wait_listed "$TITLE"
wait_listed "$SAMPLE_TITLE"

now() { date +%s%N; }

echo "== $RUNS captures of the whole window (1,000 controls) to PNG and a JSON map"
for r in $(seq 1 "$RUNS"); do
  wine "$ZEPHIC" capture --window "$TITLE" --timings --out "$WORK/grid.png" --map "$WORK/grid.json" \
    >"$WORK/timings-$r.txt" || { echo "capture failed"; exit 1; }
done

# The shots of one window: the milliseconds of SHOTS processes and of one run, and whether both
# wrote the same files.
shots_of() {  # title name
  local title=$1 name=$2 i start separate one_run same
  wine "$ZEPHIC" tree --window "$title" --json >"$WORK/$name.json" || exit 1
  local paths
  mapfile -t paths < <(python3 -c "
import json
c = json.load(open('$WORK/$name.json'))['controls'][1:]
[print(c[i * len(c) // $SHOTS]['path'] if len(c) >= $SHOTS else c[i % len(c)]['path']) for i in range($SHOTS)]")
  mkdir -p "$WORK/$name/one" "$WORK/$name/many"
  start=$(now)
  for i in "${!paths[@]}"; do
    wine "$ZEPHIC" capture --window "$title" --control "${paths[$i]}" --out "$WORK/$name/one/$i.png" \
      || { echo "capture of ${paths[$i]} failed"; exit 1; }
  done
  separate=$(( ($(now) - start) / 1000000 ))
  local groups=()
  for i in "${!paths[@]}"; do groups+=(--control "${paths[$i]}" --out "$WORK/$name/many/$i.png"); done
  start=$(now)
  wine "$ZEPHIC" capture --window "$title" "${groups[@]}" || { echo "the run of $SHOTS shots failed"; exit 1; }
  one_run=$(( ($(now) - start) / 1000000 ))
  diff -rq "$WORK/$name/one" "$WORK/$name/many" >/dev/null && same=yes || same=no
  echo "$name $separate $one_run $same" >>"$WORK/shots.txt"
  # The same shots as a shot list: taken once (every file new), then again unchanged.
  printf '%s\n' "${paths[@]}" | python3 -c "
import json, sys
paths = [line.rstrip('\n') for line in sys.stdin]
shots = [{'name': str(i), 'control': p, 'out': 'list/%d.png' % i} for i, p in enumerate(paths)]
json.dump({'version': 1, 'defaults': {'window': sys.argv[1]}, 'shots': shots}, open(sys.argv[2], 'w'))" \
    "$title" "$WORK/$name/shots.json"
  local first again
  start=$(now)
  wine "$ZEPHIC" shoot "$WORK/$name/shots.json" >/dev/null 2>&1 || { echo "the shot list failed"; exit 1; }
  first=$(( ($(now) - start) / 1000000 ))
  start=$(now)
  wine "$ZEPHIC" shoot "$WORK/$name/shots.json" >/dev/null 2>&1 || { echo "the shot list failed"; exit 1; }
  again=$(( ($(now) - start) / 1000000 ))
  diff -rq "$WORK/$name/many" "$WORK/$name/list" >/dev/null && same=yes || same=no
  echo "$name-list $first $again $same" >>"$WORK/shots.txt"
}

echo "== $SHOTS shots of single controls of each window, and $SHOTS process starts"
shots_of "$TITLE" grid
shots_of "$SAMPLE_TITLE" sample
START=$(now)
for _ in $(seq 1 "$SHOTS"); do wine "$ZEPHIC" --version >/dev/null || exit 1; done
echo "start $(( ($(now) - START) / 1000000 ))" >>"$WORK/shots.txt"

echo "== $RUNS captures of a window describing 100 drawn items, with and without the elements"
DRAWN_TITLE="ZEPHIC drawn 100"
DRAWN_MANY="ZEPHIC drawn 1000"
wine "$DRAWN" "$DRAWN_TITLE" 40 40 1800000 --items 100 >/dev/null 2>&1 &
PIDS+=($!)
wine "$DRAWN" "$DRAWN_MANY" 60 60 1800000 --items 1000 >/dev/null 2>&1 &
PIDS+=($!)
wait_listed "$DRAWN_TITLE"
wait_listed "$DRAWN_MANY"
for r in $(seq 1 "$RUNS"); do
  wine "$ZEPHIC" capture --window "$DRAWN_TITLE" --timings --out "$WORK/drawn.png" \
    --map "$WORK/drawn.json" >"$WORK/drawn-acc-$r.txt" || { echo "capture failed"; exit 1; }
  wine "$ZEPHIC" capture --window "$DRAWN_TITLE" --timings --no-accessible \
    --out "$WORK/drawn-no.png" >"$WORK/drawn-no-$r.txt" || { echo "capture failed"; exit 1; }
done
wine "$ZEPHIC" capture --window "$DRAWN_MANY" --timings --out "$WORK/many.png" \
  --map "$WORK/many.json" >"$WORK/many.txt" || { echo "capture failed"; exit 1; }

python3 - "$WORK" "$RUNS" "$SHOTS" <<'PY'
import statistics, sys
work, runs, shots = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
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
rows = {}
for line in open(f"{work}/shots.txt"):
    fields = line.split()
    rows[fields[0]] = fields[1:]
print(f"\n{shots} shots of single controls (goal: 100 processes in under 10 s, 100 ms each)")
print(f"{'window':<22}{'processes s':>13}{'ms/shot':>9}{'one run s':>11}{'ms/shot':>9}  same files")
for name, label in (("grid", "1,000 controls"), ("sample", "sample (a dozen kinds)")):
    separate, one_run, same = int(rows[name][0]) / 1000, int(rows[name][1]) / 1000, rows[name][2]
    print(f"{label:<22}{separate:>13.2f}{separate * 1000 / shots:>9.1f}{one_run:>11.2f}"
          f"{one_run * 1000 / shots:>9.1f}  {'yes' if same == 'yes' else 'NO'}"
          f"{'' if separate * 1000 / shots < 100 else '  (goal not met)'}")
print(f"\nThe same {shots} shots as a shot list (goal: an unchanged re-run within 1.5 x the one run)")
print(f"{'window':<22}{'first run s':>13}{'re-run s':>11}{'x one run':>11}  same files")
for name, label in (("grid", "1,000 controls"), ("sample", "sample (a dozen kinds)")):
    first, again, same = int(rows[name + "-list"][0]) / 1000, int(rows[name + "-list"][1]) / 1000, rows[name + "-list"][2]
    one_run = int(rows[name][1]) / 1000
    ratio = again / one_run if one_run else 0
    print(f"{label:<22}{first:>13.2f}{again:>11.2f}{ratio:>11.2f}  {'yes' if same == 'yes' else 'NO'}"
          f"{'' if ratio <= 1.5 else '  (goal not met)'}")
start = int(rows["start"][0]) / 1000
print(f"{'zephic --version':<22}{start:>13.2f}{start * 1000 / shots:>9.1f}   (starting a process under Wine)")

def walk(path):
    for line in open(path):
        name, ms, _ = line.split()
        if name == "walk":
            return float(ms)
    return 0.0
with_elements = statistics.median(walk(f"{work}/drawn-acc-{r}.txt") for r in range(1, runs + 1))
without = statistics.median(walk(f"{work}/drawn-no-{r}.txt") for r in range(1, runs + 1))
import json
controls = json.load(open(f"{work}/drawn.json"))["controls"]
elements = sum(1 for c in controls if c["class"].endswith("@acc"))
print(f"\nElements without windows (a window describing {elements} drawn elements, median of {runs} runs)")
print(f"walk with elements {with_elements:.2f} ms, with --no-accessible {without:.2f} ms")
if elements:
    print(f"added time per 1,000 elements: {(with_elements - without) * 1000 / elements:.0f} ms")
many = json.load(open(f"{work}/many.json"))["controls"]
many_elements = sum(1 for c in many if c["class"].endswith("@acc"))
timed_out = any(c.get("accessible") == "timed out" for c in many)
print(f"a list of 1,000 items: {many_elements} elements in {walk(f'{work}/many.txt'):.0f} ms"
      f"{', past the capture time for elements (timed out)' if timed_out else ''}")
PY
