#!/bin/sh
# Renders the installer pages' pictures from their SVG sources in this folder:
#   bg.svg     -> setup-ui/art/bg.webp      1456 x 816, lossy
#   emblem.svg -> setup-ui/art/emblem.webp   256 x 256, lossy, no alpha
# Needs rsvg-convert (librsvg2-bin) and cwebp (webp). The same tool versions give the same
# bytes; the outputs are committed because the installer embeds them.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../../setup-ui/art"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

render() { # name width height cwebp-options...
  name=$1 width=$2 height=$3
  shift 3
  rsvg-convert -w "$width" -h "$height" -b '#05040a' "$here/$name.svg" -o "$work/$name.png"
  cwebp -quiet -m 6 -metadata none "$@" "$work/$name.png" -o "$out/$name.webp"
  echo "$name.webp: $(wc -c <"$out/$name.webp") bytes"
}

render bg 1456 816 -q 84
render emblem 256 256 -q 88 -noalpha
