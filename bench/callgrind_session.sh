#!/usr/bin/env bash
# Instructions a delivered message of the session host's passes beside the
# plain relay's (bench/SessionPassBench.cpp), measured with callgrind: each
# load runs on each server alone, and the inclusive instructions of the
# server's pass (SessionPass, PlainRelay::Pass) are divided by the messages
# of the bursts delivered (the calls of DeliverBurst times the burst), with
# the host's look at its sockets (nlPollGroup) counted beside it, as it
# lies outside the pass.
#
# Usage: bench/callgrind_session.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
command -v valgrind >/dev/null || { echo "callgrind_session: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bench/benchmarks" ] || bash "$root/scripts/build.sh" release
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count() {  # dump regex: inclusive instructions of the calls into the regex
  python3 "$root/bench/instruction_counts.py" "$1" "$2" | awk '{gsub(",", "", $4); print $4; exit}'
}
calls() {
  python3 "$root/bench/instruction_counts.py" "$1" "$2" | awk '{gsub(",", "", $2); print $2; exit}'
}
printf '%-28s %12s %12s %7s\n' "load" "host" "relay" "ratio"
# clients, to everybody, messages delivered a burst: a client sends 64
# messages, or to everybody 1536 / (clients - 1) when that is fewer, each
# delivered to clients - 1 others.
for load in "8 0 512" "8 1 3584" "50 0 3200" "50 1 75950"; do
  read -r clients everybody messages <<<"$load"
  args="clients:$clients/everybody:$everybody"
  declare -A per=()
  for server in SessionHostRelay PlainRelay; do
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$build/bench/benchmarks" \
      --benchmark_filter="^BM_$server/$args\$" --benchmark_min_time=0.2 >"$work/run.log" 2>&1 ||
      { tail -20 "$work/run.log" >&2; exit 2; }
    bursts="$(calls "$work/cg.out" 'DeliverBurst')"
    if [ "$server" = SessionHostRelay ]; then
      total=$(( $(count "$work/cg.out" '^SessionPass\(') + $(count "$work/cg.out" '^nlPollGroup\(') ))
    else
      total="$(count "$work/cg.out" '^PlainRelay::Pass\(')"
    fi
    per[$server]="$(python3 -c "print(f'{$total / ($bursts * $messages):.1f}')")"
  done
  printf '%-28s %12s %12s %7s\n' "$args" "${per[SessionHostRelay]}" "${per[PlainRelay]}" \
    "$(python3 -c "print(f'{${per[SessionHostRelay]} / ${per[PlainRelay]}:.2f}')")"
done
