#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide/ja/*.png for docs/zephic-guide.html,
# docs/guide/en/*.png for docs/zephic-guide-en.html) with the program itself: it starts ZEPHIC
# in each language on a private virtual display, opens its windows through their menu commands
# and takes each window's picture with `zephic capture`.
#
#   bash scripts/make_guide_pictures.sh             build, then write the pictures
#   bash scripts/make_guide_pictures.sh --check     build, then compare them with the committed
#                                                   ones; exit 1 naming those that differ
#
# The test suite runs the check with the programs it built:
#   make_guide_pictures.sh --check ZEPHIC_EXE DRIVER_EXE
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
GUIDE="$ROOT/docs/guide"
source "$ROOT/scripts/lib/wine.sh"

MODE=write
if [ "${1:-}" = --check ]; then
  MODE=check
  shift
fi
if [ $# -ge 2 ]; then
  ZEPHIC=$1
  DRIVER=$2
else
  source "$ROOT/scripts/lib/deps.sh"
  zephic_ensure_packages || exit 1
  mkdir -p "$BUILD"
  echo "== building"
  cmake -S "$ROOT" -B "$BUILD/mingw" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$BUILD/guide-configure.log" 2>&1 ||
    { tail -20 "$BUILD/guide-configure.log"; exit 1; }
  cmake --build "$BUILD/mingw" --target zephic zephic_guide_driver -j"$(nproc)" \
    >"$BUILD/guide-build.log" 2>&1 || { grep -E 'error' "$BUILD/guide-build.log" | head -20; exit 1; }
  ZEPHIC="$BUILD/mingw/src/app/zephic.exe"
  DRIVER="$BUILD/mingw/tools/guide/zephic_guide_driver.exe"
fi

# A display and a prefix of its own: no window of another program joins the capture list,
# and no setting left by another run changes a picture.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zephic-guide.XXXXXX")
SAMPLE_PID=""
cleanup() {
  [ -n "$SAMPLE_PID" ] && kill "$SAMPLE_PID" 2>/dev/null
  zephic_stop_wineserver
  zephic_stop_xvfb
  zephic_remove_prefix
  rm -rf "$WORK"
}
trap cleanup EXIT
zephic_start_xvfb 24 || exit 1
echo "== preparing Wine on $DISPLAY"
SECONDS=0
zephic_make_prefix "$WORK/prefix"
zephic_start_wineserver
echo "   (${SECONDS}s)"

driver() { wine "$DRIVER" "$@" | tr -d '\r'; }
zephic() { wine "$ZEPHIC" "$@"; }
fail() { echo "$1" >&2; exit 1; }

# The settings each run starts from: the language, the window places (nothing overlaps: the
# example dialog lies right of the main window, the selection frame below it), a capture
# without the pointer, the selection frame closed until asked for.
settings() {  # language-value
  cat <<REG
REGEDIT4

[-HKEY_CURRENT_USER\Software\WIRTAM SOFT\Zephic32]

[HKEY_CURRENT_USER\Software\WIRTAM SOFT\Zephic32\Option]
"Language"=dword:0000000$1
"OptionDW1"=dword:00000001

[HKEY_CURRENT_USER\Software\WIRTAM SOFT\Zephic32\Window]
"MainLeft"=dword:00000000
"MainTop"=dword:00000000
"MainWidth"=dword:$(printf %08x 720)
"MainHeight"=dword:$(printf %08x 520)
"SplitterPos"=dword:$(printf %08x 230)
"DispBits1"=dword:00000000
"SelLeft"=dword:$(printf %08x 740)
"SelTop"=dword:$(printf %08x 320)
REG
}

# Takes the active window's picture until two in a row are the same, so a window still
# painting is never kept.
shoot() {  # selector file
  local i
  driver front "$1" || return 1
  zephic capture --window "$1" --out "$2" >/dev/null || return 1
  for i in 1 2 3 4 5; do
    zephic capture --window "$1" --out "$2.again.png" >/dev/null || return 1
    if cmp -s "$2" "$2.again.png"; then
      rm -f "$2.again.png"
      return 0
    fi
    mv "$2.again.png" "$2"
  done
  echo "The picture of $1 keeps changing" >&2
  return 1
}

# One language: the example dialog beside the program, a capture of it, then each window.
pictures() {  # language (ja|en) setting-value out-folder
  local lang=$1 out=$3 frame dialog sample="" i
  mkdir -p "$out"
  settings "$2" >"$WORK/settings.reg"
  wine reg import "$WORK/settings.reg" >/dev/null 2>&1 || fail "The settings could not be written"

  wine "$DRIVER" sample "$lang" 740 20 >"$WORK/sample" &
  SAMPLE_PID=$!
  for i in $(seq 1 100); do
    sample=$(head -1 "$WORK/sample" 2>/dev/null | tr -d '\r')
    [ -n "$sample" ] && break
    sleep 0.1
  done
  [ -n "$sample" ] || fail "The example dialog did not open"

  wine "$ZEPHIC" >/dev/null 2>&1 &
  frame=$(driver frame) || fail "ZEPHIC's window did not open"

  dialog=$(driver open capture) || fail "The capture dialog did not open"
  driver choose "$dialog" "$sample" || fail "The example dialog is not in the capture list"
  shoot "$dialog" "$out/capture-dialog.png" || return 1
  driver capture "$dialog" "$sample" || fail "The capture did not arrive"

  dialog=$(driver open selection-frame) || fail "The selection frame did not open"
  # A range round the format group: the selection frame magnifies its corners.
  driver drag 12 50 176 150 || fail "No range could be dragged"
  shoot "$frame" "$out/main-window.png" || return 1
  shoot "$dialog" "$out/selection-frame.png" || return 1

  driver point || fail "The pointer could not be moved"
  dialog=$(driver open cursor) || fail "The cursor dialog did not open"
  shoot "$dialog" "$out/cursor-dialog.png" || return 1
  driver press "$dialog" ok || fail "The cursor dialog did not close"

  dialog=$(driver open options) || fail "The options did not open"
  shoot "$dialog" "$out/options.png" || return 1
  driver press "$dialog" cancel || fail "The options did not close"

  # A marked picture of the example dialog, taken from a shot list. The list names the controls
  # by their identifiers, so the same list serves both languages.
  driver front "$sample" || fail "The example dialog could not be brought to the front"
  cat >"$WORK/shots-$lang.json" <<LIST
{"version": 1, "shots": [{"name": "marked", "window": "$sample", "out": "marked-$lang.png",
  "annotate": [{"number": ["id=101", "id=107", "id=1"]}, {"frame": "id=1"}]}]}
LIST
  zephic shoot "$WORK/shots-$lang.json" >/dev/null || fail "The shot list could not be shot"
  mv "$WORK/marked-$lang.png" "$out/marked.png"

  driver quit || fail "ZEPHIC did not end"
  driver press "$sample" cancel
  wait "$SAMPLE_PID"
  SAMPLE_PID=""
}

echo "== taking the pictures"
SECONDS=0
pictures ja 1 "$WORK/ja" || exit 1
pictures en 2 "$WORK/en" || exit 1
echo "   (${SECONDS}s)"

if [ "$MODE" = write ]; then
  for lang in ja en; do
    mkdir -p "$GUIDE/$lang"
    cp "$WORK/$lang"/*.png "$GUIDE/$lang/"
  done
  echo "Pictures written to docs/guide/ja and docs/guide/en"
  exit 0
fi

stale=()
for made in "$WORK"/ja/*.png "$WORK"/en/*.png; do
  name=${made#"$WORK"/}
  cmp -s "$made" "$GUIDE/$name" || stale+=("docs/guide/$name")
done
for kept in "$GUIDE"/ja/*.png "$GUIDE"/en/*.png; do
  [ -e "$kept" ] || continue
  name=${kept#"$GUIDE"/}
  [ -e "$WORK/$name" ] || stale+=("docs/guide/$name (no longer made)")
done
# Every picture a guide shows is one of those made.
for page in zephic-guide.html zephic-guide-en.html; do
  for src in $(grep -o 'src="guide/[^"]*"' "$ROOT/docs/$page" | sed 's/^src="guide\///; s/"$//'); do
    [ -e "$WORK/$src" ] || stale+=("docs/$page shows guide/$src, which is not made")
  done
done
if [ ${#stale[@]} -gt 0 ]; then
  echo "The guide's pictures no longer show the program as it is:" >&2
  printf '  %s\n' "${stale[@]}" >&2
  echo "Make them anew with:  bash scripts/make_guide_pictures.sh" >&2
  made="${TMPDIR:-/tmp}/zephic-guide-pictures"
  rm -rf "$made"
  cp -r "$WORK/ja" "$WORK/en" "$(mkdir -p "$made" && echo "$made")/" 2>/dev/null &&
    echo "(the pictures made now are in $made)" >&2
  exit 1
fi
echo "The guide's pictures show the program as it is"
