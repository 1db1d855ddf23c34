#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each stage is a
# script of its own (scripts/test-<stage>.sh) called by one line below; a
# failed stage does not stop the later ones, and the run fails when any
# stage failed. Each stage reports its time and CPU time when it ends, and
# the run ends with one line for the whole of it: the tests and the stages
# that passed and failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
stages_passed=0 stages_failed=0 tests_passed=0 tests_failed=0 untold=()
started=$SECONDS
stage() {
  local log="$logs/$((stages_passed + stages_failed)).log"
  echo "=== stage $*"
  local TIMEFORMAT="=== stage $* took %0R s, CPU %0U s user + %0S s system"
  if time bash "$root/scripts/test-$1.sh" "${@:2}" 2>&1 | tee "$log"; then
    stages_passed=$((stages_passed + 1))
  else
    stages_failed=$((stages_failed + 1))
  fi
  # ctest's own count: "97% tests passed, 2 tests failed out of 60".
  local count
  count="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)" || true
  if [ -n "$count" ]; then
    local failed="${count#*passed, }" total="${count##* out of }"
    failed="${failed%% *}"
    tests_failed=$((tests_failed + failed))
    tests_passed=$((tests_passed + total - failed))
  else
    untold+=("$*")
  fi
}

stage x86 release
stage x86 asan
stage tsan
stage arm
summary="=== all stages: tests $tests_passed passed, $tests_failed failed; stages $stages_passed passed, $stages_failed failed; $((SECONDS - started)) s"
[ ${#untold[@]} -eq 0 ] || summary+=" (no test count from: $(IFS=,; echo "${untold[*]}"))"
echo "$summary"
[ "$stages_failed" -eq 0 ]
