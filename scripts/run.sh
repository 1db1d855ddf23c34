#!/usr/bin/env bash
# Installs what is missing, builds the game and its data files (not the tests
# and benchmarks), and starts it: in a window when a display is present,
# otherwise as a headless scripted demo that plays a few hands in a folder of
# its own, build/demo, and leaves its screenshots in build/demo/frames.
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
# goes to build/demo and never to the player's "Hit Score.ini".
demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo/frames"
for item in "$bin"/*; do
  case "$item" in
    *.ini) ;;
    *) cp -R "$item" "$demo/" ;;
  esac
done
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
