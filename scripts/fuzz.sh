#!/usr/bin/env bash
# Runs each fuzz target of fuzz/ with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a given time, starting from its generated
# seeds, the corpus it grew in earlier runs and its saved reproducers.
#
# Usage: scripts/fuzz.sh [seconds per target, default 60] [Name ...]
#   Names are the targets without "Fuzz" (Png, Ini, ...); default: all.
#   FUZZ_JOBS=N runs N targets at once (default 1), each on one core.
# An input that runs longer than FUZZ_TIMEOUT seconds (default 30) counts
# as a fault (a hang), as does one that needs more than 2 GB.
# Everything goes under build-fuzz/: the programs in fuzz/, the corpora in
# corpus/<Name>/, inputs that found a fault in crashes/<Name>/, the output of
# each run in logs/<Name>.log. Exits 1 when a target found a fault.
# The build takes CMAKE_BUILD_PARALLEL_LEVEL jobs when set, else one for every
# core this process may run on; one run at a time uses build-fuzz/ (a second
# waits for the first, as scripts/build.sh does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
bash "$root/scripts/install-deps.sh" fuzz
dir="$root/build-fuzz"
source "$root/scripts/lock.sh"
mkdir -p "$dir"
take_lock 9 "$dir" "fuzz: another run is using $dir; waiting for it"
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP2X_FUZZ=ON \
  -DGP2X_BUILD_TESTS=OFF -DGP2X_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_targets -j "$build_jobs"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*Fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    names+=("${name%Fuzz}")
  done
fi

export SDL_AUDIODRIVER=dummy GP2X_SIM_VIDEO=headless GP2X_SIM_CLOCK=virtual
jobs="${FUZZ_JOBS:-1}"
timeout="${FUZZ_TIMEOUT:-30}"

# Runs one target; its status: 0, or 1 when it found a fault.
run_target() {
  local name="$1"
  local corpus="$dir/corpus/$name" crashes="$dir/crashes/$name"
  mkdir -p "$corpus" "$crashes" "$dir/logs"
  local inputs=("$corpus")
  if [ -f "$root/fuzz/seeds/$name.py" ]; then
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$root/fuzz/seeds/$name.py" "$dir/seeds/$name"
    inputs+=("$dir/seeds/$name")
  fi
  [ -d "$root/fuzz/reproducers/$name" ] && inputs+=("$root/fuzz/reproducers/$name")
  echo "fuzz: $name for $seconds s" >&2
  if "$dir/fuzz/${name}Fuzz" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
       -artifact_prefix="$crashes/" -print_final_stats=1 "${inputs[@]}" >"$dir/logs/$name.log" 2>&1; then
    grep -E "stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$dir/logs/$name.log" |
      sed "s/^/fuzz: $name /" >&2
    echo "fuzz: $name corpus: $(find "$corpus" -type f | wc -l) inputs" >&2
  else
    echo "fuzz: $name found a fault: the input is in $crashes, the report in $dir/logs/$name.log" >&2
    return 1
  fi
}

status=0
running=0
for name in "${names[@]}"; do
  if [ ! -x "$dir/fuzz/${name}Fuzz" ]; then
    echo "fuzz: no target $name (fuzz/${name}Fuzz.cpp)" >&2
    status=1
    continue
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
