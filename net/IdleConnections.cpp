/*
 * Host-side helpers that decide which peer connections to close. Whether a connection holds a
 * player is found by scanning the session's remote players for one whose socket is that
 * connection. The own-client test compares addresses through the network library. The waiting map,
 * from connection to accept time, is both pruned and measured here.
 */
#include "net/IdleConnections.h"

#include <algorithm>

#include "hawknl/NetLibrary.h"

namespace {

// A linear scan, so an empty remote-player list means no connection holds a player.
bool HoldsPlayer(const NetSession& session, int32_t connection) {
    return std::any_of(session.remotePlayers.begin(), session.remotePlayers.end(),
                       [&](const SessionPlayer& p) { return p.socket == connection; });
}

}  // namespace

bool IsOwnClientConnection(const NetSession& session, int32_t accepted) {
    NLaddress own, peer;
    // Both address lookups must succeed, so a failed lookup counts as not own; host and port must
    // both match.
    return nlGetLocalAddr(session.clientSocket, &own) && nlGetRemoteAddr(accepted, &peer) && own.host == peer.host &&
           own.port == peer.port;
}

int32_t OldestWithoutPlayers(const NetSession& session, const std::vector<int32_t>& connections, int32_t own) {
    // Connections are taken in the order given, so the result is the oldest only when the caller
    // lists them oldest first.
    for (int32_t connection : connections) {
        if (connection != own && !HoldsPlayer(session, connection)) return connection;
    }
    return -1;
}

std::vector<int32_t> OverdueWithoutPlayers(const NetSession& session,
                                           std::map<int32_t, ConnectionClock::time_point>& waiting,
                                           ConnectionClock::time_point now, int limitMs) {
    std::vector<int32_t> overdue;
    for (auto it = waiting.begin(); it != waiting.end();) {
        // Only a connection past its time is looked at.
        if (now - it->second < std::chrono::milliseconds(limitMs)) {
            ++it;
            continue;
        }
        if (!HoldsPlayer(session, it->first)) overdue.push_back(it->first);
        // An overdue connection leaves the map whether or not it is returned, so one holding a
        // player is never checked again; erase yields the next entry.
        it = waiting.erase(it);
    }
    return overdue;
}

int MsUntilOverdue(const std::map<int32_t, ConnectionClock::time_point>& waiting, ConnectionClock::time_point now,
                   int limitMs) {
    if (waiting.empty()) return -1;
    // The map is keyed by connection, not by time, so the earliest accept time has to be searched
    // for.
    auto first = std::min_element(waiting.begin(), waiting.end(),
                                  [](const auto& a, const auto& b) { return a.second < b.second; });
    auto due = first->second + std::chrono::milliseconds(limitMs);
    if (due <= now) return 0;
    // Rounding up keeps a wait from ending just before the time: 2.3 ms left gives 3.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
}
