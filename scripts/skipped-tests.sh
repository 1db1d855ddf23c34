#!/usr/bin/env bash
# Names each GoogleTest test that skipped itself in the last ctest run of a
# build folder, with the first line of the reason it gave, one line each:
#   === skipped: Suite.Test: reason
# (scripts/test.sh counts these lines.) Nothing when the folder has no run.
# Usage: scripts/skipped-tests.sh BUILD_DIR
set -euo pipefail
log="${1:?usage: $0 BUILD_DIR}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# GoogleTest prints "FILE:LINE: Skipped", the reason's lines, and then
# "[  SKIPPED ] Suite.Test (N ms)" as the test ends.
awk '
  /:[0-9]+: Skipped$/ { if ((getline reason) <= 0) reason = ""; next }
  /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    print "=== skipped: " $4 ": " (reason == "" ? "(no reason given)" : reason)
    reason = ""
  }
' "$log"
