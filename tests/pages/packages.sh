#!/bin/sh
# Installs the pinned test packages (Playwright, axe) into tests/pages/node_modules when they
# are missing. The page tests and the setup window tests both use them.
set -eu
cd "$(dirname "$0")"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/@axe-core/playwright ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
