#include "platform/Clock.h"

#include <time.h>

#include <atomic>

#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"

namespace platform {
namespace {

// Virtual clock: 2026-01-01 00:00:00 UTC at start, in microseconds.
constexpr int64_t kVirtualStartUs = int64_t{1767225600} * 1000000;
// Every read moves the virtual clock on by this much, so busy waits end.
constexpr int64_t kVirtualReadStepUs = 50;

// Atomic: a network session's thread sleeps and reads the clock too.
std::atomic<int64_t> g_virtualUs{kVirtualStartUs};

int64_t MonotonicMicroseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

// The real tick counts from the board's start (the program's load).
const int64_t g_boardStartUs = MonotonicMicroseconds();

int64_t ReadVirtual() { return g_virtualUs.fetch_add(kVirtualReadStepUs) + kVirtualReadStepUs; }

}  // namespace

bool ClockIsVirtual() { return GetSimSettings().virtualClock; }

void GetTimeOfDay(timeval* tv) {
    if (!ClockIsVirtual()) {
        gettimeofday(tv, nullptr);
        return;
    }
    int64_t us = ReadVirtual();
    tv->tv_sec = static_cast<time_t>(us / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(us % 1000000);
}

int64_t TimeSeconds() {
    if (!ClockIsVirtual()) return static_cast<int64_t>(time(nullptr));
    return ReadVirtual() / 1000000;
}

uint32_t TicksMs() {
    if (!ClockIsVirtual()) return static_cast<uint32_t>((MonotonicMicroseconds() - g_boardStartUs) / 1000);
    return static_cast<uint32_t>((ReadVirtual() - kVirtualStartUs) / 1000);
}

int64_t VirtualMicroseconds() { return ClockIsVirtual() ? g_virtualUs.load() : -1; }

void SetVirtualMicroseconds(int64_t us) { g_virtualUs = us; }

void SleepNanoseconds(int64_t ns) {
    if (ns <= 0) return;
    if (ClockIsVirtual()) {
        g_virtualUs += (ns + 999) / 1000;
        return;
    }
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace platform
