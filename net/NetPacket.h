// One session message as it travels: 1044 bytes, little-endian, unaligned.
#pragma once

#include <cstdint>

struct __attribute__((packed)) NetPacket {
    char magic[4];          // "QVXN"
    uint8_t type;
    uint32_t length;        // payload length in bytes
    int32_t target;         // 0 the host's handler, -1 every player
    int32_t sender;         // 0 the host
    uint8_t payload[1027];
};
static_assert(sizeof(NetPacket) == 1044, "a packet is 1044 bytes");

// Message types.
enum : uint8_t {
    kPacketRegister = 1,
    kPacketIdAssigned = 2,
    kPacketText = 3,
    kPacketRemovePlayer = 4,
    kPacketCountPlayers = 101,
    kPacketPlayerId = 102,
    kPacketPlayerName = 103,
    kPacketJoin = 104,
};

// The header and three bytes after the payload go with every message.
constexpr uint32_t kPacketOverhead = 20;
// Largest payload that fits the packet.
constexpr uint32_t kPacketMaxPayload = sizeof(NetPacket) - kPacketOverhead;

constexpr char kPacketMagic[4] = {'Q', 'V', 'X', 'N'};
