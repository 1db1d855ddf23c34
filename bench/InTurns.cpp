/*
 * Runs the two callbacks alternately within each iteration, reading thread CPU time and minor page
 * faults around each call. After the loop it reports the per-iteration averages as counters.
 */
#include "InTurns.h"

#include <cstdint>

#include "ProcessUsage.h"

void InTurns(benchmark::State& state, const std::string& oursName, const std::function<bool()>& ours,
             const std::string& referenceName, const std::function<bool()>& reference) {
    double oursMs = 0, referenceMs = 0;
    int64_t oursFaults = 0, referenceFaults = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        const int64_t f0 = MinorPageFaults();
        // A failure flags the error, but the reference still runs in this iteration.
        if (!ours()) state.SkipWithError((oursName + " failed").c_str());
        const double t1 = ThreadCpuMs();
        const int64_t f1 = MinorPageFaults();
        if (!reference()) state.SkipWithError((referenceName + " failed").c_str());
        referenceMs += ThreadCpuMs() - t1;
        referenceFaults += MinorPageFaults() - f1;
        oursMs += t1 - t0;
        oursFaults += f1 - f0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[oursName + "_ms"] = oursMs / n;
    state.counters[referenceName + "_ms"] = referenceMs / n;
    // For example, 3 ms of ours against 2 ms of reference gives 1.5.
    state.counters["ratio"] = oursMs / referenceMs;
    state.counters[oursName + "_faults"] = static_cast<double>(oursFaults) / n;
    state.counters[referenceName + "_faults"] = static_cast<double>(referenceFaults) / n;
}
