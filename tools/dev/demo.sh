#!/bin/bash
# The installer's main job, shown end to end: a silent install into the default folder of
# a fresh Wine prefix, then what it placed there and the lines it logged.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d /tmp/gloamrift-demo.XXXXXX)
export WINEPREFIX=$prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT

echo "== preparing a fresh Wine prefix in $prefix"
"$repo/tools/standins/wine/prefix.sh" "$prefix"

echo "== wine Gloamrift-Setup.exe /S"
start=$EPOCHREALTIME
set +e
wine "$repo/out/Gloamrift-Setup.exe" /S
code=$?
set -e
awk -v code="$code" -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "exit code %d after %.2f s\n", code, e - s }'

profile="$prefix/drive_c/users/$(whoami)"
echo "== what it placed in C:\\users\\$(whoami)\\AppData\\Local\\Programs\\Gloamrift"
ls -l "$profile/AppData/Local/Programs/Gloamrift"
for name in "Start Menu/Programs" "Desktop"; do
  find "$profile" -path "*$name/Gloamrift.lnk" -printf '%p\n' 2>/dev/null || true
done
echo "== registry: HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gloamrift"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gloamrift' 2>/dev/null | tr -d '\r' || echo "(no key)"
echo "== the setup log (C:\\users\\$(whoami)\\Temp\\gloamrift-setup.log)"
cat "$profile/Temp/gloamrift-setup.log"
exit "$code"
