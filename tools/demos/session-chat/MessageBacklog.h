// The messages a chat demo has taken from the session but not shown yet.
// The session keeps at most kMaxQueuedMessages (1024) unread messages for
// a player and drops newer ones without a word; the chat loop takes all of
// them into this backlog at every turn, so that a long paste arriving while
// the screen shows earlier lines finds room there. The backlog holds up to
// kMaxBackloggedMessages; what comes past that is dropped and counted, and
// a note says so where it was dropped. A take that finds the session's
// queue full (newer messages may have been dropped there) is followed by a
// note too. Lives as long as the chat.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "core/StringValue.h"
#include "net/SessionLimits.h"

// Messages held beyond what the session keeps: a screen this far behind is
// not being read.
constexpr size_t kMaxBackloggedMessages = 16 * kMaxQueuedMessages;

// A message taken, or a note in its place.
struct BackloggedMessage {
    enum class Kind { kMessage, kDroppedHere, kSessionQueueWasFull };
    Kind kind = Kind::kMessage;
    std::string sender;  // kMessage: the id of the player that the host says sent it
    std::string text;    // kMessage: its text
    size_t dropped = 0;  // kDroppedHere: how many messages were dropped here
};

class MessageBacklog {
public:
    // Takes every message the session holds for player, oldest first.
    void Take(const StringValue& player);
    // Moves the oldest entry to entry: false when there is none.
    bool Next(BackloggedMessage& entry);
    bool Empty() const { return entries_.empty() && dropped_ == 0; }

private:
    std::deque<BackloggedMessage> entries_;
    size_t messages_ = 0;  // entries_ that are messages
    size_t dropped_ = 0;   // dropped since the last note
};
