#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window when a
# display is present, otherwise as a headless scripted demo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release
cd "$root/build/bin"
if [ -z "${GP2X_SIM_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ]; then
  export GP2X_SIM_VIDEO=headless
fi
exec ./videopoker "$@"
