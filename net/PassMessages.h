// The messages one pass of the session thread reads: their bytes back to
// back as they were received, and for each the IncomingMessage the
// handling takes. A whole packet is readable from the start of every
// message (what lies beyond its closing zero means nothing), and the room
// is kept from pass to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/KeptBufferRoom.h"
#include "net/NetPacket.h"
#include "net/SessionHandling.h"

class PassMessages {
public:
    // Copies n bytes of a received message (cut to a packet) after the
    // others; the packet they start, valid until the next call.
    NetPacket& Append(const void* data, size_t n);
    // Keeps the message appended last, from a connection.
    void Keep(int32_t connection);

    bool Empty() const { return messages_.empty(); }
    // The messages kept, each now given the address of its packet (the
    // bytes may move while messages are appended, so the addresses are
    // fixed once all are in); they stay put until Clear.
    std::vector<IncomingMessage>& FixPacketAddresses();
    // Forgets every message. Room beyond a megabyte is given back once 64
    // passes in a row used less than an eighth of it (KeptBufferRoom).
    void Clear();

private:
    std::unique_ptr<char[]> bytes_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t last_ = 0;                   // where the message appended last starts
    KeptBufferRoom room_{1024 * 1024, 8};
    std::vector<size_t> starts_;        // where each kept message starts
    std::vector<IncomingMessage> messages_;
};
