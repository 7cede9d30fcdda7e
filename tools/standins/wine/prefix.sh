#!/bin/bash
# Prepares a Wine prefix at DIR that is ready to run the installer: a fresh 64-bit prefix,
# with the test stand-ins that the build made (PowerShell, the WebView2 runtime) put where
# the installer looks for the real ones, and a user profile whose desktop, documents and
# other shell folders are its own: a new prefix links them to the host's home folder, so a
# desktop shortcut would land there, shared by every prefix. Usage: prefix.sh DIR
set -euo pipefail

prefix=$(realpath -m "$1")
repo=$(cd "$(dirname "$0")/../../.." && pwd)
out=${GLOAMRIFT_OUT_DIR:-$repo/out}

# winemenubuilder is off from the start: it mirrors every shortcut made in the prefix as a menu
# entry and icons in the host's home (~/.local/share), outside the prefix.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$prefix"
wineboot -i >/dev/null 2>&1
# ...and stays off for every later run in the prefix and its clones.
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d '' /f >/dev/null 2>&1
# A crashing program must end, not wait for someone to close Wine's crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
profile=$prefix/drive_c/users/$(id -un)
for name in Desktop Documents Downloads Music Pictures Videos; do
  if [ -L "$profile/$name" ]; then
    rm "$profile/$name"
    mkdir "$profile/$name"
  fi
done

for standin in "$repo"/tools/standins/wine/*-standin.sh; do
  [ -e "$standin" ] || continue
  # shellcheck source=/dev/null
  . "$standin"
done
if declare -F install_powershell_standin >/dev/null && [ -e "$out/tools/powershell/powershell.exe" ]; then
  install_powershell_standin "$prefix" "$out"
fi
if declare -F install_webview2_standin >/dev/null && [ -e "$out/tools/webview2/EmbeddedBrowserWebView.dll" ]; then
  install_webview2_standin "$prefix" "$out"
fi
wineserver -w
