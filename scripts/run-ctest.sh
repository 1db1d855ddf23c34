#!/usr/bin/env bash
# Runs the tests of a build folder with ctest for a test stage, and reports
# them: ctest's output (with the output of each test that failed), a
# "=== skipped:" line for each GoogleTest test that skipped itself
# (scripts/skipped-tests.sh), and last the counts (scripts/ctest-counts.sh):
#   === NAME: tests N passed, N passed after a retry, N failed, N skipped
# (scripts/test.sh adds these lines up). The exit status is ctest's.
# Usage: scripts/run-ctest.sh NAME BUILD_DIR [CTEST_OPTION...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
name="${1:?usage: $0 NAME BUILD_DIR [CTEST_OPTION...]}"
dir="${2:?usage: $0 NAME BUILD_DIR [CTEST_OPTION...]}"
shift 2
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$log" || status=$?
bash "$root/scripts/skipped-tests.sh" "$dir"
if counts="$(bash "$root/scripts/ctest-counts.sh" "$log")"; then
  echo "=== $name: $counts"
fi
exit "$status"
