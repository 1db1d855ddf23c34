#!/usr/bin/env bash
# Regenerates the golden pictures of the whole-game test and of the GL scenes
# from the program as it is now. Only on purpose: look at every changed
# picture before keeping it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" release
GP2X_UPDATE_GOLDEN=1 "$root/build/tests/game_tests" --gtest_filter='WholeGame.*'
GP2X_UPDATE_GOLDEN=1 "$root/build/tests/gfx2d_tests" --gtest_filter='GlGoldenScenes.*'
git -C "$root" status --short tests/game/golden tests/gfx2d/golden
