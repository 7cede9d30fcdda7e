#!/bin/sh
# Refreshes the two typefaces the installer pages embed, from pinned npm packages, so the
# committed font files can always be traced back to an exact published release.
# Usage: tools/generators/fonts/fetch.sh   (needs npm; writes setup-ui/fonts/)
set -eu

INTER=@fontsource-variable/inter@5.3.0
CINZEL=@fontsource-variable/cinzel@5.3.0

root=$(cd "$(dirname "$0")/../../.." && pwd)
out="$root/setup-ui/fonts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# npm pack checks each tarball against the registry's integrity record.
(cd "$work" && npm pack --silent "$INTER" "$CINZEL" >/dev/null)
mkdir -p "$work/inter" "$work/cinzel" "$out"
tar -xzf "$work"/fontsource-variable-inter-*.tgz -C "$work/inter"
tar -xzf "$work"/fontsource-variable-cinzel-*.tgz -C "$work/cinzel"

# The subsets the pages' languages need: Latin, extended Latin (Polish, Turkish) and Cyrillic
# (Russian); Cinzel is published without Cyrillic. The style sheet gives each file the
# family's own unicode range. Inter's basic Latin "opsz" file carries both the weight and the
# optical-size axes; its other subsets are the weight-axis files, drawn at the text optical
# size, which is where every Inter size on the pages (9 to 15px) sits anyway, for two thirds
# of the bytes. Cinzel has the weight axis alone.
cp "$work/inter/package/files/inter-latin-opsz-normal.woff2" "$out/Inter.woff2"
cp "$work/inter/package/files/inter-latin-ext-wght-normal.woff2" "$out/Inter-latin-ext.woff2"
cp "$work/inter/package/files/inter-cyrillic-wght-normal.woff2" "$out/Inter-cyrillic.woff2"
cp "$work/inter/package/LICENSE" "$out/Inter-LICENSE.txt"
cp "$work/cinzel/package/files/cinzel-latin-wght-normal.woff2" "$out/Cinzel.woff2"
cp "$work/cinzel/package/files/cinzel-latin-ext-wght-normal.woff2" "$out/Cinzel-latin-ext.woff2"
cp "$work/cinzel/package/LICENSE" "$out/Cinzel-LICENSE.txt"

# The published files never change under a pinned version; a mismatch means the pin moved.
cd "$out"
sha256sum -c <<SUMS
$(cat "$root/tools/generators/fonts/SHA256SUMS")
SUMS
