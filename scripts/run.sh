#!/usr/bin/env bash
# Builds ZEPHIC for Windows and starts it under Wine.
#
#   bash scripts/run.sh
#
# With an X display ($DISPLAY) the program opens there and this script waits until it is
# closed. Without one, it starts a virtual display, takes a screenshot of the program's window
# after a few seconds, prints the screenshot's path and closes the program.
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
cmake --build "$BUILD/mingw" --target zephic -j"$(nproc)" >"$BUILD/run-build.log" 2>&1 || {
  grep -E 'error' "$BUILD/run-build.log" | head -20; exit 1; }
EXE="$BUILD/mingw/src/app/zephic.exe"

# The program keeps its settings in the prefix's registry, so the prefix is kept between runs.
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix-run} WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  [ -f "$WINEPREFIX/system.reg" ] || { echo "== creating a Wine prefix"; zephic_make_prefix "$WINEPREFIX"; }
  echo "== starting ZEPHIC on $DISPLAY"
  wine "$EXE"
  exit $?
fi

zephic_start_xvfb 24 || exit 1
trap 'zephic_stop_wineserver; zephic_stop_xvfb' EXIT
[ -f "$WINEPREFIX/system.reg" ] || { echo "== creating a Wine prefix"; zephic_make_prefix "$WINEPREFIX"; }
echo "== starting ZEPHIC on the virtual display $DISPLAY"
wine "$EXE" &
sleep 6
SHOT="$BUILD/zephic-screenshot.png"
import -display "$DISPLAY" -window root "$SHOT"
echo "Screenshot of the running program: $SHOT"
