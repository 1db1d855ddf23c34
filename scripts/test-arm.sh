#!/usr/bin/env bash
# The ARM stage: cross-builds both boards for ARM Linux (the PC board and
# the handheld program) and runs the PC board's whole test suite under
# qemu-arm. Needs what scripts/install-deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

echo "=== build (arm)"
bash "$root/scripts/build.sh" arm
echo "=== build (handheld)"
bash "$root/scripts/build.sh" handheld
echo "=== tests (arm, under qemu-arm)"
ctest --test-dir "$root/build-arm" --output-on-failure -j "$jobs" --timeout 600
