#include "hawknl/FrameSplitter.h"

#include <algorithm>

#include "hawknl/NetLibrary.h"

namespace hawknl {

bool SplitFrames(FrameState& state, const uint8_t* bytes, size_t size, FrameQueue& frames) {
    // Bytes a read put in the queue stay where they are.
    const bool held = frames.Holds(bytes, size);
    size_t at = 0;
    while (!state.broken && at < size) {
        if (state.headerBytes == 0) {
            // Good headers whose messages are all here go straight in.
            while (size - at >= 4) {
                const uint8_t* header = bytes + at;
                size_t length = (static_cast<size_t>(header[2]) << 8) | header[3];
                if (header[0] != 'N' || header[1] != 'L' || length > NL_MAX_PACKET_LENGTH || size - at - 4 < length)
                    break;
                if (held) {
                    frames.PushHeld(header + 4, length);
                } else {
                    frames.push_back(header + 4, length);
                }
                at += 4 + length;
            }
            if (at == size) break;
        }
        if (state.headerBytes < 4) {
            state.header[state.headerBytes++] = bytes[at++];
            if (state.headerBytes < 4) continue;
            size_t length = (static_cast<size_t>(state.header[2]) << 8) | state.header[3];
            if (state.header[0] != 'N' || state.header[1] != 'L' || length > NL_MAX_PACKET_LENGTH) {
                state.broken = true;
                break;
            }
            state.payload.clear();
            state.payload.reserve(length);
        }
        size_t length = (static_cast<size_t>(state.header[2]) << 8) | state.header[3];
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
