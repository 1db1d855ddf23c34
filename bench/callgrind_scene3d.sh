#!/usr/bin/env bash
# Instructions per iteration of the 3D scene benchmarks (bench/Scene3dBench.cpp),
# measured with callgrind: each benchmark runs once, alone, and only the
# steps it brackets with callgrind's collection toggles are counted. The
# query benchmarks are reported per triangle (1M triangles), beside the
# straight reference measured in the same run.
#
# Usage: bench/callgrind_scene3d.sh [build folder]
# CALLGRIND_SCENE3D_ONLY="BM_RayQuery BM_RayReference" measures only those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
command -v valgrind >/dev/null || { echo "callgrind_scene3d: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bench/benchmarks" ] || bash "$root/scripts/build.sh" release
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

benchmarks=(${CALLGRIND_SCENE3D_ONLY:-
  BM_Build1000Cubes BM_Load1000Models BM_LoadSceneOf1000Objects
  BM_BuildObject/25000 BM_BuildObject/50000 BM_BuildObject/100000 BM_BuildObject/200000
  BM_LoadModel/25000 BM_LoadModel/50000 BM_LoadModel/100000 BM_LoadModel/200000
  BM_RayQuery BM_RayReference BM_SphereQuery BM_SphereReference BM_BoxQuery BM_BoxReference}
)
printf '%-28s %16s %14s\n' benchmark instructions per_triangle
for name in "${benchmarks[@]}"; do
  out="$work/$(echo "$name" | tr '/' '_').out"
  (cd "$work" && valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
     "$build/bench/benchmarks" --benchmark_filter="^${name}\$" --benchmark_min_time=0 >/dev/null 2>&1)
  ir="$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !seen {gsub(",", "", $1); print $1; seen = 1}')"
  per=""
  case "$name" in *Query|*Reference) per="$(awk -v ir="$ir" 'BEGIN { printf "%.1f", ir / 1000000 }')" ;; esac
  printf '%-28s %16s %14s\n' "$name" "$ir" "$per"
done
