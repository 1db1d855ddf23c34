#!/usr/bin/env bash
# The soak: the game played headless on the virtual clock for many presented
# frames (default 100000) by a generated touch session that loops through
# deals, draws, wins, cash-outs, game overs and replays
# (tools/sessions/make_soak_session.py). Reports the resident memory and the
# upper-memory pages in use at frame 1000 and every 10000 frames, the growth
# from frame 1000 to the end, and the CPU time. Exits non-zero when the
# resident memory grew by more than 1024 kB or the pages in use changed.
#
# Usage: bench/soak.sh [frames] [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:-100000}"
build="${2:-$root/build}"
[ -x "$build/bench/soak_program" ] || { bash "$root/scripts/build.sh" release >/dev/null; }
cmake --build "$build" --target soak_program game_data >/dev/null

# The program writes its high-score file beside itself: run it in a folder
# of its own, with links to the data files.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cp "$build/bench/soak_program" "$work/game/videopoker"
for entry in "$build/bin"/*; do
  name="$(basename "$entry")"
  [ "$name" = videopoker ] || [ "$name" = "Hit Score.ini" ] || ln -s "$entry" "$work/game/$name"
done
/usr/bin/python3 "$root/tools/sessions/make_soak_session.py" "$frames" "$work/session.txt"

echo "soak: $frames frames (a minute or two)" >&2
(cd "$work/game" && GP2X_SIM_CLOCK=virtual GP2X_SIM_VIDEO=headless SDL_AUDIODRIVER=dummy \
   GP2X_SIM_INPUT="$work/session.txt" GP2X_SIM_FRAMES="$frames" \
   /usr/bin/time -f "soak: cpu %U s user %S s system, peak resident %M kB" \
   ./videopoker >"$work/run.log" 2>"$work/watch.log") || { tail -20 "$work/watch.log" >&2; exit 2; }
grep -c "^ok, write mode" "$work/run.log" | sed 's/^/soak: saves of the high-score file: /'
cat "$work/watch.log"
awk '/^soak: frame/ { frame = $3; kb[frame] = $5; pages[frame] = $8; last = frame }
     END {
       first = 1000
       if (!(first in kb)) { print "soak: no figures at frame 1000"; exit 2 }
       growth = kb[last] - kb[first]
       printf "soak: from frame %d to %d resident %+d kB (%d -> %d), upper pages %d -> %d\n",
              first, last, growth, kb[first], kb[last], pages[first], pages[last]
       if (growth > 1024 || pages[last] != pages[first]) { print "soak: memory did not stay flat"; exit 1 }
       print "soak: memory stayed flat"
     }' "$work/watch.log"
