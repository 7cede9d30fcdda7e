#!/bin/bash
# Runs the mingw-built test programs under Wine, in a prefix of their own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d /tmp/gloamrift-windows-tests.XXXXXX)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
"$repo/tools/wine/prefix.sh" "$prefix"
WINEPREFIX=$prefix WINEDEBUG=-all wine "$repo/out/tests/windows_tests.exe"
