#!/bin/bash
# Runs the tests of the interactive installer: the shipped .exe under Wine on a virtual X
# display, its pages driven through Playwright over the stand-in runtime's Chromium. Reuses
# tests/ui's node_modules (installed on first use) and prepares one template Wine prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -d "$here/../ui/node_modules/playwright-core" ]; then
  npm ci --prefix "$here/../ui" --no-audit --no-fund --loglevel=error
fi

template=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-shell-template-XXXXXX")
trap 'WINEPREFIX="$template" wineserver -k 2>/dev/null || true; rm -rf "$template"' EXIT
"$here/template.sh" "$template"

# One file at a time: each test runs Wine and Chromium, and the machine has few cores. The
# screen is large enough for the window at 150 %.
cd "$here"
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(./*.test.mjs)
GLOAMRIFT_SHELL_TEMPLATE=$template xvfb-run -a -s "-screen 0 1920x1080x24" \
  node --test --test-concurrency=1 "${files[@]}"
