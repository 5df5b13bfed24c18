#!/usr/bin/env bash
# Builds the two downloads of the current commit into dist/ and prints their names and SHA-256
# sums:
#   zephic-VERSION-win64.zip   the program, both user guides with their pictures, the license
#                              and a read-me, to run from any folder
#   zephic-VERSION-setup.exe   a per-user installer (NSIS, installer/zephic.nsi)
# VERSION is the one of project(zephic VERSION ...) in CMakeLists.txt. The packages hold the
# commit, not uncommitted changes, and the same commit gives the same bytes: the build does not
# record where it ran, and every file carries the commit's time.
#
#   bash scripts/package.sh         (as root it installs missing Debian packages first)
#
# Environment: ZEPHIC_BUILD_DIR (default: build under the repository; the packages are built in
#              its folder package/), ZEPHIC_DIST_DIR (default: dist under the repository).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZEPHIC_BUILD_DIR:-$ROOT/build}
DIST=${ZEPHIC_DIST_DIR:-$ROOT/dist}
JOBS=$(nproc 2>/dev/null || echo 2)
source "$ROOT/scripts/lib/deps.sh"

zephic_ensure_packages || exit 1
COMMIT=$(git -C "$ROOT" rev-parse --verify -q HEAD) || { echo "not a git work tree: $ROOT" >&2; exit 1; }
EPOCH=$(git -C "$ROOT" log -1 --format=%ct "$COMMIT")
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
  echo "note: uncommitted changes are not in the packages (they hold commit ${COMMIT:0:12})"
fi

WORK=$BUILD/package
SRC=$WORK/source
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
SRC=$WORK/source
# The commit's files, unpacked again only when the commit changes, so a second run builds
# nothing.
if [ "$(cat "$WORK/commit" 2>/dev/null)" != "$COMMIT" ]; then
  rm -rf "$SRC" "$WORK/mingw" "$WORK/commit"
  mkdir -p "$SRC"
  git -C "$ROOT" archive "$COMMIT" | tar -x -C "$SRC" || exit 1
  echo "$COMMIT" >"$WORK/commit"
fi

echo "== building zephic.exe of ${COMMIT:0:12}"
# On Linux with the cross-compiler; in an MSYS2 shell on Windows with its own compiler.
SRC_SEEN=$SRC
case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*)
    TOOLCHAIN=(-G Ninja)
    SRC_SEEN=$(cygpath -m "$SRC") ;;  # the compiler sees Windows paths there
  *) TOOLCHAIN=(-DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake") ;;
esac
# No build path in the program (file names in the code) and no link time in its header.
if ! cmake -S "$SRC" -B "$WORK/mingw" "${TOOLCHAIN[@]}" -DCMAKE_BUILD_TYPE=Release -DZEPHIC_TESTS=OFF \
     -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$SRC_SEEN/=" -DCMAKE_C_FLAGS="-ffile-prefix-map=$SRC_SEEN/=" \
     -DCMAKE_EXE_LINKER_FLAGS="-Wl,--no-insert-timestamp" >"$WORK/configure.log" 2>&1; then
  tail -20 "$WORK/configure.log"
  exit 1
fi
if ! cmake --build "$WORK/mingw" --target zephic -j"$JOBS" >"$WORK/build.log" 2>&1; then
  grep -E 'error' "$WORK/build.log" | head -20
  exit 1
fi
VERSION=$(sed -n 's/^#define ZEPHIC_VERSION_TEXT "\(.*\)"$/\1/p' "$WORK/mingw/generated/zephic_version.h")
[ -n "$VERSION" ] || { echo "no version in the build's zephic_version.h" >&2; exit 1; }

# The files as they are installed, in the zip and in the installer alike.
STAGE=$WORK/stage
rm -rf "$STAGE"
mkdir -p "$STAGE"
crlf() { sed 's/\r*$/\r/'; }
cp "$WORK/mingw/src/app/zephic.exe" "$STAGE/"
cp "$SRC/docs/zephic-guide.html" "$SRC/docs/zephic-guide-en.html" "$STAGE/"
cp -r "$SRC/docs/guide" "$STAGE/guide"
crlf <"$SRC/LICENSE" >"$STAGE/LICENSE.txt"
# A byte order mark, so that every editor reads the Japanese lines as UTF-8.
{ printf '\357\273\277'; sed "s/@VERSION@/$VERSION/" "$SRC/installer/README.txt" | crlf; } >"$STAGE/README.txt"
find "$STAGE" -type d -exec chmod 755 {} + && find "$STAGE" -type f -exec chmod 644 {} +
chmod 755 "$STAGE/zephic.exe"
find "$STAGE" -exec touch -h -d "@$EPOCH" {} +
mapfile -t FILES < <(cd "$STAGE" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)

mkdir -p "$DIST"
DIST=$(cd "$DIST" && pwd)
ZIP=$DIST/zephic-$VERSION-win64.zip
SETUP=$DIST/zephic-$VERSION-setup.exe
rm -f "$ZIP" "$SETUP"

echo "== packing $(basename "$ZIP")"
# Sorted names, no folder entries, no owner or extra time fields; DOS times in UTC.
(cd "$STAGE" && printf '%s\n' "${FILES[@]}" | TZ=UTC zip -q -X -D -9 "$ZIP" -@) || exit 1
touch -d "@$EPOCH" "$ZIP"

echo "== making $(basename "$SETUP")"
# Every file's install and uninstall lines, in the same sorted order.
NSH=$WORK/files.nsh
winpath() { printf '%s' "$1" | tr '/' '\\'; }
{
  echo "!macro ZEPHIC_INSTALL_FILES"
  last=
  for f in "${FILES[@]}"; do
    dir=$(dirname "$f")
    if [ "$dir" != "$last" ]; then
      if [ "$dir" = . ]; then echo '  SetOutPath "$INSTDIR"'; else echo "  SetOutPath \"\$INSTDIR\\$(winpath "$dir")\""; fi
      last=$dir
    fi
    echo "  File \"$STAGE/$f\""
  done
  echo "!macroend"
  echo "!macro ZEPHIC_REMOVE_FILES"
  for f in "${FILES[@]}"; do echo "  Delete \"\$INSTDIR\\$(winpath "$f")\""; done
  # Folders deepest first; RMDir leaves a folder that still holds something of the user's.
  (cd "$STAGE" && find . -mindepth 1 -type d | sed 's|^\./||' | awk -F/ '{print NF "\t" $0}' |
     LC_ALL=C sort -k1,1nr -k2 | cut -f2) | while IFS= read -r d; do
    echo "  RMDir \"\$INSTDIR\\$(winpath "$d")\""
  done
  echo "!macroend"
} >"$NSH"
if ! makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$VERSION" -DSTAGE="$STAGE" -DFILES="$NSH" \
     -DICON="$SRC/res/zephic.ico" -DOUTFILE="$SETUP" "$SRC/installer/zephic.nsi" \
     >"$WORK/makensis.log" 2>&1; then
  tail -30 "$WORK/makensis.log"
  exit 1
fi
touch -d "@$EPOCH" "$SETUP"

echo
(cd "$DIST" && sha256sum "$(basename "$ZIP")" "$(basename "$SETUP")")
