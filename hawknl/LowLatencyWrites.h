// Writing for low latency: small writes sent at once rather than held back
// until earlier ones are acknowledged, and several messages for one socket
// handed to the system together.
#pragma once

#include <cstdint>

// One message of a batch.
struct NLmessage {
    const void* data;
    int32_t size;
};

// Writes the messages in order, each framed as nlWrite frames it, in as few
// system calls as the system's room allows (one while it has room for them
// all). What it does not take at once is kept as nlWrite keeps it. Returns
// count, or -1 with the error set: NL_PACKET_SIZE (nothing written) when a
// message of a packet socket is longer than NL_MAX_PACKET_LENGTH, else as
// nlWrite.
int32_t nlWriteMessages(int32_t socket, const NLmessage* messages, int32_t count);

// Switches off the holding back of small writes (TCP_NODELAY) on a socket.
// false (error set) when there is no such socket or the system refuses.
bool nlSetNoDelay(int32_t socket);
