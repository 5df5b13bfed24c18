#!/usr/bin/env bash
# Builds ZEPHIC for Windows and starts it under Wine.
#
#   bash scripts/run.sh
#
# With an X display ($DISPLAY) the program opens there and this script waits until it is
# closed. Without one, it shows what the program is for on a virtual display: it starts a
# sample window with a dozen kinds of controls, captures it through the command line (a PNG
# with a JSON map of its controls, and one control as a PNG with an HTML map), prints the first
# lines of the JSON map, then runs the capture command of the program's window against the
# sample window as a user would (zephic_demo_driver picks the window in the capture dialog and
# selects the list view in the control tree), saves a screenshot of the screen and prints the
# paths of what it wrote.
# As root it installs missing Debian packages first.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
source "$ROOT/scripts/lib/deps.sh"
source "$ROOT/scripts/lib/wine.sh"

zephic_ensure_packages || exit 1
mkdir -p "$BUILD"
echo "== building"
cmake -S "$ROOT" -B "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >"$BUILD/run-configure.log" 2>&1 || { tail -20 "$BUILD/run-configure.log"; exit 1; }
cmake --build "$BUILD/mingw" --target zephic zephic_sample_window zephic_demo_driver -j"$(nproc)" \
  >"$BUILD/run-build.log" 2>&1 || { grep -E 'error' "$BUILD/run-build.log" | head -20; exit 1; }
EXE="$BUILD/mingw/src/app/zephic.exe"
SAMPLE="$BUILD/mingw/src/cli/zephic_sample_window.exe"
DRIVER="$BUILD/mingw/src/app/zephic_demo_driver.exe"

# The program keeps its settings in the prefix's registry, so the prefix is kept between runs.
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix-run} WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  [ -f "$WINEPREFIX/system.reg" ] || { echo "== creating a Wine prefix"; zephic_make_prefix "$WINEPREFIX"; }
  echo "== starting ZEPHIC on $DISPLAY"
  wine "$EXE"
  exit $?
fi

# The demonstration has a prefix of its own: it sets the window's layout in the settings.
export WINEPREFIX=$BUILD/wineprefix-demo
PIDS=()
finish() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  zephic_stop_wineserver
  zephic_stop_xvfb
}
zephic_start_xvfb 24 || exit 1
trap finish EXIT
[ -f "$WINEPREFIX/system.reg" ] || { echo "== creating a Wine prefix"; zephic_make_prefix "$WINEPREFIX"; }
zephic_start_wineserver
KEY='HKCU\Software\WIRTAM SOFT\Zephic32\Window'
for value in MainLeft=0 MainTop=0 MainWidth=780 MainHeight=560 SplitterPos=250; do
  wine reg add "$KEY" /v "${value%=*}" /t REG_DWORD /d "${value#*=}" /f >/dev/null 2>&1
done

SHOTS="$BUILD/demo"
rm -rf "$SHOTS"
mkdir -p "$SHOTS"
TITLE="ZEPHIC sample"
echo "== starting a sample window on the virtual display $DISPLAY"
wine "$SAMPLE" "$TITLE" 792 0 120000 >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 1 60); do
  wine "$EXE" list 2>/dev/null | grep -qF "  $TITLE" && break
  sleep 0.5
done
cd "$SHOTS" || exit 1
echo "== zephic capture --window \"$TITLE\" --out shot.png --map shot.json"
wine "$EXE" capture --window "$TITLE" --out shot.png --map shot.json || exit 1
LISTVIEW='"":SysListView32'
echo "== zephic capture --window \"$TITLE\" --control '$LISTVIEW' --out list.png --map list.html"
wine "$EXE" capture --window "$TITLE" --control "$LISTVIEW" --out list.png --map list.html || exit 1
echo "== the first lines of shot.json"
head -n 8 shot.json
# A documentation build: a shot list of the sample window, shot twice; the second run finds
# nothing changed and writes nothing.
mkdir -p manual/img
cat >manual/shots.json <<LIST
{
  // The pictures of a manual of the sample window.
  "version": 1,
  "defaults": {"window": "$TITLE", "wait": 10},
  "shots": [
    {"name": "window", "out": "img/window.png", "map": ["img/window.json", "img/window.html"]},
    {"name": "buttons", "controls": ["id=1001", "id=1002"], "margin": 6, "out": "img/buttons.png"},
    {"name": "options", "control": "\"Group\":Button", "margin": 4,
     "annotate": [{"number": ["\"Option A\":Button", "\"Option B\":Button"]}],
     "out": "img/options.png", "legend": "img/options.md"},
    {"name": "tree", "annotate": [{"spotlight": "\"\":SysTreeView32"}, {"frame": "\"\":SysTreeView32"}],
     "out": "img/tree.png"}
  ]
}
LIST
echo "== zephic shoot manual/shots.json"
wine "$EXE" shoot manual/shots.json || exit 1
echo "== zephic shoot manual/shots.json --check (again: nothing changed)"
wine "$EXE" shoot manual/shots.json --check | tail -n 1
# The list view's number in the map is its item in the window's control tree.
INDEX=$(python3 -c "import json; print(next(c['index'] for c in json.load(open('shot.json'))['controls'] if c['class'] == 'SysListView32'))")

echo "== ZEPHIC captures the sample window and selects its list view"
wine "$EXE" >/dev/null 2>&1 &
PIDS+=($!)
wine "$DRIVER" "$TITLE" "$INDEX" || { echo "the window did not answer in time"; exit 1; }
sleep 2
import -display "$DISPLAY" -window root -crop 1280x560+0+0 +repage "$SHOTS/screenshot.png"
echo "Written to $SHOTS: shot.png, shot.json, list.png, list.html, the shot list's pictures in manual/ and screenshot.png"
