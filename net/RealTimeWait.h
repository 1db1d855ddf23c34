// Waiting for the session thread on the real monotonic clock with real
// sleeps. The board's clock is no use here: under the virtual clock its
// sleeps return at once, and a wait for another thread would never end.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

// Sleeps ns nanoseconds of real time.
inline void SleepRealNanoseconds(int64_t ns) {
    timespec pause = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// A bounded wait made of short sleeps: 20 us at first, growing to 1 ms, so
// that a quick answer is seen quickly and a long wait costs little.
class RealTimeWait {
public:
    explicit RealTimeWait(int limitMs)
        : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs)) {}

    // Sleeps once; false (without sleeping) once the limit has passed.
    bool Pause() {
        if (std::chrono::steady_clock::now() >= deadline_) return false;
        SleepRealNanoseconds(pauseNs_);
        if (pauseNs_ < 1000000) pauseNs_ *= 2;
        return true;
    }

private:
    std::chrono::steady_clock::time_point deadline_;
    int64_t pauseNs_ = 20000;
};
