#!/usr/bin/env bash
# Instructions per presented frame of the game, measured with callgrind.
#
# Runs the scripted button session (tools/sessions/button-session.txt) of
# the release build headless on the virtual clock, with a dump of the main
# thread's counts at every entry into the frame command, then reports the
# mean and the heaviest frame (start-up, the wait for the frame time and the
# simulated blitter's own work taken off, byte-wise clears counted a word at
# a time as on the handheld) and where the instructions go
# (bench/frame_costs.py). Exits non-zero when the heaviest frame reaches the
# limit (1.0 million instructions).
#
# Usage: bench/callgrind_frames.sh [build folder] [input script]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
script="${2:-$root/tools/sessions/button-session.txt}"
command -v valgrind >/dev/null || { echo "callgrind_frames: valgrind is not installed" >&2; exit 2; }
[ -x "$build/bin/videopoker" ] || bash "$root/scripts/build.sh" release
build="$(cd "$build" && pwd)"  # the links to the data files need the full path

# The program writes its high-score file beside itself: run a copy in a
# folder of its own, with links to the data files.
# CALLGRIND_KEEP=folder keeps the dumps there for another look.
work="${CALLGRIND_KEEP:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
else
  rm -rf "$work" && mkdir -p "$work"
fi
# The dumps go to a folder apart: the game's file lookups scan the program's
# folder, which must hold only the program and its data.
mkdir -p "$work/game" "$work/dumps"
cp "$build/bin/videopoker" "$work/game/"
for entry in "$build/bin"/*; do
  name="$(basename "$entry")"
  [ "$name" = videopoker ] || [ "$name" = "Hit Score.ini" ] || ln -s "$entry" "$work/game/$name"
done

echo "callgrind_frames: running the session under callgrind (a minute or two)" >&2
(cd "$work/game" && GP2X_SIM_CLOCK=virtual GP2X_SIM_VIDEO=headless SDL_AUDIODRIVER=dummy \
   GP2X_SIM_INPUT="$script" GP2X_SIM_FRAMES=4000 \
   valgrind --tool=callgrind --separate-threads=yes --dump-before='ShowFrame()' \
     --callgrind-out-file="$work/dumps/cg.out" ./videopoker >"$work/run.log" 2>&1) || {
  tail -20 "$work/run.log" >&2
  exit 2
}
python3 "$root/bench/frame_costs.py" "$work/dumps/cg.out"
