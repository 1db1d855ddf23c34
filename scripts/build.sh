#!/usr/bin/env bash
# Configures and builds one build folder.
# Usage: scripts/build.sh [release|asan|arm|handheld]   (default: release)
#   arm: the PC board built for ARM Linux (its tests run under qemu-arm);
#   handheld: the program for the handheld itself. Both cross-build with
#   cmake/arm-linux-gnueabi.cmake, optimised like release, without debug
#   information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
       -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
       -DGP2X_BUILD_BENCH=OFF)
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP2X_SANITIZE=OFF) ;;
  asan)    dir="$root/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DGP2X_SANITIZE=ON -DGP2X_BUILD_BENCH=OFF) ;;
  arm)      dir="$root/build-arm"; flags=("${cross[@]}") ;;
  handheld) dir="$root/build-handheld"; flags=("${cross[@]}" -DGP2X_HANDHELD=ON) ;;
  *) echo "usage: $0 [release|asan|arm|handheld]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
