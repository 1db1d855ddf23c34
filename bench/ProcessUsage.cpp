/*
 * Measures a piece of work's cost: thread CPU time from clock_gettime, minor faults from
 * getrusage, and resident memory from /proc/self/status. RunInChild forks, resets the allocator
 * and the peak-memory mark in the child, runs the work there and sends one ChildRun back through a
 * pipe, which the parent reads before reaping the child.
 */
#include "ProcessUsage.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when
// missing.
int64_t StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stoll(line.substr(field.size() + 1));
    return -1;
}

}  // namespace

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

ChildRun RunInChild(const std::function<void()>& work) {
    // Flushing first keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    if (child == 0) {
        close(channel[0]);
        // Memory the parent freed goes back to the system, large blocks come
        // fresh from it and the peak starts from here, so that every page
        // the work touches counts.
        malloc_trim(0);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        if (FILE* peak = std::fopen("/proc/self/clear_refs", "w")) {
            // Writing 5 resets VmHWM to the current resident size, so peakKb counts only growth
            // during the work.
            std::fputs("5", peak);
            std::fclose(peak);
        }
        ChildRun run;
        const int64_t residentBefore = StatusKb("VmRSS");
        const int64_t faultsBefore = MinorPageFaults();
        const double cpuBefore = ThreadCpuMs();
        work();
        run.cpuMs = ThreadCpuMs() - cpuBefore;
        run.pageFaults = MinorPageFaults() - faultsBefore;
        run.peakKb = StatusKb("VmHWM") - residentBefore;
        const bool sent = write(channel[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        // _exit skips the exit handlers and static destructors the child inherited.
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    ChildRun run;
    // A short read, such as from a crashed child, yields -1 in every field.
    if (read(channel[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) run = ChildRun{};
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

int64_t MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
