#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each stage is a
# script of its own (scripts/test-<stage>.sh) called by one line below; a
# failed stage does not stop the later ones, and the run fails when any
# stage failed. Each stage reports its time and CPU time when it ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

status=0
stage() {
  echo "=== stage $*"
  local TIMEFORMAT="=== stage $* took %0R s, CPU %0U s user + %0S s system"
  time bash "$root/scripts/test-$1.sh" "${@:2}" || status=1
}

stage x86 release
stage x86 asan
stage tsan
stage arm
exit $status
