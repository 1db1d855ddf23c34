/*
 * Builds and reads the fixed-layout session packets. Every builder starts from zeroed memory, and
 * every reader copies no more than both the length field and the destination allow, filling the
 * rest with zeros.
 */
#include "net/SessionMessage.h"

#include <algorithm>
#include <cstring>

NetPacket MakePacket(uint8_t type, int32_t target, int32_t sender) {
    NetPacket packet;
    // Zeroing first leaves the payload and padding bytes defined, so a length-0 packet carries no
    // stale data.
    std::memset(&packet, 0, sizeof packet);
    std::memcpy(packet.magic, kPacketMagic, sizeof packet.magic);
    packet.type = type;
    packet.target = target;
    packet.sender = sender;
    return packet;
}

void SetPayloadInt(NetPacket& packet, int32_t value) {
    std::memcpy(packet.payload, &value, sizeof value);
    packet.length = sizeof value;
}

int32_t PayloadInt(const NetPacket& packet) {
    // A shorter length leaves the high bytes zero: length 2 copies two bytes, and the other two
    // stay 0.
    uint8_t bytes[4] = {};
    uint32_t length = packet.length;
    std::memcpy(bytes, packet.payload, std::min<uint32_t>(length, sizeof bytes));
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool SetPayloadText(NetPacket& packet, const char* text, size_t size) {
    if (size > kPacketMaxPayload) return false;
    std::memcpy(packet.payload, text, size);
    packet.payload[size] = 0;
    packet.length = static_cast<uint32_t>(size);
    return true;
}

NetPacket MakeRegistration(bool hidden, bool hosting, const char* name) {
    RegistrationRecord record;
    std::memset(&record, 0, sizeof record);
    record.socket = -1;
    record.id = -1;
    record.hidden = hidden ? 1 : 0;
    record.hosting = hosting ? 1 : 0;
    // strncpy writes at most 127 bytes, so the zero that memset left at name[127] always ends the
    // name.
    if (name != nullptr) std::strncpy(record.name, name, kMaxNameLength);
    NetPacket packet = MakePacket(kPacketRegister, 0, 0);
    std::memcpy(packet.payload, &record, sizeof record);
    packet.length = sizeof record;
    return packet;
}

RegistrationRecord ReadRegistration(const NetPacket& packet) {
    RegistrationRecord record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, packet.payload, std::min<size_t>(packet.length, sizeof record));
    // A received name need not be terminated; setting the last byte to zero makes sure it is.
    record.name[kMaxNameLength] = 0;
    return record;
}
