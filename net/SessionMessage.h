// Building and reading session messages (net/NetPacket.h): the checks a
// received message must pass, integer and text payloads, and the
// registration record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/NetPacket.h"

// The payload of a registration (type 1): 152 bytes.
struct __attribute__((packed)) RegistrationRecord {
    int32_t socket;         // -1 from the sender; the host uses the connection instead
    int32_t id;             // -1 (not numbered yet); the host ignores it
    uint8_t hidden;         // 1 for a process's request player
    uint8_t hosting;        // whether the sender hosted when it made the player; ignored
    char name[128];         // zero-terminated, at most 127 characters
    uint8_t reserved[14];   // zeros
};
static_assert(sizeof(RegistrationRecord) == 152, "a registration record is 152 bytes");

// Longest player name; longer names are cut.
constexpr size_t kMaxNameLength = sizeof(RegistrationRecord::name) - 1;

// A packet of all zeros but the magic, type, target and sender (length 0).
NetPacket MakePacket(uint8_t type, int32_t target, int32_t sender);

// Whether the n bytes received (read only within them; n as a read
// returned it, -1 for a failed one) hold a whole message: n is at least 20,
// the magic is right and the length field is at most n - 20.
inline bool IsWholeMessage(const NetPacket& packet, int32_t n) {
    return n >= static_cast<int32_t>(kPacketOverhead) &&
           std::memcmp(packet.magic, kPacketMagic, sizeof packet.magic) == 0 &&
           packet.length <= static_cast<uint32_t>(n) - kPacketOverhead;
}

// An integer payload (length 4); bytes the length does not cover read as
// zeros.
void SetPayloadInt(NetPacket& packet, int32_t value);
int32_t PayloadInt(const NetPacket& packet);

// A text payload: length = size, followed by its terminator. false (packet
// unchanged) when the text does not fit (more than 1024 bytes).
bool SetPayloadText(NetPacket& packet, const char* text, size_t size);
// The text of a taken message (up to its terminator).
inline const char* PayloadText(const NetPacket& packet) { return reinterpret_cast<const char*>(packet.payload); }

// A registration for a player record: name cut to 127 characters.
NetPacket MakeRegistration(bool hidden, bool hosting, const char* name);
// The record of a taken registration: bytes the length does not cover read
// as zeros, and the name ends at 127 characters at the latest.
RegistrationRecord ReadRegistration(const NetPacket& packet);
