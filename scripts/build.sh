#!/usr/bin/env bash
# Configures and builds one build folder with Ninja: every target, or only
# the named ones (with what they need).
# Usage: scripts/build.sh [release|asan|arm|handheld] [target...]   (default: release)
#   arm: the PC board built for ARM Linux (its tests run under qemu-arm);
#   handheld: the program for the handheld itself. Both cross-build with
#   cmake/arm-linux-gnueabi.cmake, optimised like release, without debug
#   information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
[ $# -gt 0 ] && shift
# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else every core this
# process may run on.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
       -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
       -DGP2X_BUILD_BENCH=OFF)
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP2X_SANITIZE=OFF) ;;
  asan)    dir="$root/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DGP2X_SANITIZE=ON -DGP2X_BUILD_BENCH=OFF) ;;
  arm)      dir="$root/build-arm"; flags=("${cross[@]}" -DGP2X_TEST_COMPILE_OPTIONS=-O0) ;;
  handheld) dir="$root/build-handheld"; flags=("${cross[@]}" -DGP2X_HANDHELD=ON) ;;
  *) echo "usage: $0 [release|asan|arm|handheld] [target...]" >&2; exit 2 ;;
esac
for owned in "$dir" "$dir/CMakeCache.txt"; do
  if [ -e "$owned" ] && [ ! -w "$owned" ]; then
    echo "build: $owned belongs to $(stat -c %U "$owned"), not to you (an earlier run as root?):" >&2
    echo "build: remove it (sudo rm -rf \"$dir\") and build again as yourself" >&2
    exit 1
  fi
done
# One build at a time in a folder: a second run waits for the first.
source "$root/scripts/lock.sh"
mkdir -p "$dir"
take_lock 9 "$dir" "build: another build is running in $dir; waiting for it"
# A folder configured for another generator is started afresh (emptied, not
# removed: its lock stays).
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  find "$dir" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
