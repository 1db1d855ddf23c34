#!/usr/bin/env bash
# Instructions per iteration of the 3D scene benchmarks (bench/Scene3dBench.cpp),
# measured with callgrind: each benchmark runs once, alone, and only the
# steps it brackets with callgrind's collection toggles are counted. The
# query benchmarks are reported per triangle (1M triangles), beside the
# straight reference measured in the same run. For the benchmarks measured
# at several sizes (name/n) the ratio of the largest to the one four times
# smaller follows the table: 4.0 is linear growth; the scene load's goal is
# at most 4.15 for 16,000 objects against 4,000.
#
# Usage: bench/callgrind_scene3d.sh [build folder]
# CALLGRIND_SCENE3D_ONLY="BM_RayQuery BM_RayReference" measures only those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
# Each benchmark runs in a folder of its own: a relative build folder is
# taken from where the script was started.
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
command -v valgrind >/dev/null || { echo "callgrind_scene3d: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bench/benchmarks" ] || bash "$root/scripts/build.sh" release
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

benchmarks=(${CALLGRIND_SCENE3D_ONLY:-
  BM_Build1000Cubes BM_Load1000Models
  BM_LoadScene/1000 BM_LoadScene/2000 BM_LoadScene/4000 BM_LoadScene/8000 BM_LoadScene/16000
  BM_BuildObject/25000 BM_BuildObject/50000 BM_BuildObject/100000 BM_BuildObject/200000
  BM_LoadModel/12500 BM_LoadModel/25000 BM_LoadModel/50000
  BM_RayQuery BM_RayReference BM_SphereQuery BM_SphereReference BM_BoxQuery BM_BoxReference}
)
printf '%-28s %16s %14s\n' benchmark instructions per_triangle
declare -A counted
for name in "${benchmarks[@]}"; do
  out="$work/$(echo "$name" | tr '/' '_').out"
  (cd "$work" && valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
     "$build/bench/benchmarks" --benchmark_filter="^${name}\$" --benchmark_min_time=0 >/dev/null 2>&1)
  ir="$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !seen {gsub(",", "", $1); print $1; seen = 1}')"
  per=""
  case "$name" in *Query|*Reference) per="$(awk -v ir="$ir" 'BEGIN { printf "%.1f", ir / 1000000 }')" ;; esac
  printf '%-28s %16s %14s\n' "$name" "$ir" "$per"
  counted[$name]="$ir"
done
for name in "${benchmarks[@]}"; do
  case "$name" in */*) ;; *) continue ;; esac
  family="${name%/*}" n="${name##*/}"
  small="$family/$((n / 4))"
  [ $((n % 4)) -eq 0 ] && [ -n "${counted[$small]:-}" ] && [ -n "${counted[$name]:-}" ] || continue
  awk -v f="$family" -v n="$n" -v s="$((n / 4))" -v a="${counted[$name]}" -v b="${counted[$small]}" \
    'BEGIN { if (b > 0) printf "%s: %s costs %.2f times %s\n", f, n, a / b, s }'
done
