// One session message as it travels: 1044 bytes, little-endian, unaligned.
// A message is sent as its first length + 20 bytes: the 17-byte header, the
// payload and three bytes that mean nothing (sent as zeros).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "messages are laid out in little-endian order");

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
// Types from here up that come from the host (sender 0) are answers.
constexpr uint8_t kFirstAnswerType = 100;
// The target of an id assignment (type 2) that answers a registration the
// host refused: no player was listed and no id taken.
constexpr int32_t kNoPlayerId = 0;

// The header (magic, type, length, target, sender) comes before the
// payload; three bytes that mean nothing (sent as zeros) come after it.
constexpr uint32_t kPacketHeaderBytes = offsetof(NetPacket, payload);
constexpr uint32_t kPacketTrailingBytes = 3;
static_assert(kPacketHeaderBytes == 17, "the header is 17 bytes");
// What goes with every message beside its payload.
constexpr uint32_t kPacketOverhead = kPacketHeaderBytes + kPacketTrailingBytes;
// Largest payload that fits the packet (its terminator lands at the last of
// the trailing bytes' room).
constexpr uint32_t kPacketMaxPayload = sizeof(NetPacket) - kPacketOverhead;
static_assert(kPacketMaxPayload == 1024);

constexpr char kPacketMagic[4] = {'Q', 'V', 'X', 'N'};
