// Several messages of one socket in one call: a batch written with as few
// system calls as the system's room allows, and the messages already
// received taken together, under one look-up and one lock.
#pragma once

#include <cstdint>

#include "hawknl/FrameBatch.h"

// One message of a batch to write.
struct NLmessage {
    const void* data;
    int32_t size;
};

// Writes the messages in order, each framed as nlWrite frames it, in as few
// system calls as the system's room allows (one while it has room for them
// all). What it does not take at once is kept as nlWrite keeps it. Returns
// count; fewer (the messages written, in order) when the queue of a socket
// this side connected has no room for the rest, which are not written; or
// -1 with the error set: NL_PACKET_SIZE (nothing written) when a message of
// a packet socket is longer than NL_MAX_PACKET_LENGTH, else as nlWrite.
int32_t nlWriteMessages(int32_t socket, const NLmessage* messages, int32_t count);

// Writes a batch of framed messages (hawknl/FrameBatch.h) in one piece, as
// nlWriteMessages writes messages: the batch is its own frames, so it needs
// no copy. Returns the number of messages; 0 (nothing written) when the
// queue of a socket this side connected has no room for them; or -1 with
// the error set: NL_INVALID_ENUM for a socket that is not a packet socket,
// else as nlWrite.
int32_t nlWriteFrameBatch(int32_t socket, const hawknl::FrameBatch& batch);

// Takes a received message: its bytes and their number, valid only during
// the call; false when it wants no more in this call. It must not call the
// library for the same socket.
using NLmessageSink = bool (*)(void* context, const void* data, int32_t size);

// Reads up to count whole messages of a packet socket, in order, as count
// calls of nlRead would, and hands each to sink until the sink wants no
// more; once it has handed some over, it reads the system again only when
// its last read filled the library's buffer (what came later waits for the
// next call). Returns how many it handed over: 0 when no whole message is
// there yet (a blocking socket waits for one), or -1 with the error set as
// nlRead sets it when none was there and the stream has ended, or for a
// socket that is not a packet socket (NL_INVALID_ENUM).
int32_t nlReadMessages(int32_t socket, int32_t count, NLmessageSink sink, void* context);
