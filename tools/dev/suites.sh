#!/bin/bash
# Runs make check's suites in two lanes at once, each lane one suite after another: the suites
# that run under Wine, and beside them the suites that need no Wine. A Wine suite spends most of
# its time waiting on processes, so the two lanes share the two cores. Every line of a lane
# carries its name, and each suite's time is printed when it ends.
# Usage: suites.sh "WINE SUITES..." "OTHER SUITES..."   (make targets; the builds already made)
set -uo pipefail
cd "$(dirname "$0")/../.."

lane() {
  local name=$1 suite start
  shift
  for suite in "$@"; do
    start=$SECONDS
    make --no-print-directory SUITE_BUILD= "$suite" || { echo "$suite failed after $((SECONDS - start)) s"; return 1; }
    echo "$suite passed in $((SECONDS - start)) s"
  done 2>&1 | sed -u "s/^/[$name] /"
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
echo "suites: Wine lane $([ $wine_status -eq 0 ] && echo passed || echo FAILED)," \
  "other lane $([ $other_status -eq 0 ] && echo passed || echo FAILED), $((SECONDS - start)) s"
[ "$wine_status" -eq 0 ] && [ "$other_status" -eq 0 ]
