#!/usr/bin/env bash
# The ThreadSanitizer stage of the test run: the network library and the
# network sessions built and tested under ThreadSanitizer, only those
# targets, in build-tsan/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
dir="$root/build-tsan"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
# One build at a time in the folder, as in scripts/build.sh.
source "$root/scripts/lock.sh"
mkdir -p "$dir"
take_lock 9 "$dir" "test-tsan: another build is running in $dir; waiting for it"
# A folder configured for another generator is started afresh (emptied, not
# removed: its lock stays).
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  find "$dir" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
fi
# Light optimisation and line tables only: the build is most of the cost.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DGP2X_TSAN=ON >/dev/null
cmake --build "$dir" -j "$jobs"
bash "$root/scripts/run-ctest.sh" tsan "$dir" -j "$jobs" --timeout 600
