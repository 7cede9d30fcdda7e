#!/bin/bash
# Runs make check's suites in two lanes at once, each lane one suite after another: the suites
# that run under Wine, and beside them the suites that need no Wine. A Wine suite spends most of
# its time waiting on processes, so the two lanes share the two cores. Every line of a lane
# carries its name, and each suite's time is printed when it ends. A suite that fails has what
# names its failures repeated at the very end, where a CI log's tail shows it, not minutes
# earlier between the other lane's lines.
# Usage: suites.sh "WINE SUITES..." "OTHER SUITES..."   (make targets; the builds already made)
set -uo pipefail
cd "$(dirname "$0")/../.."

logs=$(mktemp -d "${TMPDIR:-/tmp}/gloamrift-suites-XXXXXX")
trap 'rm -rf "$logs"' EXIT

lane() {
  local name=$1 suite start
  shift
  for suite in "$@"; do
    start=$SECONDS
    make --no-print-directory SUITE_BUILD= "$suite" 2>&1 | tee "$logs/$suite.log"
    if [ "${PIPESTATUS[0]}" -ne 0 ]; then
      echo "$suite failed after $((SECONDS - start)) s"
      echo "$suite" >"$logs/$name.failed"
      return 1
    fi
    echo "$suite passed in $((SECONDS - start)) s"
  done 2>&1 | sed -u "s/^/[$name] /"
  return "${PIPESTATUS[0]}"
}

# What names the failures of each runner the suites use: GoogleTest, unittest, node --test,
# ctest, the visual check and make itself.
failure_lines='^\[  FAILED  \]|^(FAIL|ERROR): |\.\.\. (FAIL|ERROR)$|^ *not ok |^# fail [1-9]|Failed|^visual: |^make.*Error'

report() {
  local name=$1 suite
  [ -f "$logs/$name.failed" ] || return 0
  suite=$(cat "$logs/$name.failed")
  echo "== $suite failed; its failures:"
  grep -E "$failure_lines" "$logs/$suite.log" | head -n 40
  echo "== the last lines of $suite:"
  tail -n 40 "$logs/$suite.log"
}

start=$SECONDS
read -ra wine_suites <<<"$1"
read -ra other_suites <<<"$2"
lane wine "${wine_suites[@]}" &
wine=$!
lane other "${other_suites[@]}" &
other=$!
wait "$wine"
wine_status=$?
wait "$other"
other_status=$?
report wine
report other
echo "suites: Wine lane $([ $wine_status -eq 0 ] && echo passed || echo FAILED)," \
  "other lane $([ $other_status -eq 0 ] && echo passed || echo FAILED), $((SECONDS - start)) s"
[ "$wine_status" -eq 0 ] && [ "$other_status" -eq 0 ]
