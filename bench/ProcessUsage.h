// What a piece of work costs the process: CPU time of the calling thread,
// the memory it adds at its peak and the page faults it takes.
#pragma once

#include <cstdint>
#include <functional>

// CPU time (user and system) of the calling thread, in milliseconds.
double ThreadCpuMs();

// Minor page faults of the calling thread so far.
int64_t MinorPageFaults();

// What one run of a piece of work cost in a child process that starts
// with the memory the parent freed given back to the system (a cold run):
// CPU time, minor page faults, and how far the resident memory rose, which
// counts every page the work touched. -1 each when no child could run.
struct ChildRun {
    double cpuMs = -1;
    int64_t pageFaults = -1;
    int64_t peakKb = -1;
};
ChildRun RunInChild(const std::function<void()>& work);
