#!/usr/bin/env bash
# Runs each fuzz target of fuzz/ with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a given time, starting from its generated
# seeds, the corpus it grew in earlier runs and its saved reproducers.
#
# Usage: scripts/fuzz.sh [seconds per target, default 60] [Name ...]
#   Names are the targets without "Fuzz" (Png, Ini, ...); default: all.
# Everything goes under build-fuzz/: the programs in fuzz/, the corpora in
# corpus/<Name>/, inputs that found a fault in crashes/<Name>/, the output of
# each run in logs/<Name>.log. Exits 1 when a target found a fault.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
bash "$root/scripts/install-deps.sh" fuzz
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP2X_FUZZ=ON \
  -DGP2X_BUILD_TESTS=OFF -DGP2X_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_targets -j3

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*Fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    names+=("${name%Fuzz}")
  done
fi

export SDL_AUDIODRIVER=dummy GP2X_SIM_VIDEO=headless GP2X_SIM_CLOCK=virtual
status=0
for name in "${names[@]}"; do
  corpus="$dir/corpus/$name"
  crashes="$dir/crashes/$name"
  mkdir -p "$corpus" "$crashes" "$dir/logs"
  inputs=("$corpus")
  if [ -f "$root/fuzz/seeds/$name.py" ]; then
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$root/fuzz/seeds/$name.py" "$dir/seeds/$name"
    inputs+=("$dir/seeds/$name")
  fi
  [ -d "$root/fuzz/reproducers/$name" ] && inputs+=("$root/fuzz/reproducers/$name")
  echo "fuzz: $name for $seconds s" >&2
  if "$dir/fuzz/${name}Fuzz" -max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 \
       "${inputs[@]}" >"$dir/logs/$name.log" 2>&1; then
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$dir/logs/$name.log" | sed "s/^/fuzz: $name /" >&2
  else
    echo "fuzz: $name found a fault: the input is in $crashes, the report in $dir/logs/$name.log" >&2
    status=1
  fi
done
exit $status
