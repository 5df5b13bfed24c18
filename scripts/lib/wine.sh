# A private X display and a throw-away Wine prefix for running the Windows build.
# Sourced by the scripts in scripts/.

ZEPHIC_XVFB_PID=""
ZEPHIC_XEPHYR_PID=""
ZEPHIC_OWN_PREFIX=""

# Waits up to 5 s for display :N's socket while the server's process lives.
zephic_wait_for_display() {  # n pid
  local i
  for i in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$1" ] && break
    sleep 0.1
  done
  kill -0 "$2" 2>/dev/null && [ -e "/tmp/.X11-unix/X$1" ]
}

# Display numbers from :91 on that no other session holds (their lock files are honoured:
# other sessions may use the common numbers).
zephic_free_displays() {
  local n
  for n in $(seq 91 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || echo "$n"
  done
}

# Starts Xvfb at the given colour depth (and size, default 1280x1024) on a free display and
# exports DISPLAY.
zephic_start_xvfb() {
  local depth=${1:-24} size=${2:-1280x1024} n
  for n in $(zephic_free_displays); do
    Xvfb ":$n" -screen 0 "${size}x$depth" -nolisten tcp >/dev/null 2>&1 &
    ZEPHIC_XVFB_PID=$!
    if zephic_wait_for_display "$n" "$ZEPHIC_XVFB_PID"; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "Could not start Xvfb" >&2
  return 1
}

# Starts a display of two monitors side by side at depth 24 and exports DISPLAY: Xephyr with
# a 1280x1024 and a 1024x768 screen joined by Xinerama, inside a private Xvfb that only hosts
# it. (Xvfb's own Xinerama stacks every screen at (0, 0).) Run zephic_monitors_from_xinerama
# on the prefix too, or Wine sees one monitor.
zephic_start_two_monitors() {
  zephic_start_xvfb 24 2400x1100 || return 1
  local host=$DISPLAY n
  for n in $(zephic_free_displays); do
    DISPLAY=$host Xephyr ":$n" +xinerama -screen 1280x1024+0+0 -screen 1024x768+1280+0 \
      -nolisten tcp >/dev/null 2>&1 &
    ZEPHIC_XEPHYR_PID=$!
    if zephic_wait_for_display "$n" "$ZEPHIC_XEPHYR_PID"; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "Could not start Xephyr" >&2
  zephic_stop_two_monitors
  return 1
}

zephic_stop_two_monitors() {
  if [ -n "$ZEPHIC_XEPHYR_PID" ]; then
    kill "$ZEPHIC_XEPHYR_PID" 2>/dev/null
    wait "$ZEPHIC_XEPHYR_PID" 2>/dev/null
    ZEPHIC_XEPHYR_PID=""
  fi
  zephic_stop_xvfb
}

# Makes Wine in the current prefix read its monitors from Xinerama (its XRandR path reports one
# monitor per X screen) and take the second, right-hand screen as the primary monitor, so the
# first one lies left of it at negative coordinates. Takes effect at the next wineserver start.
zephic_monitors_from_xinerama() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /d 1 /f >/dev/null 2>&1
  wineserver -w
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
  # Title bars are drawn in the bold face, which is linked by its own name.
  local face
  for face in Tahoma "Tahoma Bold" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" System; do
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
