#!/usr/bin/env bash
# Counts the ctest tests of a test stage's output, by how each one ended,
# in one line:
#   tests N passed, N passed after a retry, N failed, N skipped
# A test that ctest ran again (--repeat until-pass) counts once, by its last
# run: "passed after a retry" when that run passed, so that a fault that
# fails now and then is not counted as passed; the tests run again, however
# they ended, are named after the counts: " (run again: NAME NAME)". Prints
# nothing and fails when the output holds no ctest run that ended.
# Usage: scripts/ctest-counts.sh LOG
set -euo pipefail
log="${1:?usage: $0 LOG}"
# ctest's line for each run of a test, the first with its place in the
# run, a repeat without:
#   " 3/24 Test  #7: net_tests_1 ......***Failed   12.3 sec"
#   "      Test  #7: net_tests_1 ......   Passed    9.8 sec"
# and its last line for the run that ended:
#   "100% tests passed, 0 tests failed out of 24"
awk '
  /^ *([0-9]+\/[0-9]+ )? *Test +#[0-9]+: [^ ]+ / {
    name = $0
    sub(/^.*Test +#[0-9]+: /, "", name)
    sub(/ .*$/, "", name)
    if ($0 ~ /\*\*\*Skipped/) result = "skipped"
    else if ($0 ~ / Passed +[0-9.]+ sec$/) result = "passed"
    else result = "failed"
    if (!(name in runs)) order[++count] = name
    runs[name]++
    last[name] = result
  }
  /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ { ended = 1 }
  END {
    if (!ended) exit 1
    passed = 0; retried = 0; failed = 0; skipped = 0; again = ""
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (last[name] == "passed") { if (runs[name] > 1) retried++; else passed++ }
      else if (last[name] == "skipped") skipped++
      else failed++
      if (runs[name] > 1) again = again (again == "" ? "" : " ") name
    }
    printf "tests %d passed, %d passed after a retry, %d failed, %d skipped", passed, retried, failed, skipped
    if (again != "") printf " (run again: %s)", again
    printf "\n"
  }
' "$log"
