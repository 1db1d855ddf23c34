#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window when a
# display is present, otherwise as a headless scripted demo that plays a
# few hands and leaves its screenshots in build/demo-frames.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release
cd "$root/build/bin"
if [ -z "${GP2X_SIM_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ]; then
  export GP2X_SIM_VIDEO=headless
fi
if [ "${GP2X_SIM_VIDEO:-window}" != headless ]; then
  exec ./videopoker "$@"
fi

# Headless: the scripted demo on the deterministic clock, every 10th frame
# saved. The high score of the demo is kept out of the player's file.
frames="$root/build/demo-frames"
rm -rf "$frames"
mkdir -p "$frames"
export GP2X_SIM_CLOCK="${GP2X_SIM_CLOCK:-virtual}"
export GP2X_SIM_INPUT="${GP2X_SIM_INPUT:-$root/tools/sessions/button-session.txt}"
export GP2X_SIM_CAPTURE="$frames"
export GP2X_SIM_CAPTURE_FRAMES="${GP2X_SIM_CAPTURE_FRAMES:-every:10}"
export GP2X_SIM_FRAMES="${GP2X_SIM_FRAMES:-6000}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
saved=""
if [ -f "Hit Score.ini" ]; then
  saved="$(mktemp)"
  cp "Hit Score.ini" "$saved"
fi
status=0
./videopoker "$@" || status=$?
rm -f "Hit Score.ini"
if [ -n "$saved" ]; then
  mv "$saved" "Hit Score.ini"
fi
echo
echo "demo: $(ls "$frames" | wc -l) screenshots in $frames"
exit $status
