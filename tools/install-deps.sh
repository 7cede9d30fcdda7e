#!/bin/sh
# Installs what building and testing need on a fresh Debian machine. Packages that are
# already present are skipped, so a second run costs a moment only.
set -eu

packages="
  bc cmake make python3 g++ googletest libgtest-dev nlohmann-json3-dev unicode-data
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth xdotool locales
  librsvg2-bin webp icoutils
  nsis time clang-format
  osslsigncode openssl python3-yaml
  clang libclang-rt-dev
  chromium fonts-noto-cjk
  imagemagick
"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done

# Node.js may come from elsewhere (NodeSource ships npm inside its nodejs package).
command -v node >/dev/null || missing="$missing nodejs"
command -v npm >/dev/null || missing="$missing npm"

if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
