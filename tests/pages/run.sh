#!/bin/bash
# Runs the installer page tests in the system Chromium. Installs the pinned test packages
# into tests/pages/node_modules on first use. Screenshots land in build/ui-screenshots/.
# Usage: run.sh [--test-name-pattern=PATTERN] [FILE.test.mjs...]
set -euo pipefail
cd "$(dirname "$0")"

if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/@axe-core/playwright ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

options=() files=()
for argument in "$@"; do
  case $argument in --*) options+=("$argument") ;; *) files+=("$argument") ;; esac
done
[ ${#files[@]} -gt 0 ] || files=(./*.test.mjs)

# One file at a time: each starts its own Chromium, and the machine has few cores.
exec node --test --test-concurrency=1 "${options[@]}" "${files[@]}"
