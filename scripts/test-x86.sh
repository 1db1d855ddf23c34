#!/usr/bin/env bash
# The x86 stage of the test run: builds one build kind and runs the whole
# suite in it.
# Usage: scripts/test-x86.sh release|asan
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
case "$kind" in
  release) dir="$root/build" ;;
  asan)    dir="$root/build-asan" ;;
  *) echo "usage: $0 release|asan" >&2; exit 2 ;;
esac
jobs="$(nproc 2>/dev/null || echo 2)"

# No display and no sound device are needed.
export SDL_AUDIODRIVER=dummy
export GP2X_SIM_VIDEO=headless
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Only what the tests run is built (not the benchmarks, nor the demos that no
# test runs).
bash "$root/scripts/build.sh" "$kind" test_programs
bash "$root/scripts/run-ctest.sh" "x86 $kind" "$dir" -j "$jobs" --timeout 600
