#include "net/PlayerLookup.h"

// On a duplicate id, the first player listed wins.
const SessionPlayer* FindRemotePlayer(const NetSession& session, int32_t id) {
    for (const SessionPlayer& p : session.remotePlayers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}
