#!/bin/sh
# Fails when a C++ file of the tree differs from the house format (.clang-format).
set -eu
cd "$(dirname "$0")/../.."
git ls-files '*.cpp' '*.h' | grep -v 'unicode_tables' | xargs clang-format --dry-run -Werror
