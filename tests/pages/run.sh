#!/bin/bash
# Runs the installer page tests in the system Chromium, with the pinned test packages
# (packages.sh installs them on first use). Screenshots land in build/ui-screenshots/.
# Usage: run.sh [--test-name-pattern=PATTERN] [FILE.test.mjs...]
set -euo pipefail
cd "$(dirname "$0")"

./packages.sh

options=() files=()
for argument in "$@"; do
  case $argument in --*) options+=("$argument") ;; *) files+=("$argument") ;; esac
done
[ ${#files[@]} -gt 0 ] || files=(./*.test.mjs)

# One file at a time: each starts its own Chromium, and the machine has few cores.
exec node --test --test-concurrency=1 "${options[@]}" "${files[@]}"
