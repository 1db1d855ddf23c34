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
# The suites left out under the emulator, each with why (tests/CMakeLists.txt).
sed 's/^/=== left out under qemu-arm: /' "$root/build-arm/tests/left-out-under-emulator.txt"
# qemu-user can deadlock in a program that forks while its other threads
# run (a child stuck on a futex before its exec): a test program that fails
# is run once more, and a hang ends at its time limit. A test program that
# passes only on its second run is counted apart, as passed after a retry,
# and named, so that a fault of our own that fails now and then is not
# hidden by the second run (see their output above the counts).
bash "$root/scripts/run-ctest.sh" arm "$root/build-arm" -j "$jobs" --repeat until-pass:2
