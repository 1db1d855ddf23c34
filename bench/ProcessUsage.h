// What a piece of work costs the process: CPU time of the calling thread,
// the memory it adds at its peak and the page faults it takes.
#pragma once

#include <cstdint>
#include <functional>

// CPU time (user and system) of the calling thread, in milliseconds.
double ThreadCpuMs();

// Minor page faults of the calling thread so far.
int64_t MinorPageFaults();

// Runs work once in a child process and returns how far the child's
// resident memory rose above what it started with, in kilobytes (-1 when
// no child could be started). Memory is counted from its first touched page.
int64_t PeakMemoryKb(const std::function<void()>& work);
