# Makes sure the Debian packages that building and testing need are present.
# Sourced by the scripts in scripts/. Installs what is missing when run as root.

ZEPHIC_DEB_PACKAGES=(
  cmake make g++ googletest libgtest-dev libbenchmark-dev python3
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine64 wine xvfb xserver-xephyr xauth x11-utils fonts-wine fonts-ipafont-gothic imagemagick
  zlib1g-dev libz-mingw-w64-dev libpng-dev python3-html5lib nlohmann-json3-dev
  git clang-format nsis zip unzip python3-yaml
)

zephic_missing_packages() {
  local missing=() p
  for p in "${ZEPHIC_DEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

zephic_ensure_packages() {
  # Elsewhere (MSYS2 on Windows) the packages are the user's to install: the README says which.
  command -v dpkg-query >/dev/null 2>&1 || return 0
  local missing
  missing=$(zephic_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: $missing" >&2
    echo "Install them with:  sudo apt-get update && sudo apt-get install -y $missing" >&2
    echo "or run this script as root, which installs them." >&2
    return 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null || {
    echo "apt-get could not install: $missing" >&2
    return 1
  }
}
