#!/bin/sh
# Installs what building and testing need on a fresh Debian machine. Packages that are
# already present are skipped, so a second run costs a moment only.
set -eu

# What building the installer and running it need (make installer, make demo)...
installer_packages="
  cmake make python3 g++ nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64 librsvg2-bin icoutils
"
# ...and what the tests, the fuzz targets, the benchmarks and the release add.
test_packages="
  googletest libgtest-dev unicode-data
  xvfb xauth xdotool locales
  webp
  nsis time clang-format
  osslsigncode openssl python3-yaml
  clang libclang-rt-dev lld
  chromium fonts-noto-cjk fonts-noto-ui-core
  imagemagick
"

# Usage: install-deps.sh [--installer]
case ${1:-} in
  --installer) packages=$installer_packages ;;
  "") packages="$installer_packages $test_packages" ;;
  *) echo "usage: install-deps.sh [--installer]" >&2; exit 2 ;;
esac

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done

# Node.js may come from elsewhere (NodeSource ships npm inside its nodejs package).
if [ "${1:-}" != --installer ]; then
  command -v node >/dev/null || missing="$missing nodejs"
  command -v npm >/dev/null || missing="$missing npm"
fi

if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
