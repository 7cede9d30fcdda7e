#!/bin/bash
# Takes a PNG of every page of the shipped installer, in every mode, and one overview sheet of
# them all, in one language or in each. Each image comes from its own run of
# out/Gloamrift-Setup.exe under Wine (with the test stand-in of the WebView2 runtime), opened
# with --screen= on the page, --lang= for the language and --capture= for the image.
#
# Usage: tools/dev/screenshots/screenshots.sh [FOLDER]                 English (default: out/screenshots)
#        tools/dev/screenshots/screenshots.sh --lang TAG [FOLDER]      one language, a tag of
#                                                                  setup-ui/lang/ (default:
#                                                                  out/screenshots/TAG)
#        tools/dev/screenshots/screenshots.sh --all-languages [FOLDER] every language, each in
#                                                                  FOLDER/TAG (default:
#                                                                  out/screenshots)
#   GLOAMRIFT_SCREENSHOT_DELAY  milliseconds from the page's load to the image (default 4000)
#   GLOAMRIFT_SCREENSHOT_STILL  1: the web view prefers reduced motion, so the looping
#                               animations stand still (the visual check uses this)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
out=${GLOAMRIFT_OUT_DIR:-$repo/out}
delay=${GLOAMRIFT_SCREENSHOT_DELAY:-4000}

# Languages are the catalogues' tags; English is named too, so that the machine's own display
# language never decides what the pictures show.
mapfile -t catalogues < <(cd "$repo/setup-ui/lang" && ls -- *.json | sed 's/\.json$//')
per_language=
case ${1:-} in
  --lang)
    [[ -n ${2:-} && " ${catalogues[*]} " == *" $2 "* ]] || {
      echo "screenshots: --lang takes one of: ${catalogues[*]}" >&2
      exit 2
    }
    languages=("$2")
    destination=$(realpath -m "${3:-$out/screenshots/$2}")
    ;;
  --all-languages)
    languages=("${catalogues[@]}")
    per_language=1
    destination=$(realpath -m "${2:-$out/screenshots}")
    ;;
  *)
    languages=(en)
    destination=$(realpath -m "${1:-$out/screenshots}")
    ;;
esac

# Wine needs a display; the screen leaves room for the window at any scale.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

for tool in wine montage; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (make deps)" >&2; exit 1; }
done
[ -f "$out/Gloamrift-Setup.exe" ] || { echo "screenshots: build the installer first (make build)" >&2; exit 1; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-screenshots-XXXXXX")
export WINEPREFIX=$prefix/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'cd "$repo" && python3 -m tests.harness.wine remove "$WINEPREFIX"; rm -rf "$prefix"' EXIT
# A ready prefix: a clone of GLOAMRIFT_WINE_TEMPLATE when that names one.
(cd "$repo" && python3 -m tests.harness.wine prepare "$WINEPREFIX" >/dev/null)
# One Wine server for every run, kept until the end.
wineserver -p
# Windows that Wine manages itself close at once on a display without a window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
unset GLOAMRIFT_DEBUG_PORT WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS
[ "${GLOAMRIFT_SCREENSHOT_STILL:-}" = 1 ] && export WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=--force-prefers-reduced-motion

version=$(sed -n 's/.*"product": *"\([^"]*\)".*/\1/p' "$out/versions.json")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gloamrift'
game_dir='C:\Games\Gloamrift'

# An installation as the record tells of it, with the given version; "none" for no record.
installed() {
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  [ "$1" = none ] && return
  local unix_dir=$WINEPREFIX/drive_c/Games/Gloamrift
  mkdir -p "$unix_dir" && : >"$unix_dir/Gloamrift.exe"
  wine reg add "$key" /v InstallLocation /t REG_SZ /d "$game_dir" /f >/dev/null
  wine reg add "$key" /v DisplayVersion /t REG_SZ /d "$1" /f >/dev/null
}

# shoot NAME PAGE [ARGUMENT...]: one run of the installer, opened at PAGE, saved as NAME.png.
shoot() {
  local name=$1 page=$2
  shift 2
  local image=$folder/$name.png
  local code=0
  timeout 90 wine "$out/Gloamrift-Setup.exe" "$@" "--lang=$lang" "--screen=$page" \
    "--capture=Z:${image//\//\\}|$delay" || code=$?
  if [ "$code" -ne 0 ] || [ ! -s "$image" ]; then
    echo "screenshots: $name: exit code $code, no image" >&2
    exit 1
  fi
  shots+=("$image")
  echo "  $name.png"
}

# The pages of each mode; the progress page at a few values.
install_pages=(welcome license dest progress:25 progress:75 "done" error)
uninstall_pages=(unconfirm progress:50 "done" error)

# sheet LANGUAGE FOLDER: every page in one language, and the overview sheet of them.
sheet() {
  lang=$1 folder=$2
  shots=()
  mkdir -p "$folder"
  rm -f "$folder"/*.png
  echo "screenshots: $lang, writing to $folder"
  for mode in install update reinstall uninstall; do
    case $mode in
      install) installed none ;;
      update) installed 0.1.0.0 ;;
      reinstall | uninstall) installed "$version" ;;
    esac
    if [ "$mode" = uninstall ]; then
      for page in "${uninstall_pages[@]}"; do shoot "uninstall-${page/:/-}" "$page" --uninstall --from-temp; done
    else
      for page in "${install_pages[@]}"; do shoot "$mode-${page/:/-}" "$page"; done
    fi
  done

  # The sheet: one row per mode, the pages in flow order.
  montage -label '%t' -font DejaVu-Sans -pointsize 14 -fill '#ddd' -background '#05040a' \
    -tile 7x -geometry 480x300+8+8 \
    "${shots[@]}" -depth 8 "$folder/overview.png"
}

start=$SECONDS
for tag in "${languages[@]}"; do sheet "$tag" "$destination${per_language:+/$tag}"; done
echo "screenshots: ${#languages[@]} language(s), ${#shots[@]} pages each, with overview.png, in $destination" \
  "($((SECONDS - start)) s)"
