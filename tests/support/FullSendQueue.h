// Fills the send queue of a packet socket of the network library that this
// side connected, for tests of what happens when it has no room: messages
// of 100 bytes are written until one finds no room, so the room left is
// less than 104 bytes (a frame of such a message). The peer must not read
// meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hawknl/NetLibrary.h"

namespace testsupport {

// The bytes the writes put on the way to the peer (frames included); 0
// when a write failed rather than finding no room.
inline size_t FillSendQueue(int32_t socket) {
    const std::string filler(100, 'f');
    size_t queued = 0;
    int32_t written;
    while ((written = nlWrite(socket, filler.data(), static_cast<int32_t>(filler.size()))) > 0) {
        queued += 4 + filler.size();
    }
    return written == 0 ? queued : 0;
}

}  // namespace testsupport
