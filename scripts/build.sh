#!/usr/bin/env bash
# Configures and builds one build folder: every target, or only the named
# ones (with what they need).
# Usage: scripts/build.sh [release|asan] [target...]   (default: release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
[ $# -gt 0 ] && shift
jobs="$(nproc 2>/dev/null || echo 2)"
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP2X_SANITIZE=OFF) ;;
  asan)    dir="$root/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DGP2X_SANITIZE=ON -DGP2X_BUILD_BENCH=OFF) ;;
  *) echo "usage: $0 [release|asan] [target...]" >&2; exit 2 ;;
esac
for owned in "$dir" "$dir/CMakeCache.txt"; do
  if [ -e "$owned" ] && [ ! -w "$owned" ]; then
    echo "build: $owned belongs to $(stat -c %U "$owned"), not to you (an earlier run as root?):" >&2
    echo "build: remove it (sudo rm -rf \"$dir\") and build again as yourself" >&2
    exit 1
  fi
done
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
