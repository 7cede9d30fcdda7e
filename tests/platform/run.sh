#!/bin/bash
# Runs the mingw-built test program under Wine, in a prefix of its own (tests/harness/wine.py: a
# clone of GLOAMRIFT_WINE_TEMPLATE when that names one); arguments go to it (--gtest_filter=PATTERN).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-platform-tests.XXXXXX")
trap 'cd "$repo" && python3 -m tests.harness.wine remove "$prefix"' EXIT
(cd "$repo" && python3 -m tests.harness.wine prepare "$prefix")
WINEPREFIX=$prefix WINEDEBUG=-all wine "$repo/out/tests/platform_tests.exe" "$@"
