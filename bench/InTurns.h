// Timing a piece of work beside a reference in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// Runs ours and then the reference once in every iteration and sets the
// counters <ours>_ms and <reference>_ms (CPU milliseconds of the calling
// thread a call), ratio (ours over the reference) and <ours>_faults and
// <reference>_faults (minor page faults a call). A call that returns false
// ends the benchmark with an error.
void InTurns(benchmark::State& state, const std::string& oursName, const std::function<bool()>& ours,
             const std::string& referenceName, const std::function<bool()>& reference);
