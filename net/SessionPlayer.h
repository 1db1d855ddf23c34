// A player of the session: a local player (made by this process) with the
// messages addressed to it, or, on the host, a registered (remote) player
// with the connection it came on. Lists own their players.
#pragma once

#include <cstdint>
#include <deque>
#include <list>

#include "net/NetPacket.h"

// Where a local player's registration stands.
enum class Registration : uint8_t {
    kCreated,     // waiting for the session thread to send it
    kSent,        // sent, waiting for the host's id
    kGivenUp,     // its creator stopped waiting before it was sent: freed unsent
    kAbandoned,   // its creator stopped waiting after it was sent: the id, when
                  // it comes, is given back to the host and the player freed
    kRefused,     // the host answered without an id: its creator gives it up
    kNumbered,    // has its id
};

struct SessionPlayer {
    int32_t socket = -1;    // on the host: the connection it registered on
    int32_t id = -1;        // from 101 up once numbered
    Registration registration = Registration::kCreated;
    uint8_t hidden = 0;     // 1 for the request player
    uint8_t hosting = 0;
    char name[128] = {};
    std::deque<NetPacket> messages;  // for a local player, oldest first

    // The id as the commands and messages see it: the number, or -1 while
    // created, -3 while sent and -2 once given up.
    int32_t VisibleId() const {
        switch (registration) {
        case Registration::kCreated: return -1;
        case Registration::kSent: return -3;
        case Registration::kGivenUp:
        case Registration::kAbandoned:
        case Registration::kRefused: return -2;
        case Registration::kNumbered: break;
        }
        return id;
    }
};

// In creation (local) or registration (remote) order.
using PlayerList = std::list<SessionPlayer>;
