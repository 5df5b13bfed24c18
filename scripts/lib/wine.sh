# A private X display and a throw-away Wine prefix for running the Windows build.
# Sourced by the scripts in scripts/.

ZEPHIC_XVFB_PID=""
ZEPHIC_OWN_PREFIX=""

# Starts Xvfb at the given colour depth (and screen size, 1280x1024 unless given) on the first
# free display from :91 on and exports DISPLAY. Other sessions may use the common display
# numbers, so their lock files are honoured.
zephic_start_xvfb() {
  local depth=${1:-24} size=${2:-1280x1024} n
  for n in $(seq 91 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x$depth" -nolisten tcp >/dev/null 2>&1 &
    ZEPHIC_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$ZEPHIC_XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "Could not start Xvfb" >&2
  return 1
}

zephic_stop_xvfb() {
  if [ -n "$ZEPHIC_XVFB_PID" ]; then
    kill "$ZEPHIC_XVFB_PID" 2>/dev/null
    wait "$ZEPHIC_XVFB_PID" 2>/dev/null
    ZEPHIC_XVFB_PID=""
  fi
}

# Creates a fresh 64-bit prefix in the given folder and sets it up so that pictures look as on
# Windows: Wine draws window frames itself (no window manager runs on Xvfb) and has its fonts.
zephic_make_prefix() {
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  ZEPHIC_OWN_PREFIX="$1"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  # Japanese texts: the UI fonts fall back to IPA Gothic for the glyphs they lack, and the
  # Japanese dialog fonts the resources name map to it.
  cp /usr/share/fonts/opentype/ipafont-gothic/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  local face
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" System; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f >/dev/null 2>&1
  done
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d 'IPAPGothic' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d 'IPAPGothic' /f >/dev/null 2>&1
  wineserver -w
}

# Keeps one wineserver alive for the whole run: otherwise every test process pays for
# starting and stopping one.
zephic_start_wineserver() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
}

zephic_stop_wineserver() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}

zephic_remove_prefix() {
  [ -n "$ZEPHIC_OWN_PREFIX" ] && rm -rf "$ZEPHIC_OWN_PREFIX"
  ZEPHIC_OWN_PREFIX=""
}
