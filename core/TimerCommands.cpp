/*
 * Timer commands, all computed from the shared frame clock and the platform clock.
 */
#include "core/TimerCommands.h"

#include "core/Engine.h"
#include "core/FrameClock.h"
#include "platform/Clock.h"

double GetFrameDuration() {
    double d = g_frameClock.current - g_frameClock.previous;
    // A zero or negative gap gives 1, so the result is never 0.
    return d <= 0 ? 1.0 : d;
}

double GetElapsedMs() { return TimeValue() - g_frameClock.startOffset; }

void WaitMilliseconds(double n) {
    double target = GetElapsedMs() + n;
    while (GetElapsedMs() < target) {
    }
}

void SleepMilliseconds(uint32_t n) {
    // n is split into whole seconds and leftover milliseconds: 2500 gives 2 * 1000000000 + 500 *
    // 1000000 = 2500000000 ns.
    platform::SleepNanoseconds(static_cast<int64_t>(n / 1000) * 1000000000 + static_cast<int64_t>(n % 1000) * 1000000);
}

int32_t GetPlatformHandle() { return g_platformHandle; }
