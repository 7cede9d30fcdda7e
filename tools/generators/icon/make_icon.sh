#!/bin/sh
# Renders the product icon from its vector source into one .ico with the seven sizes that
# Windows picks from (16 to 256 pixels, 32-bit with alpha; the 256 image stored as PNG).
# Usage: make_icon.sh SOURCE.svg OUTPUT.ico
set -eu
source=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$source" -o "$work/icon-$size.png"
done
icotool -c -o "$output.tmp" \
  "$work/icon-16.png" "$work/icon-24.png" "$work/icon-32.png" "$work/icon-48.png" \
  "$work/icon-64.png" "$work/icon-128.png" -r "$work/icon-256.png"
mv "$output.tmp" "$output"
