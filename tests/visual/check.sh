#!/bin/bash
# The visual check: every page of the installer, captured with the looping animations stilled
# (tools/dev/screenshots/screenshots.sh), compared with its reference in tests/visual/reference/:
# in English, and in Arabic (reference/ar/), whose window is mirrored, where a change to the
# layout that English does not show is most likely to break something.
#
# The drifting motes of the particle canvas move even then, so each page is compared in two
# regions with tolerances that they cannot reach:
#   panel  the glass panel: the motes pass behind it, blurred and dimmed; a strict comparison
#   page   the whole page at half size: a mote is a few pixels there; a looser comparison
# A region fails when more of its pixels than its share differ by more than its fuzz. In a
# mirrored window the panel lies on the other side: its region is mirrored with it. A failed
# page leaves its capture and a difference image (changes in red) in out/visual/.
#
# Usage: tests/visual/check.sh            compare
#        tests/visual/check.sh --refresh  take new references (after a change that is meant)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
out=${GLOAMRIFT_OUT_DIR:-$repo/out}
references=$repo/tests/visual/reference
results=$out/visual

# name  geometry at full size (WxH+X+Y)  fuzz  share of the region's pixels that may differ
# The motes alone make a page differ in about 1,000 of its 144,000 half-size pixels (1,265 at
# most over 50 pages, once 1,443): the page's share leaves them room, 2,160.
regions=(
  "panel 440x440+496+88 12% 0.008"
  "page 960x600+0+0 18% 0.015"
)

# The languages checked, each with the folder of its references below $references and whether
# its window is mirrored.
languages=(
  "en . ltr"
  "ar ar rtl"
)

# The region at full size for a window of the given direction: mirrored across the 960 pixels.
placed() {
  local geometry=$1 direction=$2
  [ "$direction" = rtl ] || { echo "$geometry"; return; }
  awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1, $2, 960 - $1 - $3, $4 }' <<<"$geometry"
}

captures=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-visual-XXXXXX")
trap 'rm -rf "$captures"' EXIT
# A stilled page has settled once its page change (a 450 ms transition, started when the page
# has loaded) is over; 1.5 s from the load leaves that a wide margin on a slow machine.
for language in "${languages[@]}"; do
  read -r tag folder _ <<<"$language"
  GLOAMRIFT_SCREENSHOT_STILL=1 GLOAMRIFT_SCREENSHOT_DELAY=${GLOAMRIFT_SCREENSHOT_DELAY:-1500} \
    "$repo/tools/dev/screenshots/screenshots.sh" --lang "$tag" "$captures/$folder" >/dev/null
done

# The references are kept at half size: small in the repository, and a mote is smaller there.
half() { convert "$1" -filter Box -resize 50% -strip -define png:compression-level=9 "$2"; }

if [ "${1:-}" = --refresh ]; then
  for language in "${languages[@]}"; do
    read -r tag folder _ <<<"$language"
    mkdir -p "$references/$folder"
    rm -f "$references/$folder"/*.png
    for capture in "$captures/$folder"/*.png; do
      [ "$(basename "$capture")" = overview.png ] || half "$capture" "$references/$folder/$(basename "$capture")"
    done
  done
  echo "visual: $(find "$references" -name '*.png' | wc -l) references written to $references"
  exit 0
fi

rm -rf "$results"
failed=0
checked=0
for language in "${languages[@]}"; do
  read -r tag folder direction <<<"$language"
  for reference in "$references/$folder"/*.png; do
    [ -f "$reference" ] || continue
    page=$(basename "$reference" .png)
    name=$([ "$folder" = . ] && echo "$page" || echo "$tag-$page")
    capture=$captures/$folder/$page.png
    if [ ! -f "$capture" ]; then
      echo "visual: $name: no capture of this page" >&2
      failed=1
      continue
    fi
    half "$capture" "$captures/$name.half.png"
    for region in "${regions[@]}"; do
      read -r label geometry fuzz share <<<"$region"
      geometry=$(placed "$geometry" "$direction")
      # At half size: halve every number of the geometry.
      crop=$(awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1 / 2, $2 / 2, $3 / 2, $4 / 2 }' <<<"$geometry")
      area=$(awk -F'[x+]' '{ print ($1 / 2) * ($2 / 2) }' <<<"$geometry")
      differing=$(compare -metric AE -fuzz "$fuzz" \
        \( "$reference" -crop "$crop" +repage \) \( "$captures/$name.half.png" -crop "$crop" +repage \) \
        null: 2>&1 || true)
      allowed=$(awk -v a="$area" -v s="$share" 'BEGIN { printf "%d", a * s }')
      if ! [[ $differing =~ ^[0-9]+$ ]] || [ "$differing" -gt "$allowed" ]; then
        mkdir -p "$results"
        cp "$capture" "$results/$name.png"
        compare -fuzz "$fuzz" "$reference" "$captures/$name.half.png" "$results/$name.diff.png" 2>/dev/null || true
        echo "visual: $name: $label differs in $differing pixels (at most $allowed): see $results/$name.png" \
          "and $name.diff.png" >&2
        failed=1
      fi
    done
    checked=$((checked + 1))
  done
done
[ "$checked" -gt 0 ] || { echo "visual: no references in $references (tests/visual/check.sh --refresh)" >&2; exit 1; }
[ "$failed" -eq 0 ] && echo "visual: $checked pages match their references"
exit "$failed"
