#include "platform/pc/VerticalSync.h"

#include <chrono>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/pc/VirtualClock.h"

namespace platform {
namespace {

constexpr int64_t kFrameNs = 1000000000 / 60;
constexpr int64_t kSyncHighNs = 1000000;
// Waiting for the next edge sleeps through all but this much of the low phase.
constexpr int64_t kSpinNs = 1000000;

bool g_virtualLevel = false;

}  // namespace

bool ReadVerticalSyncLevel() {
    if (ClockIsVirtual()) {
        g_virtualLevel = !g_virtualLevel;
        return g_virtualLevel;
    }
    const int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const int64_t phase = now % kFrameNs;
    if (phase < kSyncHighNs) return true;
    // Low: nobody reads this but a flip waiting for the edge, so rest instead
    // of spinning for the whole frame.
    const int64_t untilEdge = kFrameNs - phase;
    if (untilEdge > 2 * kSpinNs) SleepNanoseconds(untilEdge - kSpinNs);
    return false;
}

}  // namespace platform
