/*
 * Counts lines in fixed windows, each opened by the first line sent after the previous window
 * closed; a wait is asked for only once kPacedLines lines have gone in a window still open.
 */
#include "SendPace.h"

int SendPace::MsUntilNextLine(Clock::time_point now) const {
    if (now >= windowEnd_ || sentInWindow_ < kPacedLines) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(windowEnd_ - now).count());
}

void SendPace::Sent(Clock::time_point now) {
    if (now >= windowEnd_) {
        windowEnd_ = now + std::chrono::milliseconds(kPaceWindowMs);
        sentInWindow_ = 0;
    }
    ++sentInWindow_;
}
