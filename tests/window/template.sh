#!/bin/bash
# Prepares the template Wine prefix of the setup window tests at DIR: a ready prefix
# (tests/harness/wine.py: a clone of GLOAMRIFT_WINE_TEMPLATE, or else tools/standins/wine/prefix.sh's,
# with the PowerShell and WebView2 stand-ins in place), with windows that Wine manages itself (on a
# display without a window manager Wine otherwise waits 2 s for a manager that never answers
# each time a window is hidden, so every close would take that long).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(realpath -m "$1")
(cd "$repo" && python3 -m tests.harness.wine prepare "$prefix")
export WINEPREFIX=$prefix WINEDEBUG=-all
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
wineserver -w
