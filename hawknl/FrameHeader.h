// The header the library puts before every message of a packet socket on
// the wire: 'N', 'L' and the message's length in bytes, big-endian in 16
// bits, at most NL_MAX_PACKET_LENGTH. Every header is written and read here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hawknl/NetLibrary.h"

namespace hawknl {

constexpr size_t kFrameHeaderBytes = 4;

// Writes the header of a message of length bytes (at most
// NL_MAX_PACKET_LENGTH) at header.
inline void WriteFrameHeader(void* header, size_t length) {
    auto* bytes = static_cast<uint8_t*>(header);
    bytes[0] = 'N';
    bytes[1] = 'L';
    bytes[2] = static_cast<uint8_t>(length >> 8);
    bytes[3] = static_cast<uint8_t>(length & 0xFF);
}

// The message length a header gives; false (length unset) when the bytes
// are not a header: another start than 'N', 'L', or a length above
// NL_MAX_PACKET_LENGTH.
inline bool ReadFrameHeader(const void* header, size_t& length) {
    const auto* bytes = static_cast<const uint8_t*>(header);
    size_t given = (static_cast<size_t>(bytes[2]) << 8) | bytes[3];
    if (bytes[0] != 'N' || bytes[1] != 'L' || given > static_cast<size_t>(NL_MAX_PACKET_LENGTH)) return false;
    length = given;
    return true;
}

}  // namespace hawknl
