// Cutting the byte stream of a packet socket into its messages. Every
// message travels behind its frame header (hawknl/FrameHeader.h). The state lives in the socket's table entry; the
// splitting itself needs no socket, so it is tested and fuzzed on bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hawknl/FrameHeader.h"
#include "hawknl/FrameQueue.h"

namespace hawknl {

// How far the stream is into its current message.
struct FrameState {
    uint8_t header[kFrameHeaderBytes] = {};
    size_t headerBytes = 0;   // header bytes seen, up to kFrameHeaderBytes
    size_t length = 0;        // the message's length, once the header is whole
    std::string payload;      // the message so far, once the header is whole
    bool broken = false;      // a header that is not 'N','L' or a length above 16384
};

// Takes the next bytes of the stream: every message they complete is
// appended to frames, in order. Returns false once the stream broke its
// framing; the bytes from the bad header on are ignored, then and later.
bool SplitFrames(FrameState& state, const uint8_t* bytes, size_t size, FrameQueue& frames);

}  // namespace hawknl
