#!/usr/bin/env bash
# The ARM stage: cross-builds the handheld program and the PC board's test
# programs for ARM Linux (nothing else: no benchmarks, no demos beyond what a
# test starts) and runs the PC board's whole test suite under qemu-arm.
# Needs what scripts/install-deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/install-deps.sh" arm
echo "=== build (handheld)"
bash "$root/scripts/build.sh" handheld videopoker
echo "=== build (arm)"
bash "$root/scripts/build.sh" arm test_programs
echo "=== tests (arm, under qemu-arm)"
# qemu-user can deadlock in a program that forks while its other threads
# run (a child stuck on a futex before its exec): a test program that fails
# is run once more, and a hang ends at its time limit.
# A test that passes only on its second run is named at the end, so that a
# fault of our own that fails now and then is not hidden by the second run.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$root/build-arm" --output-on-failure -j "$jobs" --repeat until-pass:2 2>&1 | tee "$log" ||
  status=$?
# ctest's line for a run that failed: " 3/24 Test  #7: net_tests_1 ....***Failed  12.3 sec".
# A skip ("***Skipped") is no failure.
again="$(grep -E 'Test +#[0-9]+: [^ ]+ .*\*\*\*' "$log" | grep -v '\*\*\*Skipped' |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u | tr '\n' ' ')" || true
if [ -n "$again" ]; then
  echo "=== arm: failed once and were run again: $again(see their output above)"
fi
bash "$root/scripts/skipped-tests.sh" "$root/build-arm"
exit "$status"
