#!/bin/bash
# Runs the tests of the setup window: the shipped .exe under Wine on a virtual X display, its
# pages driven through Playwright over the stand-in runtime's Chromium. Reuses tests/pages's
# node_modules (installed on first use) and prepares one template Wine prefix.
# Usage: run.sh [--test-name-pattern=PATTERN] [FILE.test.mjs...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/../pages/packages.sh"

template=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-window-template-XXXXXX")
trap 'cd "$here/../.." && python3 -m tests.harness.wine remove "$template"' EXIT
"$here/template.sh" "$template"

# One file at a time: each test runs Wine and Chromium, and the machine has few cores. The
# screen is large enough for the window at 150 %.
cd "$here"
options=() files=()
for argument in "$@"; do
  case $argument in --*) options+=("$argument") ;; *) files+=("$argument") ;; esac
done
[ ${#files[@]} -gt 0 ] || files=(./*.test.mjs)
GLOAMRIFT_WINDOW_TEMPLATE=$template xvfb-run -a -s "-screen 0 1920x1080x24" \
  node --test --test-concurrency=1 "${options[@]}" "${files[@]}"
