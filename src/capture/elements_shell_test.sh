#!/usr/bin/env bash
# Elements without windows on the command line: zephic.exe started from a shell under Wine
# against the drawn window of another process. Their paths from `tree` cut the same pictures
# through `capture --control`, --no-accessible leaves them out, and a window whose accessible
# object hangs is captured all the same with its map saying so.
#
#   bash elements_shell_test.sh WINE ZEPHIC_EXE DRAWN_EXE      (DISPLAY and WINEPREFIX set)
set -u
WINE=$1
ZEPHIC=$2
DRAWN=$3
WORK=$(mktemp -d)
FAILED=0
PY=$(command -v /usr/bin/python3 || command -v python3)
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
pass() { echo "ok: $1"; }
fail() { echo "FAILED: $1"; FAILED=$((FAILED + 1)); }
zephic() {
  "$WINE" "$ZEPHIC" "$@" >"$WORK/out" 2>"$WORK/err"
  CODE=$?
}
start_drawn() {  # title x y [options]
  "$WINE" "$DRAWN" "$1" "$2" "$3" 120000 "${@:4}" >/dev/null 2>&1 &
  PIDS+=($!)
  local i
  for i in $(seq 1 60); do
    zephic list
    grep -qF "  $1" "$WORK/out" && return 0
    sleep 0.5
  done
  fail "the drawn window \"$1\" did not show"
  exit 1
}
png_size() { "$PY" -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$1"; }

start_drawn "ZEPHIC drawn shell" 40 40
zephic tree --window "ZEPHIC drawn shell" --json
cp "$WORK/out" "$WORK/tree.json"
# Every element's path, with its size, as tree gives them.
"$PY" - "$WORK/tree.json" >"$WORK/paths" <<'PY'
import json, sys
for c in json.load(open(sys.argv[1]))["controls"]:
    if c["class"].endswith("@acc"):
        print(f'{c["rect"]["width"]} {c["rect"]["height"]} {c["kind"]} {c["path"]}')
PY
if [ "$(wc -l <"$WORK/paths")" = 10 ]; then pass "tree lists the ten drawn elements"; else
  fail "tree lists $(wc -l <"$WORK/paths") drawn elements, not 10"; cat "$WORK/paths"; fi
grep -qF '"path": "\"Files\":list-box@acc/\"b.txt\":list-item@acc[2]"' \
  "$WORK/tree.json" && pass "equal siblings carry their rank" || fail "no ranked list item path"
grep -qF '"state": ["selected"]' "$WORK/tree.json" && pass "states reach the map" || fail "no states"

# Each path cuts a picture of its element's size.
n=0
while read -r width height kind path; do
  n=$((n + 1))
  zephic capture --window "ZEPHIC drawn shell" --control "$path" --out "$WORK/e$n.png"
  if [ "$CODE" = 0 ] && [ "$(png_size "$WORK/e$n.png")" = "$width $height" ]; then
    pass "capture --control '$path' ($kind)"
  else
    fail "capture --control '$path': exit $CODE, size $(png_size "$WORK/e$n.png" 2>/dev/null)"
  fi
done <"$WORK/paths"

zephic capture --window "ZEPHIC drawn shell" --no-accessible --control '"Save":push-button@acc' \
  --out "$WORK/none.png"
[ "$CODE" = 2 ] && pass "--no-accessible leaves the elements out (exit 2)" || fail "--no-accessible: exit $CODE"
zephic tree --window "ZEPHIC drawn shell" --no-accessible
grep -q '@acc' "$WORK/out" && fail "tree --no-accessible lists elements" || pass "tree --no-accessible"

start_drawn "ZEPHIC drawn hung" 80 80 --hang
zephic capture --window "ZEPHIC drawn hung" --out "$WORK/hung.png" --map "$WORK/hung.json"
if [ "$CODE" = 0 ] && grep -qF '"accessible": "timed out"' "$WORK/hung.json" &&
  grep -qF '"path": "\"Real\":Button"' "$WORK/hung.json"; then
  pass "a hung accessible object: captured, its button kept, the map says timed out"
else
  fail "hung: exit $CODE"; head -c 600 "$WORK/hung.json"
fi

echo "$FAILED failed"
[ "$FAILED" = 0 ]
