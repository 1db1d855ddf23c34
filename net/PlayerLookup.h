// Host: the remote players looked up by id, the last one found kept, so
// that a run of messages from or to one player looks it up once. The one
// cache of player look-ups: a socket's read keeps one for senders and one
// for targets (net/SocketRead.h), the pass's dispatch one for targets.
//
// A lookup holds a pointer into the session's remote players: it is valid
// while they do not change. Only registrations, removals and dropped
// connections change them, never a text message: the dispatch forgets its
// lookup after any other message, and a read's lookup ends with the read.
#pragma once

#include <cstdint>

#include "net/NetPacket.h"
#include "net/NetSession.h"
#include "net/SessionLimits.h"
#include "net/SessionPlayer.h"

// The first remote player with that id, or null.
const SessionPlayer* FindRemotePlayer(const NetSession& session, int32_t id);

class PlayerLookup {
public:
    explicit PlayerLookup(const NetSession& session) : session_(session) {}

    // The remote player with that id, or null.
    const SessionPlayer* Find(int32_t id) {
        if (id != id_) {
            player_ = FindRemotePlayer(session_, id);
            id_ = id;
        }
        return player_;
    }
    // After the remote players changed: the next Find looks again.
    void Forget() {
        id_ = kNoPlayerId;
        player_ = nullptr;
    }

private:
    const NetSession& session_;
    // The last id looked up and its player. No remote player has
    // kNoPlayerId (ids start at kFirstPlayerId), so it stands for none.
    int32_t id_ = kNoPlayerId;
    const SessionPlayer* player_ = nullptr;
};
static_assert(kNoPlayerId < kFirstPlayerId);
