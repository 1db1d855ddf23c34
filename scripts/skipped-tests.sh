#!/usr/bin/env bash
# Names each GoogleTest test that skipped itself in the last ctest run of a
# build folder, with the first line of the reason it gave, one line each:
#   === skipped: Suite.Test: reason
# (scripts/test.sh counts these lines.) A ctest test that ctest ran again
# (--repeat until-pass) gives the skips of its last run alone, so that each
# skip is named once. Nothing when the folder has no run.
# Usage: scripts/skipped-tests.sh BUILD_DIR
set -euo pipefail
log="${1:?usage: $0 BUILD_DIR}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# Each run of a ctest test starts with "3/24 Testing: NAME". GoogleTest
# prints "FILE:LINE: Skipped", the reason's lines, and then
# "[  SKIPPED ] Suite.Test (N ms)" as the test ends.
awk '
  /^[0-9]+\/[0-9]+ Testing: / {
    test = $0
    sub(/^[0-9]+\/[0-9]+ Testing: /, "", test)
    if (!(test in skips)) order[++count] = test
    skips[test] = ""
    next
  }
  /:[0-9]+: Skipped$/ { if ((getline reason) <= 0) reason = ""; next }
  /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    skips[test] = skips[test] "=== skipped: " $4 ": " (reason == "" ? "(no reason given)" : reason) "\n"
    reason = ""
  }
  END { for (i = 1; i <= count; i++) printf "%s", skips[order[i]] }
' "$log"
