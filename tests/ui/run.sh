#!/bin/sh
# Runs the installer page tests in the system Chromium. Installs the pinned test packages
# into tests/ui/node_modules on first use. Screenshots land in build/ui-screenshots/.
set -eu
cd "$(dirname "$0")"

if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/@axe-core/playwright ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

# One file at a time: each starts its own Chromium, and the machine has few cores.
exec node --test --test-concurrency=1 ./*.test.mjs
