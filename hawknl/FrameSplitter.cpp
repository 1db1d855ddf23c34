/*
 * Cuts a byte stream into framed messages over any number of calls, carrying a partial header and
 * payload in FrameState. Between messages, every whole message in the input is pushed straight
 * from it; the rest is collected byte by byte into state.header, then into state.payload. A header
 * that fails to read sets state.broken, which ends this call and every later one.
 */
#include "hawknl/FrameSplitter.h"

#include <algorithm>

#include "hawknl/FrameHeader.h"

namespace hawknl {

bool SplitFrames(FrameState& state, const uint8_t* bytes, size_t size, FrameQueue& frames) {
    // Bytes a read put in the queue stay where they are.
    const bool held = frames.Holds(bytes, size);
    size_t at = 0;
    while (!state.broken && at < size) {
        // The fast path runs only between messages, never while a header or payload is half
        // collected.
        if (state.headerBytes == 0) {
            // Good headers whose messages are all here go straight in.
            size_t length = 0;
            while (size - at >= kFrameHeaderBytes && ReadFrameHeader(bytes + at, length) &&
                   size - at - kFrameHeaderBytes >= length) {
                const uint8_t* message = bytes + at + kFrameHeaderBytes;
                if (held) {
                    frames.PushHeld(message, length);
                } else {
                    frames.push_back(message, length);
                }
                at += kFrameHeaderBytes + length;
            }
            // Stops here so the header step below never reads past the end when the input ended
            // exactly on a message boundary.
            if (at == size) break;
        }
        if (state.headerBytes < kFrameHeaderBytes) {
            state.header[state.headerBytes++] = bytes[at++];
            if (state.headerBytes < kFrameHeaderBytes) continue;
            if (!ReadFrameHeader(state.header, state.length)) {
                state.broken = true;
                break;
            }
            state.payload.clear();
            state.payload.reserve(state.length);
        }
        size_t length = state.length;
        // Takes what the message still lacks or what is left, whichever is less: a message of
        // length 0 takes nothing and is pushed at once.
        size_t take = std::min(length - state.payload.size(), size - at);
        state.payload.append(reinterpret_cast<const char*>(bytes + at), take);
        at += take;
        if (state.payload.size() == length) {
            frames.push_back(state.payload.data(), length);
            state.payload.clear();
            state.headerBytes = 0;
        }
    }
    return !state.broken;
}

}  // namespace hawknl
