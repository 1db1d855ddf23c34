// A pass's messages kept back to back: each points at its own bytes after
// the room grew, and a whole packet is readable from every one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/PassMessages.h"
#include "net/SessionMessage.h"

namespace {

// The bytes of a received message of a payload length, its payload filled.
std::string Received(uint32_t length, char fill) {
    NetPacket packet = MakePacket(kPacketText, 102, 101);
    packet.length = length;
    std::memset(packet.payload, fill, length);
    return std::string(reinterpret_cast<const char*>(&packet), kPacketOverhead + length);
}

TEST(PassMessages, EachKeepsItsBytesAndAWholePacketIsReadable) {
    PassMessages pass;
    std::vector<std::string> kept;
    // Enough to grow the room several times.
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = Received(static_cast<uint32_t>(i * 7 % (kPacketMaxPayload + 1)), static_cast<char>('a' + i % 26));
        NetPacket& packet = pass.Append(bytes.data(), bytes.size());
        EXPECT_EQ(std::memcmp(&packet, bytes.data(), bytes.size()), 0);
        pass.Keep(i);
        kept.push_back(bytes);
    }
    std::vector<IncomingMessage>& messages = pass.FixPacketAddresses();
    ASSERT_EQ(messages.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(messages[i].packet), kept[i].size()), kept[i]) << i;
        EXPECT_EQ(messages[i].connection, static_cast<int32_t>(i));
        NetPacket whole = *messages[i].packet;  // the sanitizer builds catch a read past the room
        EXPECT_EQ(whole.length, kept[i].size() - kPacketOverhead);
    }
    pass.Clear();
    EXPECT_TRUE(pass.Empty());
    // Bytes beyond a packet are not taken.
    std::string longer = Received(kPacketMaxPayload, 'z') + std::string(500, 'y');
    pass.Append(longer.data(), longer.size());
    pass.Keep(7);
    NetPacket last = *pass.FixPacketAddresses().at(0).packet;
    EXPECT_EQ(last.payload[kPacketMaxPayload - 1], 'z');
}

}  // namespace
