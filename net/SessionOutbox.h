// What one pass of the session thread writes: for each connection, the
// messages in the order the pass made them, kept framed as they go on the
// wire (the network library's frame header, then the first length + 20
// bytes, the magic set and the three bytes after the payload zeros). Each
// connection's messages are written together in one piece, so a pass costs
// a system call per connection rather than one per message, and a relayed
// message is copied once per recipient straight into its batch, and not
// again on its way to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "hawknl/FrameBatch.h"
#include "net/KeptBufferRoom.h"
#include "net/NetPacket.h"
#include "net/ShortCopy.h"

// The socket of a message for (or from) the process's own client connection.
constexpr int32_t kFromClientSocket = -1;

// A message as the outbox holds it, read back for a look (tests).
struct OutgoingMessage {
    int32_t socket;         // a host connection, or kFromClientSocket for the client socket
    NetPacket packet;
};

class SessionOutbox {
public:
    // Appends a message for a socket: a host connection, or
    // kFromClientSocket. A length the packet cannot hold is dropped.
    void Add(int32_t socket, const NetPacket& packet) { Add(socket, packet, packet.target); }
    // The same with another target (a broadcast's copy for one player).
    void Add(int32_t socket, const NetPacket& packet, int32_t target) {
        if (packet.length > kPacketMaxPayload) return;
        size_t carried = kPacketHeaderBytes + packet.length;
        size_t size = carried + kPacketTrailingBytes;
        char* message = BatchFor(socket).frames.Append(size);
        ShortCopy(message, &packet, carried);
        std::memcpy(message + offsetof(NetPacket, magic), kPacketMagic, sizeof kPacketMagic);
        std::memcpy(message + offsetof(NetPacket, target), &target, sizeof target);
        std::memset(message + carried, 0, kPacketTrailingBytes);
        bytes_ += size;
    }

    bool Empty() const { return used_ == 0; }
    // Bytes of all messages held.
    size_t Bytes() const { return bytes_; }
    // Every message with its socket: the sockets in the order of their first
    // message, each socket's messages in order.
    std::vector<OutgoingMessage> Messages() const;

    // Writes each socket's messages in one batch (kFromClientSocket on
    // clientSocket) and empties the outbox. A batch whose write fails is
    // given up: its connection failed for good. A batch that the socket's
    // queue has no room for (a connection this side made, whose peer is
    // behind: the client connection) stays whole, and the next messages for
    // that socket go after it: it is tried again at the next WriteAll.
    void WriteAll(int32_t clientSocket);
    // Whether the last WriteAll left messages for the socket for want of
    // room.
    bool WaitsForRoom(int32_t socket) const;
    // Whether all the outbox holds waits for room (nothing was added since
    // the last WriteAll left it there); false when it is empty.
    bool OnlyWaitsForRoom() const { return used_ > 0 && bytes_ == waitingBytes_; }

private:
    struct Batch {
        int32_t socket = kFromClientSocket;
        hawknl::FrameBatch frames;
        bool waitsForRoom = false;  // the last WriteAll found no room for it
        // Room kept for the next pass: up to 256 KB, more until 64 writes
        // in a row used less than a quarter of it.
        KeptBufferRoom room{256 * 1024, 4};
    };
    // The batch of a socket: most often the one used last.
    Batch& BatchFor(int32_t socket) {
        return used_ > 0 && batches_[used_ - 1].socket == socket ? batches_[used_ - 1] : FindOrStartBatch(socket);
    }
    // The batch of another socket: the one it has already, or a new one.
    Batch& FindOrStartBatch(int32_t socket);

    std::vector<Batch> batches_;      // the first used_ are this pass's; the rest keep their room
    size_t used_ = 0;
    size_t bytes_ = 0;
    size_t waitingBytes_ = 0;         // bytes the last WriteAll left for want of room
    std::unordered_map<int32_t, size_t> index_;
};
