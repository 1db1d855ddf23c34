#!/usr/bin/env bash
# Instruction counts of benchmarks, measured with callgrind.
#
# Runs every benchmark that matches FILTER once under callgrind, one at a
# time, and reports for every function name (a regex of callgrind's names)
# its calls, their inclusive instructions and the mean per call; the first
# function is compared with each of the others (bench/instruction_counts.py).
#
# Usage: bench/callgrind_bench.sh FILTER FUNCTION [FUNCTION...]
# Example: bench/callgrind_bench.sh 'PathVersusHeapDijkstra/side:1000' '^ComputeGridPath\(' '::HeapDijkstra\('
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
[ $# -ge 2 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "callgrind_bench: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bench/benchmarks" ] || bash "$root/scripts/build.sh" release
filter="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Benchmark names hold no blanks; the program's exit messages do.
names="$("$build/bench/benchmarks" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null | grep -v ' ')"
[ -n "$names" ] || { echo "callgrind_bench: no benchmark matches $filter" >&2; exit 2; }
# Each benchmark on its own, one iteration; children forked by a benchmark
# write dumps of their own, which are left aside.
for name in $names; do
  echo "$name"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" "$build/bench/benchmarks" \
    --benchmark_filter="^$name\$" --benchmark_min_time=0 >"$work/run.log" 2>&1 &
  pid=$!
  wait "$pid" || {
    tail -20 "$work/run.log" >&2
    exit 2
  }
  python3 "$root/bench/instruction_counts.py" "$work/cg.$pid" "$@" | sed 's/^/  /'
  rm -f "$work"/cg.*
done
