#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each stage is a
# script of its own (scripts/test-<stage>.sh) called by one line below; a
# failed stage does not stop the later ones, and the run fails when any
# stage failed. Each stage ends with its counts of tests and reports its
# time and CPU time, and the run ends with one line for the whole of it:
# the tests that passed, passed only after a retry, failed and skipped
# themselves, the stages that passed and failed, and why GoogleTest tests
# skipped themselves (each stage names them, with their reasons, in
# "=== skipped:" lines: scripts/skipped-tests.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
stages_passed=0 stages_failed=0 tests_passed=0 tests_retried=0 tests_failed=0 tests_skipped=0 untold=()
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
  # The stage's last line of counts (scripts/run-ctest.sh):
  # "=== arm: tests 22 passed, 1 passed after a retry, 0 failed, 1 skipped".
  local pattern='^=== [^:]+: tests ([0-9]+) passed, ([0-9]+) passed after a retry, ([0-9]+) failed, ([0-9]+) skipped'
  local count
  count="$(grep -E "$pattern" "$log" | tail -n 1)" || true
  if [[ "$count" =~ $pattern ]]; then
    tests_passed=$((tests_passed + BASH_REMATCH[1]))
    tests_retried=$((tests_retried + BASH_REMATCH[2]))
    tests_failed=$((tests_failed + BASH_REMATCH[3]))
    tests_skipped=$((tests_skipped + BASH_REMATCH[4]))
  else
    untold+=("$*")
  fi
}

stage x86 release
stage x86 asan
stage tsan
stage arm
summary="=== all stages: tests $tests_passed passed, $tests_retried passed after a retry, $tests_failed failed,"
summary+=" $tests_skipped skipped; stages $stages_passed passed, $stages_failed failed; $((SECONDS - started)) s"
[ ${#untold[@]} -eq 0 ] || summary+=" (no test count from: $(IFS=,; echo "${untold[*]}"))"
# Each reason once, with how many tests gave it: "; GoogleTest tests skipped: 2 for "no depth test", ...".
reasons="$(cat "$logs"/*.log | sed -n 's/^=== skipped: [^ ]*: //p' | sort | uniq -c | sort -rn |
  awk '{ match($0, /^ *[0-9]+ /); n = substr($0, 1, RLENGTH - 1); sub(/^ */, "", n)
         printf "%s%s for \"%s\"", (NR > 1 ? ", " : ""), n, substr($0, RLENGTH + 1) }')" || true
[ -z "$reasons" ] || summary+="; GoogleTest tests skipped: $reasons"
echo "$summary"
[ "$stages_failed" -eq 0 ]
