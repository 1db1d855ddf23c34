/*
 * Tests the timer commands against g_frameClock: the frame duration, the wall time in
 * milliseconds, the elapsed time from a start offset, busy waits and sleeps, plus three engine
 * flag setters. The fixture selects the simulator's virtual clock through GP2X_SIM_CLOCK, so waits
 * and sleeps move simulated time forward instead of real time. Each test starts with every frame
 * clock field set to the current time and puts the saved clock and virtual time back afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>

#include "core/Engine.h"
#include "core/FrameClock.h"
#include "core/RuntimeOption.h"
#include "core/TimerCommands.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/VirtualClock.h"

namespace {

// The timers on the virtual clock, with no engine started (no screen
// object: the clock origin is 0). The virtual clock's time, which the
// sleeps move on by up to 49 days, is put back after each test.
class TimerCommands : public ::testing::Test {
protected:
    // The variable is set before ReloadSimSettings so that the reload sees it.
    void SetUp() override {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        platform::ReloadSimSettings();
        savedClock_ = g_frameClock;
        savedTime_ = platform::VirtualMicroseconds();
        double now = TimeValue();
        g_frameClock = {now, now, now};
    }
    void TearDown() override {
        g_frameClock = savedClock_;
        platform::SetVirtualMicroseconds(savedTime_);
    }

    FrameClock savedClock_{};
    int64_t savedTime_ = 0;
};

// A current time minus previous time of zero or less, whether the times are equal or the previous
// one is later, reads as 1. Otherwise the duration is the plain difference, for example 116.5 -
// 100 = 16.5.
TEST_F(TimerCommands, FrameDurationIsOneWhenNotPositive) {
    struct Case {
        double current, previous, duration;
    };
    for (const Case& c : {Case{100, 100, 1}, Case{100, 120, 1}, Case{116.5, 100, 16.5}, Case{0.5, 0.25, 0.25}}) {
        g_frameClock.current = c.current;
        g_frameClock.previous = c.previous;
        EXPECT_EQ(GetFrameDuration(), c.duration) << c.current << " " << c.previous;
    }
}

TEST_F(TimerCommands, TimeValueCountsMillisecondsSince1970) {
    // The virtual clock starts in 2026.
    EXPECT_GT(TimeValue(), 1767225600000.0);
    EXPECT_LT(TimeValue(), 1767225600000.0 + 86400000.0);
}

// Elapsed time counts from startOffset, so moving the offset 2500 back adds 2500 ms.
TEST_F(TimerCommands, ElapsedCountsFromTheStartOffset) {
    EXPECT_LT(GetElapsedMs(), 1.0);
    g_frameClock.startOffset -= 2500;
    EXPECT_GE(GetElapsedMs(), 2500.0);
    EXPECT_LT(GetElapsedMs(), 2501.0);
}

TEST_F(TimerCommands, WaitSpinsUntilTheTarget) {
    double before = GetElapsedMs();
    WaitMilliseconds(100);
    double after = GetElapsedMs();
    EXPECT_GE(after - before, 100.0);
    EXPECT_LT(after - before, 101.0);
    // Nothing to wait for.
    before = GetElapsedMs();
    // Negative and NaN durations return without moving the clock forward by even a millisecond.
    WaitMilliseconds(-5);
    WaitMilliseconds(std::numeric_limits<double>::quiet_NaN());
    EXPECT_LT(GetElapsedMs() - before, 1.0);
}

// The largest count, about 49.7 days, checks that splitting it into whole seconds and the leftover
// milliseconds loses nothing. Each sleep moves the clock forward by at least n and by less than n
// + 1 ms.
TEST_F(TimerCommands, SleepSplitsSecondsAndMilliseconds) {
    for (uint32_t n : {1500u, 999u, 0u, 1000u, 4294967295u}) {
        double before = GetElapsedMs();
        SleepMilliseconds(n);
        double slept = GetElapsedMs() - before;
        EXPECT_GE(slept, static_cast<double>(n)) << n;
        EXPECT_LT(slept, n + 1.0) << n;
    }
}

// Both setters store 1 for any value that is not zero, NaN included, and 0 for either signed zero.
TEST(EngineFlags, ExitCombinationAndRuntimeOptionTakeAnyNonZero) {
    uint8_t savedCombo = g_exitComboEnabled;
    for (double v : {0.0, -0.0}) {
        SetExitComboEnabled(v);
        EXPECT_EQ(g_exitComboEnabled, 0);
        SetRuntimeOption(v);
        EXPECT_EQ(g_runtimeOption, 0);
    }
    for (double v : {1.0, -3.0, 0.25, std::numeric_limits<double>::quiet_NaN()}) {
        SetExitComboEnabled(v);
        EXPECT_EQ(g_exitComboEnabled, 1) << v;
        SetRuntimeOption(v);
        EXPECT_EQ(g_runtimeOption, 1) << v;
    }
    g_exitComboEnabled = savedCombo;
    // With no engine started, the platform handle is 0.
    EXPECT_EQ(GetPlatformHandle(), 0);
}

}  // namespace
