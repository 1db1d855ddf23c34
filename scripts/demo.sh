#!/usr/bin/env bash
# Installs what is missing, builds one demo program (and only what it needs)
# into build/demos/ and starts it with the arguments that follow its name.
#
# Usage: scripts/demo.sh cube3d
#        scripts/demo.sh chat-host PORT NAME
#        scripts/demo.sh chat-join ADDRESS PORT NAME
#
# cube3d: the 3D commands on a spinning cube, in a window when a display is
# present (Escape ends it); without one it runs headless on the virtual
# clock for 120 frames (GP2X_SIM_FRAMES) and saves every 10th frame in
# build/demos/cube3d-frames, made anew at every run (one such run at a time).
# chat-host, chat-join: a text chat over a network session; see
# tools/demos/README.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() {
  echo "usage: $0 cube3d | chat-host PORT NAME | chat-join ADDRESS PORT NAME" >&2
  exit 2
}
[ $# -gt 0 ] || usage
name="$1"
shift
case "$name" in
  cube3d) target=cube3d_demo ;;
  chat-host) target=session_chat_host ;;
  chat-join) target=session_chat_join ;;
  *) usage ;;
esac
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release "$target"
program="$root/build/demos/$target"
if [ "$name" != cube3d ]; then
  exec "$program" "$@"
fi

if [ -z "${GP2X_SIM_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ]; then
  export GP2X_SIM_VIDEO=headless
fi
if [ "${GP2X_SIM_VIDEO:-window}" != headless ]; then
  exec "$program" "$@"
fi
source "$root/scripts/lock.sh"
frames="$root/build/demos/cube3d-frames"
mkdir -p "$frames"
take_lock 8 "$frames" "demo: another cube demo is saving frames in $frames; waiting for it"
find "$frames" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
export GP2X_SIM_CLOCK="${GP2X_SIM_CLOCK:-virtual}"
export GP2X_SIM_FRAMES="${GP2X_SIM_FRAMES:-120}"
export GP2X_SIM_CAPTURE="$frames"
export GP2X_SIM_CAPTURE_FRAMES="${GP2X_SIM_CAPTURE_FRAMES:-every:10}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
"$program" "$@" || status=$?
echo
echo "demo: $(ls "$frames" | wc -l) frames of the cube in $frames"
exit $status
