/*
 * Drains the session's queue into a deque of messages and notes, caps the messages kept and counts
 * the overflow; Next hands entries out oldest first and turns a pending drop count into a note.
 */
#include "MessageBacklog.h"

#include "net/SessionCommands.h"

namespace {

void AddNote(std::deque<BackloggedMessage>& entries, BackloggedMessage::Kind kind, size_t dropped = 0) {
    BackloggedMessage note;
    note.kind = kind;
    note.dropped = dropped;
    entries.push_back(note);
}

}  // namespace

void MessageBacklog::Take(const StringValue& player) {
    size_t taken = 0;
    for (;;) {
        StringValue text = ReceiveSessionMessage(player);
        if (text.Length() == 0) break;
        ++taken;
        // messages_ counts only kMessage entries, so notes never use up the cap; at the cap, three
        // more messages make dropped_ 3.
        if (messages_ >= kMaxBackloggedMessages) {
            ++dropped_;
            continue;
        }
        if (dropped_ > 0) {
            AddNote(entries_, BackloggedMessage::Kind::kDroppedHere, dropped_);
            dropped_ = 0;
        }
        BackloggedMessage& message = entries_.emplace_back();
        message.sender = GetLastSenderId().CStr();
        message.text = text.CStr();
        ++messages_;
    }
    // Taking kMaxQueuedMessages or more in one go means the session's queue was full, so newer
    // messages may have been lost there.
    if (taken >= kMaxQueuedMessages) AddNote(entries_, BackloggedMessage::Kind::kSessionQueueWasFull);
}

bool MessageBacklog::Next(BackloggedMessage& entry) {
    if (entries_.empty() && dropped_ > 0) {
        AddNote(entries_, BackloggedMessage::Kind::kDroppedHere, dropped_);
        dropped_ = 0;
    }
    if (entries_.empty()) return false;
    entry = std::move(entries_.front());
    entries_.pop_front();
    if (entry.kind == BackloggedMessage::Kind::kMessage) --messages_;
    return true;
}
