#!/usr/bin/env bash
# The downloads as a user meets them, under Wine in a fresh prefix of its own: the zip unpacked
# into a folder runs and captures a window and writes nothing beside itself; the installer, run
# silently, puts the files, the Start-menu shortcut, "Open with" and the entry in the installed
# programs in place, opens a picture through the registered command line, and its uninstaller
# takes all of it away again, the settings only when asked to. A second round installs in
# Japanese into a folder of the user's with a space in its name, with the program on a PATH
# that already has entries, updates that install, and uninstalls with /PURGE. Prints "ok:" or
# "FAILED:" per check and a last line "N passed, M failed".
#
#   bash installer/package_test.sh DIST VERSION SAMPLE_EXE      (DISPLAY set: an X server)
set -u
DIST=$1
VERSION=$2
SAMPLE=$3
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
source "$ROOT/scripts/lib/wine.sh"
PY=$(command -v /usr/bin/python3 || command -v python3)
REG="$PY $HERE/regfile.py"
WORK=$(mktemp -d)
PASSED=0
FAILED=0
PIDS=()

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

pass() { echo "ok: $1"; PASSED=$((PASSED + 1)); }
fail() { echo "FAILED: $1"; FAILED=$((FAILED + 1)); }
expect() {  # description command...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
same() {  # description expected actual
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$3', expected '$2'"; fi
}

ZIP=$DIST/zephic-$VERSION-win64.zip
SETUP=$DIST/zephic-$VERSION-setup.exe
expect "the zip is there" test -s "$ZIP"
expect "the installer is there" test -s "$SETUP"

echo "== a fresh Wine prefix"
zephic_make_prefix "$WORK/prefix"
# No menu entries on the desktop that runs Wine.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
C=$WINEPREFIX/drive_c

winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unixpath() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
wine_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
# Exports a key to $WORK/key.reg; fails when there is no such key.
export_key() { rm -f "$WORK/key.reg"; wine reg export "$1" "$WORK/key.reg" /y >/dev/null 2>&1 && [ -s "$WORK/key.reg" ]; }
reg_get() {  # key [value]: prints the data
  export_key "$1" && $REG get "$WORK/key.reg" "$@"
}
# What the installer may touch, to compare before and after: HKCU without Wine's own keys and
# the settings (checked on their own), and every file under drive C but Windows' folder and
# the temporary folder, where the uninstaller copies itself to run (Windows removes the copy at
# the next start, as it does for every uninstaller of this kind).
state() {  # file
  wine reg export HKCU "$WORK/hkcu.reg" /y >/dev/null 2>&1
  {
    $REG state "$WORK/hkcu.reg" 'HKEY_CURRENT_USER\Software\Wine' 'HKEY_CURRENT_USER\Software\WIRTAM SOFT'
    (cd "$C" && find . -path ./windows -prune -o -path "./${TEMP_REL}" -prune -o -print | LC_ALL=C sort)
  } >"$1"
}
PROBE_WIDTH=37
PROBE_HEIGHT=23
# A PNG of one colour that nothing else on the screen has.
make_probe() {  # file
  "$PY" - "$1" "$PROBE_WIDTH" "$PROBE_HEIGHT" <<'PY'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
raw = b"".join(b"\0" + bytes([0x12, 0xA4, 0x5E]) * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
open(path, "wb").write(png)
PY
}
# Pixels of the probe's colour in a 24- or 32-bit BMP.
probe_pixels() {  # bmp
  "$PY" - "$1" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", b, 10)[0]
width, height = struct.unpack_from("<ii", b, 18)
step = struct.unpack_from("<H", b, 28)[0] // 8
row = (width * step + 3) & ~3
want = bytes([0x5E, 0xA4, 0x12])
print(sum(1 for y in range(abs(height)) for x in range(width)
          if b[offset + y * row + x * step:offset + y * row + x * step + 3] == want))
PY
}
wait_for_window() {  # exe selector-grep
  local i
  for i in $(seq 1 60); do
    wine "$1" list 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.5
  done
  return 1
}
# Opens the probe through the command that "Open with" of the extension leads to and checks
# that the program shows it, pixel for pixel.
open_with() {  # extension-key picture
  local progid command exe shown
  progid=$(export_key "HKCU\\Software\\Classes\\$1\\OpenWithProgids" && $REG names "$WORK/key.reg" "HKEY_CURRENT_USER\\Software\\Classes\\$1\\OpenWithProgids" | head -1)
  command=$(reg_get "HKEY_CURRENT_USER\\Software\\Classes\\$progid\\shell\\open\\command")
  # The command line quotes the program and the file, so that spaces in either are safe.
  exe=$(printf '%s' "$command" | sed -n 's/^"\([^"]*\)" "%1"$/\1/p')
  [ -n "$exe" ] || { echo "    command line: $command"; return 1; }
  exe=$(unixpath "$exe")
  wine "$exe" "$(winpath "$2")" >/dev/null 2>&1 &
  local viewer=$!
  PIDS+=($viewer)
  wait_for_window "$exe" "class=ZephicMainFrame" || { kill "$viewer"; return 1; }
  sleep 1
  wine "$exe" capture --window class=ZephicMainFrame --out "$WORK/shown.bmp" >/dev/null 2>&1
  kill "$viewer" 2>/dev/null
  wait "$viewer" 2>/dev/null
  shown=$(probe_pixels "$WORK/shown.bmp" 2>/dev/null || echo 0)
  [ "$shown" -ge $((PROBE_WIDTH * PROBE_HEIGHT)) ] || { echo "    $shown pixels of the picture shown"; return 1; }
}
installed_files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# The type name of the "Open with" entry in one of the installer's languages.
type_name() {  # LANG_ENGLISH | LANG_JAPANESE
  sed -n "s/^LangString PictureType \${$1} \"\(.*\)\"$/\1/p" "$HERE/zephic.nsi"
}
# Runs a program of the prefix with the arguments, in the locale given (the system's language
# as the installer sees it), and waits until the prefix has no process left.
run_silently() {  # locale program args...
  local locale=$1
  shift
  env LC_ALL="$locale" wine "$@" >/dev/null 2>&1
  local code=$?
  # The uninstaller runs on as a copy of itself: wait for every process of the prefix.
  wineserver -w
  return $code
}

TEMP_REL=$(realpath -m "$(unixpath "$(wine_env TEMP)")")
TEMP_REL=${TEMP_REL#"$(realpath "$C")"/}
LOCALAPPDATA=$(wine_env LOCALAPPDATA)
PROGRAMS_MENU=$(unixpath "$(wine_env APPDATA)")"/Microsoft/Windows/Start Menu/Programs"
SETUP_WIN=$(winpath "$SETUP")
SETTINGS='HKCU\Software\WIRTAM SOFT\Zephic32\Window'
UNINSTALL='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEPHIC'
CLASSES='HKEY_CURRENT_USER\Software\Classes'
mkdir -p "$WORK/my pictures" "$WORK/out"
PROBE="$WORK/my pictures/probe.png"
make_probe "$PROBE"

echo "== the portable zip"
PORTABLE="$WORK/portable zephic"
mkdir -p "$PORTABLE"
unzip -q "$ZIP" -d "$PORTABLE"
EXPECTED=$( (printf '%s\n' LICENSE.txt README.txt zephic.exe zephic-guide.html zephic-guide-en.html
            cd "$ROOT/docs" && find guide -type f -name '*.png') | LC_ALL=C sort)
same "the zip holds the program, the guides with their pictures, license and read-me, sorted" \
  "$EXPECTED" "$(zipinfo -1 "$ZIP")"
COMMIT_TIME=$(git -C "$ROOT" log -1 --format=%ct HEAD)
expect "every entry carries the commit's time" "$PY" - "$ZIP" "$COMMIT_TIME" <<'PY'
import calendar, sys, zipfile
times = {calendar.timegm(i.date_time + (0, 0, 0)) for i in zipfile.ZipFile(sys.argv[1]).infolist()}
sys.exit(0 if len(times) == 1 and abs(times.pop() - int(sys.argv[2])) <= 2 else 1)
PY
expect "the guides' pictures are beside them" "$PY" - "$PORTABLE" <<'PY'
import os, re, sys
folder = sys.argv[1]
pictures = [src for page in ("zephic-guide.html", "zephic-guide-en.html")
            for src in re.findall(r'src="([^"]+)"', open(os.path.join(folder, page), encoding="utf-8").read())]
sys.exit(0 if pictures and all(os.path.isfile(os.path.join(folder, p)) for p in pictures) else 1)
PY
expect "the read-me names the version" grep -qF "ZEPHIC $VERSION" "$PORTABLE/README.txt"
BEFORE=$(find "$PORTABLE" -printf '%P %s %T@\n' | LC_ALL=C sort)
same "zephic --version from the unpacked folder" "ZEPHIC $VERSION" \
  "$(wine "$PORTABLE/zephic.exe" --version 2>/dev/null | tr -d '\r')"
TITLE="ZEPHIC package sample"
wine "$SAMPLE" "$TITLE" 600 40 120000 >/dev/null 2>&1 &
PIDS+=($!)
expect "the unpacked program lists the sample window" wait_for_window "$PORTABLE/zephic.exe" "  $TITLE"
(cd "$WORK/out" && wine "$PORTABLE/zephic.exe" capture --window "$TITLE" --out sample.png --map sample.json >/dev/null 2>&1)
same "the unpacked program captures the sample window" 0 $?
expect "with a PNG and a map of its controls" "$PY" - "$WORK/out/sample.png" "$WORK/out/sample.json" <<'PY'
import json, sys
png = open(sys.argv[1], "rb").read(8)
controls = json.load(open(sys.argv[2]))["controls"]
sys.exit(0 if png == b"\x89PNG\r\n\x1a\n" and controls[0]["class"] == "ZephicSampleWindow" and len(controls) > 10 else 1)
PY
same "the unpacked program writes nothing beside itself" "$BEFORE" \
  "$(find "$PORTABLE" -printf '%P %s %T@\n' | LC_ALL=C sort)"
kill "${PIDS[@]}" 2>/dev/null
wineserver -w

# Checks what an install made in the folder (Windows path); $1 tells which round for messages.
check_install() {  # round folder-windows
  local round=$1 dir_win=$2 dir
  dir=$(unixpath "$dir_win")
  same "$round: the program, guides, license, read-me and uninstaller are installed" \
    "$(printf '%s\n' $EXPECTED uninstall.exe | LC_ALL=C sort)" "$(installed_files "$dir")"
  expect "$round: the installed files are the zip's" diff -r -x uninstall.exe "$PORTABLE" "$dir"
  expect "$round: a Start-menu shortcut to the program" \
    bash -c "tr -d '\\000' <\"\$1\" | grep -qiF \"\$2\"" _ "$PROGRAMS_MENU/ZEPHIC.lnk" "$dir_win\\zephic.exe"
  same "$round: installed programs: the name" ZEPHIC "$(reg_get "$UNINSTALL" DisplayName)"
  same "$round: installed programs: the version" "$VERSION" "$(reg_get "$UNINSTALL" DisplayVersion)"
  same "$round: installed programs: the publisher" "WIRTAM SOFT" "$(reg_get "$UNINSTALL" Publisher)"
  same "$round: installed programs: the folder" "$dir_win" "$(reg_get "$UNINSTALL" InstallLocation)"
  same "$round: installed programs: the uninstaller" "\"$dir_win\\uninstall.exe\"" "$(reg_get "$UNINSTALL" UninstallString)"
  local kb actual
  kb=$(find "$dir" -type f -printf '%s\n' | awk '{s += $1} END {print int(s / 1024)}')
  actual=$(reg_get "$UNINSTALL" EstimatedSize)
  expect "$round: installed programs: the size ($actual KB for $kb KB of files)" \
    test "${actual:-0}" -ge $((kb * 95 / 100)) -a "${actual:-0}" -le $((kb * 105 / 100 + 4))
  local ext
  for ext in .png .bmp; do
    same "$round: $ext offers the program in Open with" ZEPHIC.Picture \
      "$(export_key "$CLASSES\\$ext\\OpenWithProgids" && $REG names "$WORK/key.reg" "$CLASSES\\$ext\\OpenWithProgids")"
    expect "$round: $ext is not made the program's own" not_default "$ext"
    expect "$round: the program lists $ext among its types" \
      has_value "$CLASSES\\Applications\\zephic.exe\\SupportedTypes" "$ext"
  done
  local command="\"$dir_win\\zephic.exe\" \"%1\""
  same "$round: the Open with command line" "$command" "$(reg_get "$CLASSES\\ZEPHIC.Picture\\shell\\open\\command")"
  same "$round: the program's own command line" "$command" \
    "$(reg_get "$CLASSES\\Applications\\zephic.exe\\shell\\open\\command")"
  same "$round: zephic --version from the installed folder" "ZEPHIC $VERSION" \
    "$(wine "$dir/zephic.exe" --version 2>/dev/null | tr -d '\r')"
}

path_runs() { wine cmd /c zephic --version 2>/dev/null | tr -d '\r' | grep -qxF "ZEPHIC $VERSION"; }
not_on_path() { ! path_runs; }
has_value() { reg_get "$@" >/dev/null; }
not_default() { ! reg_get "$CLASSES\\$1" >/dev/null; }

echo "== install with the defaults, in English"
state "$WORK/state0"
USER_PATH=$(reg_get 'HKEY_CURRENT_USER\Environment' Path)
run_silently en_US.UTF-8 "$SETUP" /S
same "the installer ends with 0" 0 $?
DIR_WIN="$LOCALAPPDATA\\Programs\\ZEPHIC"
check_install "default" "$DIR_WIN"
same "the Open with entry speaks English" "$(type_name LANG_ENGLISH)" "$(reg_get "$CLASSES\\ZEPHIC.Picture")"
same "the PATH is left alone by default" "$USER_PATH" "$(reg_get 'HKEY_CURRENT_USER\Environment' Path)"
expect "so zephic is not found from a console" not_on_path
expect "a PNG opens through the registered Open with command line" open_with .png "$PROBE"
# What the program keeps when it has run.
wine reg add "$SETTINGS" /v MainWidth /t REG_DWORD /d 700 /f >/dev/null 2>&1
wineserver -w

echo "== uninstall, silently"
run_silently C.UTF-8 "$(unixpath "$DIR_WIN")/uninstall.exe" /S
state "$WORK/state0-after"
expect "nothing the installer made is left" diff "$WORK/state0" "$WORK/state0-after"
expect "the settings stay" bash -c "wine reg query '$SETTINGS' /v MainWidth >/dev/null 2>&1"

echo "== install in Japanese into a folder of the user's, on a PATH with entries"
mkdir -p "$C/My Tools"
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\tools;%USERPROFILE%\bin' /f >/dev/null 2>&1
wineserver -w
state "$WORK/state1"
DIR_WIN='C:\My Tools\ZEPHIC'
# /D= takes the rest of the command line, spaces and all: through cmd, which passes it as it is.
run_silently ja_JP.UTF-8 cmd /c "$SETUP_WIN /S /PATH /D=$DIR_WIN"
same "the installer ends with 0" 0 $?
check_install "chosen folder" "$DIR_WIN"
same "the Open with entry speaks Japanese" "$(type_name LANG_JAPANESE)" "$(reg_get "$CLASSES\\ZEPHIC.Picture")"
same "the folder is added to the end of the user's PATH" "C:\\tools;%USERPROFILE%\\bin;$DIR_WIN" \
  "$(reg_get 'HKEY_CURRENT_USER\Environment' Path)"
expect "zephic --version from the PATH" path_runs
expect "the .bmp entry's command line opens a picture, from a folder with a space" open_with .bmp "$PROBE"

echo "== update: the same installer again, silently, no options"
run_silently ja_JP.UTF-8 "$SETUP" /S
same "the update ends with 0" 0 $?
check_install "update" "$DIR_WIN"
expect "the update stays in the chosen folder" test ! -e "$(unixpath "$LOCALAPPDATA")/Programs/ZEPHIC"
same "the update keeps the PATH entry, once" "C:\\tools;%USERPROFILE%\\bin;$DIR_WIN" \
  "$(reg_get 'HKEY_CURRENT_USER\Environment' Path)"
expect "the update keeps the settings" bash -c "wine reg query '$SETTINGS' /v MainWidth >/dev/null 2>&1"

echo "== uninstall with /PURGE"
run_silently C.UTF-8 "$(unixpath "$DIR_WIN")/uninstall.exe" /S /PURGE
state "$WORK/state1-after"
expect "nothing the installer made is left, the PATH is as before" diff "$WORK/state1" "$WORK/state1-after"
expect "the settings go with /PURGE" bash -c "! wine reg query 'HKCU\\Software\\WIRTAM SOFT' >/dev/null 2>&1"
expect "the user's folder stays" test -d "$C/My Tools"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" = 0 ]
