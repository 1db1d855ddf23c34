// How fast a chat demo sends typed lines, so that a long paste reaches
// every other screen whole. Each screen takes its messages from the
// session (MessageBacklog.h) at least every kIdleWaitMs; until then the
// session keeps at most kMaxQueuedMessages of them and drops newer ones.
// A sender paces its lines to fit: at most kPacedLines in each window of
// kPaceWindowMs, which is 5,120 lines a second.
#pragma once

#include <chrono>
#include <cstddef>

#include "net/SessionLimits.h"

// The longest the chat loop waits for typed input with nothing to show
// (ms), and so the longest it goes without taking its messages.
constexpr int kIdleWaitMs = 50;
constexpr int kPaceWindowMs = kIdleWaitMs / 2;
constexpr size_t kPacedLines = kMaxQueuedMessages / 8;
// The lines of one sender within a receiver's idle wait fall in at most
// three windows: two senders pasting at once still fit in its queue.
static_assert(2 * (kIdleWaitMs / kPaceWindowMs + 1) * kPacedLines <= kMaxQueuedMessages);

class SendPace {
public:
    using Clock = std::chrono::steady_clock;

    // How long until the next line may go (ms, rounded up): 0 when it may
    // go at now.
    int MsUntilNextLine(Clock::time_point now) const;
    // Notes a line sent at now.
    void Sent(Clock::time_point now);

private:
    Clock::time_point windowEnd_{};
    size_t sentInWindow_ = 0;
};
