// Host: the connections that hold no player, and which of them to close. A
// connection that holds no player when its time is up (it has registered
// none, or removed every player it registered) is closed, and
// when the host's connection table is full the oldest connection without
// players makes room for a newcomer, so idle peers cannot lock anybody out.
// The host's own client connection is never closed this way.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "net/NetSession.h"

using ConnectionClock = std::chrono::steady_clock;

// Whether an accepted connection is the other end of the session's own
// client socket.
bool IsOwnClientConnection(const NetSession& session, int32_t accepted);

// The first of the connections (oldest first) that holds no listed player
// and is not own; -1 when every one holds a player.
int32_t OldestWithoutPlayers(const NetSession& session, const std::vector<int32_t>& connections, int32_t own);

// Connections waiting for their first player, with when each was accepted:
// each one past limitMs is taken off the list, and returned, to be closed,
// when it holds no player by then.
std::vector<int32_t> OverdueWithoutPlayers(const NetSession& session,
                                           std::map<int32_t, ConnectionClock::time_point>& waiting,
                                           ConnectionClock::time_point now, int limitMs);

// Milliseconds (rounded up) until the first of the waiting connections is
// past limitMs: 0 when one is, -1 when none waits.
int MsUntilOverdue(const std::map<int32_t, ConnectionClock::time_point>& waiting, ConnectionClock::time_point now,
                   int limitMs);
