#!/usr/bin/env bash
# Installs what is missing, builds the game and its data files (not the tests
# and benchmarks), and starts it: in a window when a display is present,
# otherwise as a headless scripted demo that plays a few hands in a folder of
# its own, build/demo, and leaves its screenshots in build/demo/frames. Runs
# at the same time take turns: at building, and at playing the demo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release videopoker
bin="$root/build/bin"
if [ -z "${GP2X_SIM_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ]; then
  export GP2X_SIM_VIDEO=headless
fi
if [ "${GP2X_SIM_VIDEO:-window}" != headless ]; then
  exec "$bin/videopoker" "$@"
fi

# Headless: the scripted demo on the deterministic clock, every 10th frame
# saved. It plays a copy of the program and its data files, so its high score
# goes to build/demo and never to the player's "Hit Score.ini". One demo at a
# time plays in build/demo: a second run waits for the first to end.
source "$root/scripts/lock.sh"
demo="$root/build/demo"
mkdir -p "$demo"
take_lock 8 "$demo" "run: another demo is playing in $demo; waiting for it"
find "$demo" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
mkdir -p "$demo/frames"
# The copy is taken while no build changes build/bin.
take_lock 9 "$root/build" "run: a build is running in $root/build; waiting for it" -s
for item in "$bin"/*; do
  case "$item" in
    *.ini) ;;
    *) cp -R "$item" "$demo/" ;;
  esac
done
exec 9<&-
export GP2X_SIM_CLOCK="${GP2X_SIM_CLOCK:-virtual}"
export GP2X_SIM_INPUT="${GP2X_SIM_INPUT:-$root/tools/sessions/button-session.txt}"
export GP2X_SIM_CAPTURE="$demo/frames"
export GP2X_SIM_CAPTURE_FRAMES="${GP2X_SIM_CAPTURE_FRAMES:-every:10}"
export GP2X_SIM_FRAMES="${GP2X_SIM_FRAMES:-6000}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
"$demo/videopoker" "$@" || status=$?
echo
echo "demo: $(ls "$demo/frames" | wc -l) screenshots in $demo/frames"
exit $status
