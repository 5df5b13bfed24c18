#!/usr/bin/env bash
# A documentation build as a writer runs it: a shot list of the sample window of another process
# shot from a shell under Wine. The pictures equal `zephic capture` of the same scopes byte for
# byte; a second run writes nothing; --check exits 5 once the window has changed; a failing shot
# leaves the others written and the old files intact.
#
#   bash shoot_shell_test.sh WINE ZEPHIC_EXE SAMPLE_EXE      (DISPLAY and WINEPREFIX set)
set -u
WINE=$1
ZEPHIC=$2
SAMPLE=$3
WORK=$(mktemp -d)
FAILED=0
PIDS=()

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

pass() { echo "ok: $1"; }
fail() { echo "FAILED: $1"; FAILED=$((FAILED + 1)); }
expect() {  # description condition...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# zephic from the list's folder, as a build script runs it; output in $WORK/out and $WORK/err.
zephic() {
  (cd "$WORK/docs" && timeout 120 "$WINE" "$ZEPHIC" "$@") >"$WORK/out" 2>"$WORK/err"
  CODE=$?
}
expect_code() {  # description code args...
  local what=$1 want=$2
  shift 2
  zephic "$@"
  if [ "$CODE" = "$want" ]; then pass "$what (exit $CODE)"; else
    fail "$what: exit $CODE, expected $want"
    sed 's/^/    /' "$WORK/err" "$WORK/out" | head -8
  fi
}
start_sample() {  # title variant [--states]
  "$WINE" "$SAMPLE" "$1" 120 80 240000 0 "$2" ${3:-} >/dev/null 2>&1 &
  PIDS+=($!)
  local i
  for i in $(seq 1 60); do
    zephic list
    grep -qF "  $1" "$WORK/out" && return 0
    sleep 0.5
  done
  return 1
}
line_of() { grep -E "^$1  " "$WORK/out"; }
times_of() { (cd "$WORK/docs/img" && stat -c '%n %y' * | sort); }

mkdir -p "$WORK/docs/img" "$WORK/ref"
TITLE="ZEPHIC docs sample"
cat >"$WORK/docs/list.json" <<LIST
{
  // The sample window as a manual shows it.
  "version": 1,
  "defaults": {"window": "$TITLE", "wait": 10},
  "shots": [
    {"name": "whole", "out": "img/whole.png", "map": ["img/whole.json", "img/whole.html"]},
    {"name": "ok", "control": "\"OK\":Button", "out": "img/ok.png", "map": "img/ok.json"},
    {"name": "grey-range", "range": [10, 40, 300, 120], "steps": ["grey"], "out": "img/range.bmp"},
    {"name": "buttons", "controls": ["id=1001", "id=1002"], "margin": 4, "out": "img/buttons.png"},
    {"name": "cancel-ignored", "control": "id=1002", "ignore": ["id=1002"], "out": "img/cancel.png"}
  ]
}
LIST
expect "the sample window is listed" start_sample "$TITLE" same
SAMPLE_PID=${PIDS[-1]}

expect_code "a first run" 0 shoot list.json
expect "every shot is new" test "$(grep -c '  new  ' "$WORK/out")" = 5
expect "the summary line" grep -qx "5 shots: 0 unchanged, 0 changed, 5 new, 0 failed" "$WORK/out"
expect "a progress line per window" test "$(grep -c . "$WORK/err")" = 1

# The same scopes through capture: the same bytes.
zephic capture --window "$TITLE" --out ../ref/whole.png --map ../ref/whole.json
zephic capture --window "$TITLE" --control '"OK":Button' --out ../ref/ok.png --map ../ref/ok.json
zephic capture --window "$TITLE" --grey --range 10,40,300,120 --out ../ref/range.bmp
for f in whole.png whole.json ok.png ok.json range.bmp; do
  expect "$f equals capture's" cmp -s "$WORK/docs/img/$f" "$WORK/ref/$f"
done
expect "the union of two buttons with a margin" test -s "$WORK/docs/img/buttons.png"
expect "the map carries identifier paths" grep -q '"ids": "id=1001"' "$WORK/docs/img/whole.json"

BEFORE=$(times_of)
sleep 1.1
expect_code "a second run" 0 shoot list.json
expect "nothing changed" grep -qx "5 shots: 5 unchanged, 0 changed, 0 new, 0 failed" "$WORK/out"
expect "no file was touched" test "$(times_of)" = "$BEFORE"
expect_code "--check of an unchanged window" 0 shoot list.json --check
expect_code "--only" 0 shoot list.json --only ok,whole
expect "only the named shots" grep -qx "2 shots: 2 unchanged, 0 changed, 0 new, 0 failed" "$WORK/out"
expect_code "--only with an unknown name" 1 shoot list.json --only nope

# Marks drawn from the control map, twice: the same bytes; the legend names the controls.
cat >"$WORK/docs/marks.json" <<LIST
{"version": 1, "shots": [
  {"name": "marked", "window": "$TITLE", "numbers": {"start": 4},
   "annotate": [{"number": ["\"OK\":Button", "\"Check me\":Button"]},
                {"frame": "\"Cancel\":Button", "color": "#0060C0", "width": 2},
                {"spotlight": ["\"Group\":Button", "\"Name:\":Static"]},
                {"redact": "\"\":ListBox"}],
   "out": "img/marked.png", "map": ["img/marked.json", "img/marked.html"], "legend": "img/marked.md"}
]}
LIST
expect_code "a marked shot" 0 shoot marks.json
cp "$WORK/docs/img/marked.png" "$WORK/marked.first"
expect "the legend lists the numbers in order" diff <(printf '4. **OK** \xe2\x80\x94 push button\n5. **Check me** \xe2\x80\x94 check box\n') "$WORK/docs/img/marked.md"
expect "the map carries the marks" grep -q '"marks": \[' "$WORK/docs/img/marked.json"
expect "the HTML map shows the legend" grep -q '<ol class="legend">' "$WORK/docs/img/marked.html"
expect "the marks changed the picture" test "$(cmp -s "$WORK/docs/img/marked.png" "$WORK/docs/img/whole.png"; echo $?)" = 1
expect_code "the marked shot again" 0 shoot marks.json
expect "the same marked bytes again" grep -qx "1 shots: 1 unchanged, 0 changed, 0 new, 0 failed" "$WORK/out"
expect_code "the same marks through capture" 0 capture --window "$TITLE" --number-start 4 \
  --number '"OK":Button' --number '"Check me":Button' --frame '"Cancel":Button' \
  --spotlight '"Group":Button' --redact '"":ListBox' --out ../ref/marked.png

# The program changed: OK moved, Cancel renamed. Identifier paths still find both buttons.
BEFORE=$(times_of)
mkdir -p "$WORK/old"
cp "$WORK/docs/img/whole.png" "$WORK/docs/img/whole.json" "$WORK/old/"
expect_code "diff of a picture with itself" 0 diff ../old/whole.png img/whole.png
kill "$SAMPLE_PID" 2>/dev/null
wait "$SAMPLE_PID" 2>/dev/null
expect "the changed window is listed" start_sample "$TITLE" changed
expect_code "--check after the window changed" 5 shoot list.json --check --report ../report
expect "a changed picture ignored where it changed stays unchanged" line_of cancel-ignored | grep -q "  unchanged"
expect "the report is written" test -s "$WORK/report/report.html" -a -s "$WORK/report/report.json"
expect "the report names the moved button" python3 - "$WORK/report/report.json" <<'PY'
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
report = json.loads(text)
sys.exit(0 if '"OK\\":Button' in text and 'Close' in text else 1)
PY
expect "the whole picture changed" line_of whole | grep -q "  changed  "
expect "the grey range changed" line_of grey-range | grep -q "  changed"
expect "the buttons are found by their identifiers" line_of buttons | grep -q "  changed"
expect "--check wrote nothing" test "$(times_of)" = "$BEFORE"
expect_code "re-shooting the changed window" 0 shoot list.json
expect "changed files are written" test "$(times_of)" != "$BEFORE"
expect_code "diff of the old and the new picture" 5 diff ../old/whole.png img/whole.png --report ../diffreport
expect "the moved button is named" grep -q '"OK":Button: moved by 20,0' "$WORK/out"
expect "the renamed button is named" grep -q 'caption changed' "$WORK/out"
expect "the diff's report is written" test -s "$WORK/diffreport/report.html"
expect_code "a mark whose control is gone" 2 shoot marks.json
expect "the mark and its path are named" line_of marked | grep -q 'failed: frame 2: no control "Cancel":Button'
expect "the stale marked picture is kept" cmp -s "$WORK/docs/img/marked.png" "$WORK/marked.first"

# Failures: a window that never comes and a file that cannot be replaced leave the good shot
# written and the old files as they were.
cp "$WORK/docs/img/ok.png" "$WORK/ok.before"
mkdir -p "$WORK/docs/locked"
cp "$WORK/docs/img/ok.png" "$WORK/docs/locked/ok.png"
chmod a-w "$WORK/docs/locked/ok.png"
cat >"$WORK/docs/fail.json" <<LIST
{"version": 1, "shots": [
  {"name": "absent", "window": "No such window", "wait": 1, "out": "img/absent.png"},
  {"name": "locked", "window": "$TITLE", "control": "\"Close\":Button", "out": "locked/ok.png"},
  {"name": "good", "window": "$TITLE", "control": "\"Close\":Button", "out": "img/close.png"}
]}
LIST
expect_code "two failing shots" 4 shoot fail.json
expect "the missing window is named" line_of absent | grep -q "failed: .*No such window"
expect "the read-only file fails" line_of locked | grep -q "failed"
expect "the good shot is written" test -s "$WORK/docs/img/close.png"
expect "the locked file is intact" cmp -s "$WORK/docs/locked/ok.png" "$WORK/ok.before"
expect "no temporary files left" test -z "$(find "$WORK/docs" -name '*.tmp')"

# The states a manual shows: a menu opened by keys, a dialog reached by a click.
expect "the window with a menu is listed" start_sample "ZEPHIC states" same --states
cat >"$WORK/docs/states.json" <<LIST
{"version": 1, "defaults": {"window": "ZEPHIC states", "wait": 10}, "shots": [
  {"name": "file-menu", "before": [{"keys": "Alt+F"}], "popups": true,
   "after": [{"keys": "Escape Escape"}], "out": "img/menu.png", "map": "img/menu.json"},
  {"name": "dialog", "window": "Sample options",
   "before": [{"click": "\"Options...\":Button", "window": "ZEPHIC states"}, {"wait": "Sample options"}],
   "after": [{"close": "Sample options"}], "out": "img/dialog.png"}
]}
LIST
expect_code "shots after steps" 0 shoot states.json
expect "the open menu is in the map" grep -q '"kind": "menu"' "$WORK/docs/img/menu.json"
expect "the dialog was shot" test -s "$WORK/docs/img/dialog.png"
expect_code "the same states again" 0 shoot states.json
expect "the states give the same pictures" grep -qx "2 shots: 2 unchanged, 0 changed, 0 new, 0 failed" "$WORK/out"
zephic list
expect "the dialog was closed after its shot" bash -c "! grep -q '  Sample options' '$WORK/out'"

# A list that starts its program itself, with an argument holding spaces, and closes it again.
SAMPLE_WIN=$("$WINE" winepath -w "$SAMPLE" 2>/dev/null | tr -d '\r' | sed 's/\\/\\\\/g')
cat >"$WORK/docs/started.json" <<LIST
{"version": 1,
 "start": [{"program": "$SAMPLE_WIN", "args": ["ZEPHIC started here", "300", "300", "120000"],
            "window": "ZEPHIC started here", "close": true}],
 "shots": [{"name": "started", "window": "ZEPHIC started here", "control": "id=1001", "out": "img/started.png"}]}
LIST
expect_code "a list that starts its program" 0 shoot started.json
expect "the started program's window was shot" test -s "$WORK/docs/img/started.png"
zephic list
expect "the started program was closed" bash -c "! grep -q '  ZEPHIC started here' '$WORK/out'"

# A list that cannot be read says where.
printf '{"version": 1,\n  "shots": [{"name": "a", "window": "desktop", "ouf": "a.png"}]}\n' \
  >"$WORK/docs/bad.json"
expect_code "an unknown field" 1 shoot bad.json
expect "the place and the nearest field" grep -q "bad.json:2:.*ouf.*out" "$WORK/err"

echo "$FAILED failed"
[ "$FAILED" = 0 ]
