#!/usr/bin/env bash
# The command line as a script runs it: zephic.exe started from a shell under Wine against the
# sample window of another process. Checks exit codes, what reaches the shell's output, the
# files written (reproducible, valid HTML5, no partial file after a failed write).
#
#   bash cli_shell_test.sh WINE ZEPHIC_EXE SAMPLE_EXE      (DISPLAY and WINEPREFIX set)
set -u
WINE=$1
ZEPHIC=$2
SAMPLE=$3
WORK=$(mktemp -d)
FAILED=0
# The Debian packages (html5lib) belong to the system interpreter.
PY=$(command -v /usr/bin/python3 || command -v python3)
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

# Runs zephic with the arguments; its output and errors land in $WORK/out and $WORK/err. A run
# that opens a window by mistake would wait for a user forever: it is ended after 60 s (exit 124).
zephic() {
  timeout 60 "$WINE" "$ZEPHIC" "$@" >"$WORK/out" 2>"$WORK/err"
  CODE=$?
}

expect_code() {  # description code args...
  local what=$1 want=$2
  shift 2
  zephic "$@"
  if [ "$CODE" = "$want" ]; then pass "$what (exit $CODE)"; else
    fail "$what: exit $CODE, expected $want"
    sed 's/^/    /' "$WORK/err" | head -5
  fi
}

start_sample() {  # title x y lifetime-ms [off-screen-after-ms]
  "$WINE" "$SAMPLE" "$@" >/dev/null 2>&1 &
  PIDS+=($!)
}

wait_listed() {  # title
  local i
  for i in $(seq 1 60); do
    zephic list
    grep -qF "  $1" "$WORK/out" && return 0
    sleep 0.5
  done
  return 1
}

no_stray_files() { [ -z "$(find "$WORK/files" -name '*.tmp')" ]; }

mkdir -p "$WORK/files"
F="$WORK/files"
TITLE="ZEPHIC shell sample"
start_sample "$TITLE" 700 60 240000
expect "the sample window is listed" wait_listed "$TITLE"

# Help, version and usage reach the shell.
expect_code "help" 0 --help
expect "help goes to the output" grep -q "zephic capture --window SEL" "$WORK/out"
expect_code "version" 0 --version
expect "version line" grep -qE '^ZEPHIC [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$' "$WORK/out"
expect_code "unknown option" 1 capture --bogus
expect "a usage error is one line and where the usage is" test "$(wc -l <"$WORK/err")" = 2
expect "nothing on the output" test ! -s "$WORK/out"
# A mistyped sub-command never opens the window, with or without options after it.
expect_code "a mistyped command" 1 captur --window desktop --out "$F/typo.png"
expect "the nearest command is named" grep -q "capture" "$WORK/err"
expect_code "a word that is no command" 1 frobnicate
expect_code "a mistyped command alone" 1 lst
expect_code "a lone name of a missing file" 1 tree.png
expect "nothing written by a typo" test ! -e "$F/typo.png"

# list: the desktop first; JSON for scripts.
expect_code "list" 0 list
expect "desktop first" bash -c "head -1 '$WORK/out' | grep -q '  desktop$'"
expect_code "list --json" 0 list --json
expect "JSON listing" "$PY" -c "import json,sys; w=json.load(open('$WORK/out'))['windows']; sys.exit(0 if w[0]['desktop'] and any(x['title']=='$TITLE' for x in w) else 1)"

# tree, and its paths back through capture --control.
expect_code "tree" 0 tree --window "$TITLE"
cp "$WORK/out" "$WORK/tree.txt"
expect_code "tree --json" 0 tree --window "title~shell sample" --json
cp "$WORK/out" "$WORK/tree.json"
ROUND=0
while IFS= read -r path; do
  zephic capture --window "$TITLE" --control "$path" --out "$F/part.bmp"
  [ "$CODE" = 0 ] || { fail "capture --control $path: exit $CODE"; ROUND=1; }
# Every path round-trips in the Win32 suite; here, in another process, every third one.
done < <("$PY" -c "import json; [print(c['path']) for c in json.load(open('$WORK/tree.json'))['controls'][1::3]]")
[ "$ROUND" = 0 ] && pass "tree paths capture from another process"

# The whole window with both maps, twice: byte-identical files.
expect_code "capture with a JSON map" 0 capture --window "$TITLE" --out "$F/a.bmp" --map "$F/a.json"
expect_code "capture with an HTML map" 0 capture --window "$TITLE" --out "$F/a2.bmp" --map "$F/a.html"
expect "the same picture again" cmp -s "$F/a.bmp" "$F/a2.bmp"
cp "$F/a.json" "$F/first.json"
cp "$F/a.html" "$F/first.html"
expect_code "again" 0 capture --window "$TITLE" --out "$F/a.bmp" --map "$F/a.json"
expect_code "again, HTML" 0 capture --window "$TITLE" --out "$F/a2.bmp" --map "$F/a.html"
expect "the same JSON again" cmp -s "$F/a.json" "$F/first.json"
expect "the same HTML again" cmp -s "$F/a.html" "$F/first.html"
expect "the HTML is valid HTML5 with one area per control" "$PY" - "$F/a.html" "$F/a.json" <<'PY'
import json, sys
import html5lib
parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
doc = parser.parse(open(sys.argv[1], 'rb'))
areas = doc.findall('.//area')
controls = json.load(open(sys.argv[2]))['controls']
img = doc.find('.//img')
ok = len(areas) == len(controls) and img.get('src') == 'a2.bmp' and all(a.get('shape') == 'rect' for a in areas)
sys.exit(0 if ok else 1)
PY

# Several shots in one run: the same files, byte for byte, as one run per shot. The files keep
# their names in two folders, so the HTML maps name their pictures alike.
mkdir -p "$F/one" "$F/many"
mapfile -t SOME < <("$PY" -c "import json; c=json.load(open('$WORK/tree.json'))['controls']; [print(x['path']) for x in (c[1], c[len(c)//2], c[-1])]")
MANY=()
SEPARATE=0
for i in 0 1 2; do
  EXT=json; [ $i = 1 ] && EXT=html
  zephic capture --window "$TITLE" --rotate 90 --control "${SOME[$i]}" --out "$F/one/s$i.png" --map "$F/one/s$i.$EXT"
  [ "$CODE" = 0 ] || SEPARATE=1
  MANY+=(--control "${SOME[$i]}" --out "$F/many/s$i.png" --map "$F/many/s$i.$EXT")
done
zephic capture --window "$TITLE" --rotate 90 --out "$F/one/whole.bmp"
[ "$CODE" = 0 ] || SEPARATE=1
expect "separate runs, one shot each" test "$SEPARATE" = 0
expect_code "one run, several shots" 0 capture --window "$TITLE" --rotate 90 "${MANY[@]}" --out "$F/many/whole.bmp"
expect "several shots equal separate runs byte for byte" diff -r "$F/one" "$F/many"
expect "every shot was written" test "$(ls "$F/many" | wc -l)" = 7
expect_code "a dangling --control" 1 capture --window "$TITLE" --control "${SOME[0]}" --out "$F/d.png" --control "${SOME[1]}"
expect "the dangling option is named" grep -qF -- "--control ${SOME[1]}" "$WORK/err"
expect_code "a wrong path in the last shot" 2 capture --window "$TITLE" --control "${SOME[0]}" --out "$F/n1.png" --control '"Nope":Button' --out "$F/n2.png"
expect "no shot written when one fails" test ! -e "$F/n1.png" -a ! -e "$F/n2.png"
expect_code "timings" 0 capture --window "$TITLE" --timings --control "${SOME[0]}" --out "$F/t.png" --map "$F/t.json"
expect "timings name every stage" bash -c "for s in startup find grab walk steps crop encode map write; do grep -qE \"^\$s +[0-9]+\\.[0-9]{3} ms\$\" '$WORK/out' || exit 1; done"

# Windows and controls that are not there, or several.
expect_code "no such window" 2 capture --window "No such window" --out "$F/x.bmp"
start_sample "ZEPHIC twin" 100 500 240000
start_sample "ZEPHIC twin" 140 520 240000
wait_listed "ZEPHIC twin"
sleep 1
expect_code "two windows match" 2 tree --window "ZEPHIC twin"
expect "both are listed" test "$(grep -c '  ZEPHIC twin$' "$WORK/err")" = 2
expect_code "no such control" 2 capture --window "$TITLE" --control '"Nope":Button' --out "$F/x.bmp"

# The window goes, or leaves the screen, during the delay. Both windows live long enough to be
# chosen on a busy machine; the two captures wait side by side.
start_sample "ZEPHIC short-lived" 300 300 15000
start_sample "ZEPHIC wanderer" 340 340 60000 15000
wait_listed "ZEPHIC short-lived"
wait_listed "ZEPHIC wanderer"
"$WINE" "$ZEPHIC" capture --window "ZEPHIC short-lived" --delay 20 --out "$F/x.bmp" >/dev/null 2>&1 &
GONE=$!
"$WINE" "$ZEPHIC" capture --window "ZEPHIC wanderer" --delay 20 --out "$F/y.bmp" >/dev/null 2>&1 &
AWAY=$!
wait "$GONE"
expect "window gone (exit 3)" test $? = 3
wait "$AWAY"
expect "window off screen (exit 3)" test $? = 3
expect "nothing written by failed captures" test ! -e "$F/x.bmp" -a ! -e "$F/y.bmp"

# Files that cannot be written: exit 4, nothing partial, earlier files intact.
mkdir "$F/folder.bmp"
expect_code "target is a folder" 4 capture --window "$TITLE" --out "$F/folder.bmp"
expect "the folder stays" test -d "$F/folder.bmp"
LONG=$(printf 'x%.0s' $(seq 1 300))
expect_code "full path too long" 4 capture --window "$TITLE" --out "$F/$LONG.bmp"
expect_code "map into a missing folder" 4 capture --window "$TITLE" --mirror --out "$F/a.bmp" --map "$F/missing/a.json"
expect "the earlier picture is intact" cmp -s "$F/a.bmp" "$F/a2.bmp"
cp "$F/a.bmp" "$F/locked.bmp"
chmod a-w "$F/locked.bmp"
expect_code "read-only target" 4 capture --window "$TITLE" --flip --out "$F/locked.bmp"
expect "the read-only file is intact" cmp -s "$F/locked.bmp" "$F/a2.bmp"
expect "no temporary files left" no_stray_files

# A command-line run writes no settings.
"$WINE" reg delete 'HKCU\Software\WIRTAM SOFT\Zephic32' /f >/dev/null 2>&1
zephic list
zephic capture --window "$TITLE" --out "$F/settings.bmp"
zephic capture --bogus
zephic captur --window desktop --out "$F/settings.png"
zephic frobnicate
"$WINE" reg query 'HKCU\Software\WIRTAM SOFT\Zephic32' >/dev/null 2>&1
expect "no settings written" test $? != 0

# One file argument opens the window with that file; a file it cannot read is reported there.
"$WINE" "$ZEPHIC" "$F/a2.bmp" >/dev/null 2>&1 &
VIEWER=$!
PIDS+=($VIEWER)
"$WINE" "$ZEPHIC" "$F/first.json" >/dev/null 2>&1 &
BROKEN=$!
PIDS+=($BROKEN)
opened() {
  zephic list
  grep -q "class=ZephicMainFrame" "$WORK/out" && grep -q "class=#32770  ZEPHIC$" "$WORK/out"
}
for i in $(seq 1 40); do opened && break; sleep 0.5; done
expect "a file argument opens the window" grep -q "class=ZephicMainFrame" "$WORK/out"
expect "an unreadable file is reported in a message box" grep -q "class=#32770  ZEPHIC$" "$WORK/out"
expect "only the unreadable file is reported" test "$(grep -c "class=#32770  ZEPHIC$" "$WORK/out")" = 1
kill "$VIEWER" "$BROKEN" 2>/dev/null

# Output through cmd, as a batch file would see it.
WINPATH=$("$WINE" winepath -w "$ZEPHIC" 2>/dev/null | tr -d '\r')
"$WINE" cmd /c "$WINPATH" --version >"$WORK/cmd.out" 2>&1
expect "version through cmd" grep -q "^ZEPHIC " "$WORK/cmd.out"
"$WINE" cmd /c "$WINPATH" tree --window "No such window" >"$WORK/cmd.out" 2>&1
expect "errors through cmd" grep -q "No such window" "$WORK/cmd.out"

echo "$FAILED failed"
[ "$FAILED" = 0 ]
